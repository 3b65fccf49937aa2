# The morvek program from process start: its first frame, its playable menu, and its peak
# memory in a level of mode 3 at 1080 x 1920, on the software and the accelerated renderer.
if(TARGET morvek)
  morvek_add_benchmark(NAME bench_launch SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_launch.cpp)
  target_compile_definitions(bench_launch PRIVATE MORVEK_PROGRAM="$<TARGET_FILE:morvek>"
    FLOOR_PROGRAM="$<TARGET_FILE:floor>")
  add_dependencies(bench_launch morvek floor)
endif()
