# The plain searches and the board builders used by the search tests (and the benchmarks).
if(TARGET morvek_model_tests)
  target_sources(morvek_model_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/reference/plain_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reference/test_boards.cpp)
  target_include_directories(morvek_model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reference)
endif()
