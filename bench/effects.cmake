# Particle systems: 500 particles updating, and whole headless frames drawing them.
if(TARGET morvek_engine_headless)
  morvek_add_benchmark(NAME bench_effects SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_effects.cpp
    LIBS morvek_engine_headless)
endif()
