# The browser build (emscripten): morvek.js, morvek.wasm and morvek.data (resources/ packed)
# beside our own page, in site/ of the build folder, for any static web server.
option(MORVEK_WEB_TEST_HOOK "Let the browser tests ask the page where buttons and pairs are" OFF)
set(MORVEK_WEB_SITE ${CMAKE_BINARY_DIR}/site)

set(_web_sources main_web.cpp)
set(_web_exports _main)
if(MORVEK_WEB_TEST_HOOK)
  list(APPEND _web_sources web_test_hook.cpp)
  list(APPEND _web_exports _morvek_test_node _morvek_test_pair _morvek_test_state)
endif()
list(JOIN _web_exports "," _web_exports)

add_executable(morvek ${_web_sources})
target_link_libraries(morvek PRIVATE morvek_app morvek_storage morvek_flags)
set_target_properties(morvek PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MORVEK_WEB_SITE})
file(GLOB_RECURSE _web_resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
list(FILTER _web_resources EXCLUDE REGEX "\\.md$")
target_link_options(morvek PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=${_web_exports}
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  # What SDL's web port calls in JavaScript (its audio resumes on the first click or key);
  # read from a file, as the names' "$" would not survive the build tool's quoting.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json
  # The page is ours (web/morvek.html): emcc writes no HTML of its own.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file *.md")
# A changed resource packs the data again.
set_property(TARGET morvek APPEND PROPERTY LINK_DEPENDS ${_web_resources})

add_custom_command(OUTPUT ${MORVEK_WEB_SITE}/morvek.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/morvek.html ${MORVEK_WEB_SITE}/morvek.html
  DEPENDS ${PROJECT_SOURCE_DIR}/web/morvek.html)
add_custom_target(morvek_web_site ALL DEPENDS morvek ${MORVEK_WEB_SITE}/morvek.html)
