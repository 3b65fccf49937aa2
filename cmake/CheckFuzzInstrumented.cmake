# cmake -DFUZZER=path -DSOURCES="a.cpp;b.cpp" -P CheckFuzzInstrumented.cmake
# Runs a fuzz target on one empty input and fails unless its coverage report names every
# given source file: code built without the coverage hooks is invisible to the fuzzer.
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
