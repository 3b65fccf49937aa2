# Link path and hint searches: the model's fast searches, the plain ones and a bare BFS.
morvek_add_benchmark(NAME bench_model
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_model.cpp
          ${PROJECT_SOURCE_DIR}/tests/model/reference/plain_search.cpp
          ${PROJECT_SOURCE_DIR}/tests/model/reference/test_boards.cpp
  LIBS morvek_model)
target_include_directories(bench_model PRIVATE ${PROJECT_SOURCE_DIR}/tests/model/reference)
