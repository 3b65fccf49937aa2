# The board panel: building a mode-3 board, one linking tap, one frame with its effects.
if(TARGET morvek_board AND TARGET morvek_engine_headless)
  morvek_add_benchmark(NAME bench_board SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_board.cpp
    LIBS morvek_board morvek_engine_headless morvek_host)
  target_compile_definitions(bench_board PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
