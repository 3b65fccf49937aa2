morvek_add_benchmark(NAME bench_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine.cpp
  LIBS morvek_engine morvek_engine_headless)
target_compile_definitions(bench_engine PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
