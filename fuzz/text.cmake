# Bracket-key text and matrix readers on arbitrary bytes, seeded with saved games and the
# preload list.
set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/pf)
file(GLOB _texts ${PROJECT_SOURCE_DIR}/tests/model/fixtures/saved_game_*)
file(COPY ${_texts} ${PROJECT_SOURCE_DIR}/resources/config/apple_preload DESTINATION ${_corpus})
morvek_add_fuzzer(NAME fuzz_pf SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_pf.cpp LIBS morvek_text
                  CORPUS ${_corpus})
morvek_expect_fuzz_coverage(NAME fuzz_pf SOURCES src/text/pf.cpp)
