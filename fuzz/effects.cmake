# Readers of the effect files: property lists, emitter lists, skeletons and their atlases.
if(TARGET morvek_engine AND TARGET morvek_engine_headless)
  # Seeds from the test fixtures, copied into the build tree: libFuzzer adds what it finds
  # to its corpus folder, which must not be the source tree.
  set(_fixtures ${PROJECT_SOURCE_DIR}/tests/engine/fixtures)
  set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  file(MAKE_DIRECTORY ${_corpus}/effects_plist ${_corpus}/effects_emitter
       ${_corpus}/effects_skeleton)
  file(COPY ${_fixtures}/effects_emitter.plist DESTINATION ${_corpus}/effects_plist)
  file(COPY ${_fixtures}/effects_emitter.plist DESTINATION ${_corpus}/effects_emitter)
  file(READ ${_fixtures}/effects_skeleton.json _json)
  file(READ ${_fixtures}/effects_skeleton.atlas _atlas)
  file(WRITE ${_corpus}/effects_skeleton/seed "${_json}\n=====\n${_atlas}")

  set(_dir ${CMAKE_CURRENT_LIST_DIR})
  morvek_add_fuzzer(NAME fuzz_effects_plist SOURCES ${_dir}/fuzz_effects_plist.cpp
    LIBS morvek_engine CORPUS ${_corpus}/effects_plist)
  morvek_add_fuzzer(NAME fuzz_effects_emitter SOURCES ${_dir}/fuzz_effects_emitter.cpp
    LIBS morvek_engine_headless CORPUS ${_corpus}/effects_emitter)
  morvek_add_fuzzer(NAME fuzz_effects_skeleton SOURCES ${_dir}/fuzz_effects_skeleton.cpp
    LIBS morvek_engine_headless CORPUS ${_corpus}/effects_skeleton)
endif()
