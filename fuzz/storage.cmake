# The saved-game reader on arbitrary bytes.
morvek_add_fuzzer(NAME fuzz_storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_storage.cpp
                  LIBS morvek_model)
morvek_expect_fuzz_coverage(NAME fuzz_storage
  SOURCES src/model/morvek_storage.cpp src/model/morvek_generation.cpp src/text/pf.cpp)
