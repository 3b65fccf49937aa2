# The SDL backend's frame against a one-call baseline, the CPU time outside the renderer, and
# peak memory with every picture loaded. Runs with no display (offscreen video driver).
if(TARGET morvek_engine_sdl)
  morvek_add_benchmark(NAME bench_sdl SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sdl.cpp
    LIBS morvek_engine_sdl morvek_engine)
  target_compile_definitions(bench_sdl PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
