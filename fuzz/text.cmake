# Bracket-key text and matrix readers on arbitrary bytes.
morvek_add_fuzzer(NAME fuzz_pf SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_pf.cpp LIBS morvek_text)
morvek_expect_fuzz_coverage(NAME fuzz_pf SOURCES src/text/pf.cpp)
