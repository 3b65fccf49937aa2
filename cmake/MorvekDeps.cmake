# Every dependency is a Debian package (scripts/install-deps installs them).
find_package(PkgConfig QUIET)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# SDL2_image's version file is broken in Debian 12: ask without a version.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
if(MORVEK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MORVEK_BENCH)
  find_package(benchmark REQUIRED)
endif()
