# Readers of the UI layer: atlas descriptions, layout documents, bitmap fonts.
foreach(_name atlas bmfont)
  morvek_add_fuzzer(NAME fuzz_${_name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_${_name}.cpp
    LIBS morvek_engine)
endforeach()
# Layouts are also built and played, on the headless backend with the shipped resources.
morvek_add_fuzzer(NAME fuzz_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_layout.cpp
  LIBS morvek_engine_headless)
target_compile_definitions(fuzz_layout PRIVATE MORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
