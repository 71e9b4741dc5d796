# What the suite asks of the compiler, checked once per configure with the flags the build
# uses (a packager's CXXFLAGS included), so a wrong toolchain stops here with its reason
# instead of building programs that show other numbers or fail to compile much later.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)

# Every number the programs show is worked out in x87 extended precision and only then
# rounded to a single: another long double (ARM's 128-bit, -mlong-double-64) changes digits.
unset(ZENOLA_LONG_DOUBLE_IS_X87 CACHE)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384);
int main() {}
]] ZENOLA_LONG_DOUBLE_IS_X87)
if(NOT ZENOLA_LONG_DOUBLE_IS_X87)
  # The leading blank keeps the reason on one line (CMake does not rewrap such a message).
  message(FATAL_ERROR " long double is not the x87 80-bit extended format here, so every number the programs show would differ: ZENOLA builds for x86-64, without -mlong-double-64 or -mlong-double-128")
endif()

# Warnings are errors where a developer asks for it (./run-tests and CI do), never in a
# user's or a packager's build, where a new compiler's new warning must not stop it.
option(ZENOLA_WARNINGS_AS_ERRORS "Stop the build at any compiler warning" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
# GCC 12 warns of an overlapping copy inside std::string where "literal" + a string is built
# with optimisation, a copy that cannot overlap (a false positive of GCC before 13): off for
# those compilers only, so every other compiler still warns of a real overlap.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(ZENOLA_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
