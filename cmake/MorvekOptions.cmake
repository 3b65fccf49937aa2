# Compiler flags shared by every target of the project.
add_library(morvek_flags INTERFACE)
target_compile_options(morvek_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
if(MORVEK_WERROR)
  target_compile_options(morvek_flags INTERFACE -Werror)
endif()
# g++ 12 at -O3 reports false overlaps inside std::string's own copies (a known compiler bug
# that buries real warnings in Release builds).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(morvek_flags INTERFACE -Wno-restrict)
endif()

# The browser build catches exceptions as the desktop does (a damaged file is rejected, not
# fatal), with WebAssembly's own exception instructions: emscripten's JavaScript emulation
# costs more in size and in every call that may throw.
if(EMSCRIPTEN)
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()

if(MORVEK_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Adds each listed folder that has a CMakeLists.txt, so parts can land one at a time.
function(morvek_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# morvek_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable, tests discovered by CTest.
function(morvek_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main morvek_flags)
  target_compile_definitions(${T_NAME} PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Shared fixtures by folder: "engine/engine_fixture.h", "model/fresh_game.h".
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Parameterised tests are named by their suite's name generator; without NO_PRETTY_VALUES
  # CTest would append gtest's "# GetParam() = ..." comment to every such name.
  # The label lets a run leave the per-case processes out (scripts/test's sanitizer build
  # runs these programs whole instead).
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS gtest ${T_PROPERTIES})
endfunction()

# morvek_add_fuzzer(NAME name SOURCES ... LIBS ... [SMOKE_SECONDS n] [CORPUS dir]):
# a libFuzzer target, smoke-run by CTest for a few seconds; scripts/fuzz runs it longer.
function(morvek_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SMOKE_SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SMOKE_SECONDS)
    set(F_SMOKE_SECONDS 5)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} morvek_flags)
  set(_args -max_total_time=${F_SMOKE_SECONDS} -rss_limit_mb=2048 -timeout=10)
  if(F_CORPUS)
    list(APPEND _args ${F_CORPUS})
  endif()
  add_test(NAME ${F_NAME}_smoke COMMAND ${F_NAME} ${_args})
  set_tests_properties(${F_NAME}_smoke PROPERTIES LABELS fuzz)
  if(MORVEK_SYMBOLIZER)
    set_tests_properties(${F_NAME}_smoke PROPERTIES
      ENVIRONMENT "ASAN_SYMBOLIZER_PATH=${MORVEK_SYMBOLIZER}")
  endif()
  # Inputs that once failed, kept in fuzz/regressions/NAME/, run once each.
  file(GLOB _regressions CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/regressions/${F_NAME}/*)
  if(_regressions)
    add_test(NAME ${F_NAME}_regressions COMMAND ${F_NAME} ${_regressions})
    set_tests_properties(${F_NAME}_regressions PROPERTIES LABELS fuzz)
    if(MORVEK_SYMBOLIZER)
      set_tests_properties(${F_NAME}_regressions PROPERTIES
        ENVIRONMENT "ASAN_SYMBOLIZER_PATH=${MORVEK_SYMBOLIZER}")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY MORVEK_FUZZ_TARGETS ${F_NAME})
endfunction()

# Coverage feedback needs the code under test instrumented, not only the fuzz target: every
# library of ours that a fuzz target links, directly or through other libraries, is built
# with the fuzzer's coverage hooks. Call once, after every fuzz target exists.
function(morvek_instrument_fuzzed_libraries)
  get_property(_pending GLOBAL PROPERTY MORVEK_FUZZ_TARGETS)
  set(_seen "")
  while(_pending)
    list(POP_FRONT _pending _target)
    if(NOT TARGET ${_target} OR _target IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_target})
    get_target_property(_imported ${_target} IMPORTED)
    get_target_property(_type ${_target} TYPE)
    if(_imported)
      continue()
    endif()
    if(_type MATCHES "^(STATIC|SHARED|OBJECT|MODULE)_LIBRARY$")
      target_compile_options(${_target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    set(_links "")
    foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_more ${_target} ${_property})
      if(_more)
        list(APPEND _links ${_more})
      endif()
    endforeach()
    foreach(_link IN LISTS _links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
      if(TARGET ${_link})
        list(APPEND _pending ${_link})
      endif()
    endforeach()
  endwhile()
endfunction()

# The fuzzers' coverage report names files only through llvm-symbolizer (package llvm-14),
# which gives the sanitizer reports their function names too. Debian's llvm-14 installs it
# under a versioned name only; the unversioned one comes with the "llvm" package.
if(MORVEK_FUZZ OR MORVEK_SANITIZE)
  string(REGEX MATCH "^[0-9]+" _clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  find_program(MORVEK_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-${_clang_major}
    HINTS /usr/lib/llvm-${_clang_major}/bin
    DOC "llvm-symbolizer, for the fuzzers' coverage report and the sanitizers' stack frames")
  if(NOT MORVEK_SYMBOLIZER)
    message(WARNING "no llvm-symbolizer: sanitizer reports will name no functions and the "
                    "fuzzers' coverage tests fail; install llvm-${_clang_major} "
                    "(scripts/install-deps test)")
  endif()
endif()

# morvek_expect_fuzz_coverage(NAME fuzzer SOURCES src/...cpp ...): a test that the fuzzer's
# coverage reaches into those sources of the libraries it tests.
function(morvek_expect_fuzz_coverage)
  cmake_parse_arguments(F "" "NAME" "SOURCES" ${ARGN})
  list(TRANSFORM F_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  add_test(NAME ${F_NAME}_instrumented
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> "-DSOURCES=${F_SOURCES}"
                   "-DSYMBOLIZER=${MORVEK_SYMBOLIZER}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckFuzzInstrumented.cmake)
  set_tests_properties(${F_NAME}_instrumented PROPERTIES LABELS fuzz)
  # Without the symbolizer the check must say so, not report missing coverage hooks.
  add_test(NAME ${F_NAME}_instrumented_names_a_missing_symbolizer
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> "-DSOURCES=${F_SOURCES}"
                   -DSYMBOLIZER=/nonexistent/llvm-symbolizer
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckFuzzInstrumented.cmake)
  set_tests_properties(${F_NAME}_instrumented_names_a_missing_symbolizer PROPERTIES LABELS fuzz
    PASS_REGULAR_EXPRESSION "no llvm-symbolizer")
endfunction()

# morvek_add_benchmark(NAME name SOURCES ... LIBS ...): a Google Benchmark executable.
function(morvek_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark morvek_flags)
endfunction()

# Each area adds its own tests, benchmarks or fuzzers in a <area>.cmake file of the folder,
# so that the areas land independently.
macro(morvek_include_area_files)
  file(GLOB _area_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _area_files)
  foreach(_f IN LISTS _area_files)
    include(${_f})
  endforeach()
endmacro()
