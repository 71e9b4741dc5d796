# The first step of every install of a build (cmake --install, cpack): an install copies a
# whole build or nothing. The install scripts CMake wrote for the build name every file an
# install copies; when one of them is missing (a build cut short, or one that made only some
# of its targets) the install stops here, before it has copied anything, rather than leave
# half a suite whose command starts programs that are not there.
#
# Set before it is included: zenola_build_folder, the build folder being installed.

set(scripts "${zenola_build_folder}/cmake_install.cmake")
set(wanted)
while(scripts)
  list(POP_FRONT scripts script)
  file(READ "${script}" text)
  # The folders' own scripts, which the top folder's script includes.
  string(REGEX MATCHALL "include\\(\"[^\"]*/cmake_install\\.cmake\"\\)" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^include\\(\"(.*)\"\\)$" "\\1" path "${include}")
    list(APPEND scripts "${path}")
  endforeach()
  # file(INSTALL DESTINATION ... FILES "path" ...): the paths after FILES.
  string(REGEX MATCHALL "file\\(INSTALL [^)]* FILES[^)]*\\)" installs "${text}")
  foreach(install IN LISTS installs)
    string(REGEX REPLACE "^.* FILES" "" files "${install}")
    string(REGEX MATCHALL "\"[^\"]+\"" files "${files}")
    foreach(file IN LISTS files)
      string(REPLACE "\"" "" file "${file}")
      list(APPEND wanted "${file}")
    endforeach()
  endforeach()
endwhile()

set(missing)
foreach(file IN LISTS wanted)
  if(NOT EXISTS "${file}")
    file(RELATIVE_PATH shown "${zenola_build_folder}" "${file}")
    list(APPEND missing "${shown}")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " names)
  message(FATAL_ERROR "zenola: nothing was installed: the build in ${zenola_build_folder} lacks files it "
                      "would install (${names}); build it first: cmake --build ${zenola_build_folder} "
                      "(./zenola builds them too)")
endif()
