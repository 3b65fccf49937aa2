# The browser build (emscripten): morvek.js, morvek.wasm and morvek.data (resources/ packed)
# beside our own page, in site/ of the build folder, for any static web server.
option(MORVEK_WEB_TEST_HOOK "Let the browser tests ask the page where buttons and pairs are" OFF)
set(MORVEK_WEB_SITE ${CMAKE_BINARY_DIR}/site)

set(_web_sources main_web.cpp)
set(_web_exports _main)
if(MORVEK_WEB_TEST_HOOK)
  list(APPEND _web_sources web_test_hook.cpp)
  list(APPEND _web_exports _morvek_test_node _morvek_test_pair _morvek_test_state _morvek_test_seed)
endif()
list(JOIN _web_exports "," _web_exports)

add_executable(morvek ${_web_sources})
target_link_libraries(morvek PRIVATE morvek_app morvek_storage morvek_flags)
set_target_properties(morvek PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MORVEK_WEB_SITE})
# The pack: resources/ without its notes (*.md). The pictures' twins at twice the size (2x/)
# go in only when the pack stays within what the 4 MB download leaves beside the program
# (about 2.2 MB); otherwise the browser draws the originals, as a small screen does.
set(MORVEK_WEB_PACK_BUDGET 1800000 CACHE STRING "Bytes the browser's packed resources may take")
file(GLOB_RECURSE _web_resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
list(FILTER _web_resources EXCLUDE REGEX "\\.md$")
set(_web_pack_bytes 0)
set(_web_twins "")
foreach(_file IN LISTS _web_resources)
  file(SIZE ${_file} _size)
  math(EXPR _web_pack_bytes "${_web_pack_bytes} + ${_size}")
  file(RELATIVE_PATH _name ${PROJECT_SOURCE_DIR}/resources ${_file})
  if(_name MATCHES "(^|/)2x/")
    list(APPEND _web_twins ${_file})
  endif()
endforeach()
set(_web_pack_excludes "SHELL:--exclude-file *.md")
if(_web_twins AND _web_pack_bytes GREATER MORVEK_WEB_PACK_BUDGET)
  list(REMOVE_ITEM _web_resources ${_web_twins})
  list(APPEND _web_pack_excludes "SHELL:--exclude-file */2x")
  message(STATUS "Browser pack: the 2x pictures left out (${_web_pack_bytes} bytes with them, "
                 "budget ${MORVEK_WEB_PACK_BUDGET})")
endif()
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
  ${_web_pack_excludes})
# A changed resource packs the data again.
set_property(TARGET morvek APPEND PROPERTY LINK_DEPENDS ${_web_resources})

add_custom_command(OUTPUT ${MORVEK_WEB_SITE}/morvek.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/morvek.html ${MORVEK_WEB_SITE}/morvek.html
  DEPENDS ${PROJECT_SOURCE_DIR}/web/morvek.html)
add_custom_target(morvek_web_site ALL DEPENDS morvek ${MORVEK_WEB_SITE}/morvek.html)
