# libFuzzer targets: value_of, picture formats, the free format, the line editor, the key
# script reader, the key decoder, machine files, zenola angles' catalogue files and scan
# tables. Built only with ZENOLA_FUZZ=ON and clang; tools/fuzz builds and runs them. Each
# target's source and its seeds (corpus/NAME) stand beside the code it fuzzes.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZENOLA_FUZZ needs clang for libFuzzer: -DCMAKE_CXX_COMPILER=clang++-14")
endif()

# Everything a target runs is instrumented for coverage and checked by the sanitizers;
# any finding stops the run. Warnings stay warnings here: the fuzz build must not fail
# on a warning clang gives and gcc does not.
set(ZENOLA_FUZZ_COMPILE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -Wno-error)
set(ZENOLA_FUZZ_LINK -fsanitize=fuzzer,address,undefined)

add_custom_target(zenola_fuzz)

# An instrumented library from source files of the tree.
function(zenola_fuzz_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZENOLA_FUZZ_COMPILE})
endfunction()

# A fuzz target: its source (FOLDER/NAME_fuzz.cpp, its seeds in FOLDER/corpus/NAME, or in
# the folder NAME_seeds names when they are made by the build) and the instrumented
# libraries it runs.
function(zenola_fuzz_target name folder)
  string(REGEX REPLACE "^fuzz_" "" short ${name})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${folder}/${short}_fuzz.cpp)
  target_compile_options(${name} PRIVATE ${ZENOLA_FUZZ_COMPILE})
  target_link_options(${name} PRIVATE ${ZENOLA_FUZZ_LINK})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(zenola_fuzz ${name})
  # A 5-second smoke run from the seeds (ctest in the fuzz build only); what it finds
  # grows a corpus of its own in the build folder, never the seed folder.
  set(seeds ${CMAKE_SOURCE_DIR}/${folder}/corpus/${short})
  if(DEFINED ${short}_seeds)
    set(seeds ${${short}_seeds})
  endif()
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-smoke-corpus/${short})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz-smoke/${short}
           COMMAND ${name} -max_total_time=5 -timeout=10 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-smoke-
                   ${corpus} ${seeds})
  set_tests_properties(fuzz-smoke/${short} PROPERTIES TIMEOUT 60)
endfunction()

# The number rules are pure: their own folder is all they need.
zenola_sources(fuzz_numbers_sources ${CMAKE_SOURCE_DIR}/console/numbers)
zenola_fuzz_library(zenola_fuzz_numbers ${fuzz_numbers_sources})

zenola_fuzz_target(fuzz_value_of console/numbers zenola_fuzz_numbers)
zenola_fuzz_target(fuzz_picture_format console/numbers zenola_fuzz_numbers)
zenola_fuzz_target(fuzz_free_format console/numbers zenola_fuzz_numbers)

# The line editor runs on a whole console and machine, with the scripted backend's key
# source replaced by the fuzz input (line_editor_fuzz.cpp defines the scripted.h
# functions in place of pc/scripted/scripted.cpp).
set(fuzz_console_sources)
foreach(part unicode pc/machine pc/terminal pc/scripted pc/backend pc/sound pc/printing
             console/numbers console/layout console/control console/screen)
  zenola_sources(sources ${CMAKE_SOURCE_DIR}/${part})
  list(APPEND fuzz_console_sources ${sources})
endforeach()
list(FILTER fuzz_console_sources EXCLUDE REGEX "/scripted/scripted\\.cpp$")
zenola_fuzz_library(zenola_fuzz_console ${fuzz_console_sources})
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)  # the terminal's type, as in pc/terminal
target_link_libraries(zenola_fuzz_console PUBLIC PkgConfig::ALSA Threads::Threads PkgConfig::TINFO ${CMAKE_DL_LIBS})
zenola_fuzz_target(fuzz_line_editor console/screen zenola_fuzz_console)

# The key-script reader.
zenola_fuzz_library(zenola_fuzz_key_script ${CMAKE_SOURCE_DIR}/pc/scripted/key_script.cpp)
zenola_fuzz_target(fuzz_key_script pc/scripted zenola_fuzz_key_script)

# Attaching to machine files of any bytes, and what indexes memory by their fields.
zenola_fuzz_library(zenola_fuzz_machine
  ${CMAKE_SOURCE_DIR}/pc/machine/machine_file.cpp
  ${CMAKE_SOURCE_DIR}/pc/machine/calendar.cpp
  ${CMAKE_SOURCE_DIR}/pc/machine/cp437.cpp
  ${CMAKE_SOURCE_DIR}/pc/terminal/glyph_set.cpp
  ${CMAKE_SOURCE_DIR}/pc/terminal/key_decoder.cpp
  ${CMAKE_SOURCE_DIR}/unicode/utf8.cpp
  ${CMAKE_SOURCE_DIR}/pc/terminal/keyboard_handler.cpp
  ${CMAKE_SOURCE_DIR}/pc/terminal/screen_renderer.cpp
  ${CMAKE_SOURCE_DIR}/pc/scripted/snapshot.cpp)
# Its seeds are machine files of the current layout, made from the struct itself by every
# build that changes it (seeds committed once would stop at the header check as soon as the
# layout moves on, and the target would fuzz nothing past it).
add_executable(make_machine_seeds ${CMAKE_SOURCE_DIR}/pc/backend/machine_file_fuzz_seeds.cpp)
target_include_directories(make_machine_seeds PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(make_machine_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
set(machine_file_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds/machine_file)
add_custom_command(OUTPUT ${machine_file_seeds}/sound
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${machine_file_seeds}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${machine_file_seeds}
                   COMMAND make_machine_seeds ${machine_file_seeds}
                   DEPENDS make_machine_seeds
                   COMMENT "Making the machine-file seeds of the current layout" VERBATIM)
add_custom_target(machine_file_seeds DEPENDS ${machine_file_seeds}/sound)
zenola_fuzz_target(fuzz_machine_file pc/backend zenola_fuzz_machine)
add_dependencies(fuzz_machine_file machine_file_seeds)
# The terminal's key bytes through the key decoder and the keyboard handler.
zenola_fuzz_target(fuzz_key_decoder pc/terminal zenola_fuzz_machine)

# zenola angles' catalogue files and positions, read by its rules (GeographicLib's DMS
# among them, not instrumented).
zenola_fuzz_library(zenola_fuzz_angles
  ${CMAKE_SOURCE_DIR}/field/csv_catalogue.cpp
  ${CMAKE_SOURCE_DIR}/field/number_text.cpp
  ${CMAKE_SOURCE_DIR}/field/satellite.cpp
  ${CMAKE_SOURCE_DIR}/field/position.cpp
  ${CMAKE_SOURCE_DIR}/field/untrusted_text.cpp
  ${CMAKE_SOURCE_DIR}/unicode/utf8.cpp)
pkg_check_modules(FUZZ_GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
target_link_libraries(zenola_fuzz_angles PUBLIC PkgConfig::FUZZ_GEOGRAPHICLIB satellite_catalogue)
zenola_fuzz_target(fuzz_catalogue_file field zenola_fuzz_angles)

# The DVB-S scan tables' lines, their names and the line checks of the field commands.
zenola_fuzz_library(zenola_fuzz_scan_tables
  ${CMAKE_SOURCE_DIR}/field/scan_tables.cpp
  ${CMAKE_SOURCE_DIR}/field/text_file_lines.cpp
  ${CMAKE_SOURCE_DIR}/field/field_command.cpp
  ${CMAKE_SOURCE_DIR}/field/output_buffer.cpp)
target_link_libraries(zenola_fuzz_scan_tables PUBLIC zenola_fuzz_angles)
zenola_fuzz_target(fuzz_scan_table field zenola_fuzz_scan_tables)
