# Read by cpack before it makes a package: a package that would be wrong is refused here.

if(CPACK_GENERATOR STREQUAL "DEB")
  # Without dpkg-shlibdeps CPack would write a package with no Depends at all, which installs
  # anywhere and then fails to start for want of its libraries.
  # Only a program that can be run counts as found.
  cmake_policy(PUSH)
  cmake_policy(SET CMP0109 NEW)
  find_program(ZENOLA_DPKG_SHLIBDEPS dpkg-shlibdeps NO_CACHE)
  cmake_policy(POP)
  if(NOT ZENOLA_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "zenola: dpkg-shlibdeps is missing, so the package's Depends cannot "
                        "be worked out; install dpkg-dev (apt-get install dpkg-dev)")
  endif()

  # Every package of a version holds the same files: the browser front end is never left out
  # because the build folder was configured without it.
  if(NOT CPACK_ZENOLA_WEB)
    message(FATAL_ERROR "zenola: this build has no browser front end, which the package must hold; "
                        "configure it with -DZENOLA_WEB=ON (tools/debian-package does)")
  endif()

  # The changelog's latest entry names the version being packaged.
  set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  file(STRINGS "${CPACK_ZENOLA_CHANGELOG}" latest LIMIT_COUNT 1)
  if(NOT latest MATCHES "^zenola \\(([^)]+)\\)")
    message(FATAL_ERROR "zenola: ${CPACK_ZENOLA_CHANGELOG} does not begin with an entry for zenola")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "zenola: the package is version ${version}, but the latest entry of "
                        "${CPACK_ZENOLA_CHANGELOG} is ${CMAKE_MATCH_1}; add an entry for ${version}")
  endif()
endif()
