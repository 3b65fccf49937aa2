morvek_add_benchmark(NAME bench_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine.cpp
  LIBS morvek_engine morvek_engine_headless)
