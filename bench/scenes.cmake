# The game scene: replacing a level's scene, and frames of a cleared level's effects.
if(TARGET morvek_scenes)
  morvek_add_benchmark(NAME bench_scenes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_scenes.cpp
    LIBS morvek_scenes morvek_engine_headless morvek_host)
  target_compile_definitions(bench_scenes PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_include_directories(bench_scenes PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
