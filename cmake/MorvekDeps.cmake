# Every dependency is a Debian package (scripts/install-deps installs them).
if(EMSCRIPTEN)
  # The browser build: the same libraries, built with emscripten from Debian's source
  # packages by `scripts/web deps` into this folder.
  set(MORVEK_WEB_DEPS "" CACHE PATH "Libraries built for the browser (scripts/web deps)")
  if(NOT EXISTS "${MORVEK_WEB_DEPS}/.complete")
    message(FATAL_ERROR "MORVEK_WEB_DEPS does not name the libraries scripts/web deps builds")
  endif()
  list(PREPEND CMAKE_FIND_ROOT_PATH ${MORVEK_WEB_DEPS})
  list(PREPEND CMAKE_PREFIX_PATH ${MORVEK_WEB_DEPS})
  # Emscripten's own SDL2 file would ask for its SDL port, which Debian leaves out.
  set(SDL2_DIR ${MORVEK_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
  # SDL2_image 2.6's CMake file asks for libjpeg and libpng even when it was built with its
  # stb_image backend, which needs neither.
  foreach(_unneeded JPEG::JPEG PNG::PNG)
    add_library(${_unneeded} INTERFACE IMPORTED)
  endforeach()
endif()
find_package(PkgConfig QUIET)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# SDL2_image's version file is broken in Debian 12: ask without a version.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
# Static builds (the browser's) name their targets "-static".
foreach(_sdl SDL2 SDL2_image SDL2_mixer)
  if(NOT TARGET ${_sdl}::${_sdl} AND TARGET ${_sdl}::${_sdl}-static)
    add_library(${_sdl}::${_sdl} INTERFACE IMPORTED)
    target_link_libraries(${_sdl}::${_sdl} INTERFACE ${_sdl}::${_sdl}-static)
  endif()
endforeach()
if(MORVEK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MORVEK_BENCH)
  find_package(benchmark REQUIRED)
endif()
