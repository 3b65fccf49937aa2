# Readers of the UI layer: atlas descriptions, layout documents, bitmap fonts.
foreach(_name atlas layout bmfont)
  morvek_add_fuzzer(NAME fuzz_${_name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_${_name}.cpp
    LIBS morvek_engine)
endforeach()
