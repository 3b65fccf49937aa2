# cmake -DFUZZER=path -DSOURCES="a.cpp;b.cpp" -DSYMBOLIZER=path -P CheckFuzzInstrumented.cmake
# Runs a fuzz target on one empty input and fails unless its coverage report names every
# given source file: code built without the coverage hooks is invisible to the fuzzer. The
# report names files through llvm-symbolizer; without it every file would seem unhooked.
if(NOT SYMBOLIZER OR NOT EXISTS "${SYMBOLIZER}")
  message(FATAL_ERROR "no llvm-symbolizer (${SYMBOLIZER}): the coverage report of ${FUZZER} "
                      "names files through it; install llvm-14 (scripts/install-deps test) and "
                      "configure the build again")
endif()
set(ENV{ASAN_SYMBOLIZER_PATH} "${SYMBOLIZER}")
execute_process(COMMAND ${FUZZER} -runs=1 -print_coverage=1
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${_rc}):\n${_err}")
endif()
foreach(_source IN LISTS SOURCES)
  string(FIND "${_out}${_err}" "${_source}:" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${FUZZER} has no coverage hooks in ${_source}")
  endif()
endforeach()
