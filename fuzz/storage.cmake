# The saved-game reader on arbitrary bytes, seeded with documents the game wrote (copied into
# the build tree: libFuzzer adds what it finds to its corpus folder).
set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/storage)
file(GLOB _saves ${PROJECT_SOURCE_DIR}/tests/model/fixtures/saved_game_*)
file(COPY ${_saves} DESTINATION ${_corpus})
morvek_add_fuzzer(NAME fuzz_storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_storage.cpp
                  LIBS morvek_model CORPUS ${_corpus})
morvek_expect_fuzz_coverage(NAME fuzz_storage
  SOURCES src/model/morvek_storage.cpp src/model/morvek_generation.cpp src/text/pf.cpp)
