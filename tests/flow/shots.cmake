# Screenshots of the game scene drawn offscreen by the SDL backend; they skip unless
# MORVEK_SHOTS_DIR names a directory for the PNG files. Not in the sanitizer build: the GL
# driver's own leaks would drown LeakSanitizer's report.
if(TARGET morvek_scenes AND TARGET morvek_engine_sdl AND NOT MORVEK_SANITIZE)
  morvek_add_test(NAME morvek_shot_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_shots.cpp
    LIBS morvek_scenes morvek_engine_sdl morvek_host)
  if(TARGET morvek_shot_tests)
    target_include_directories(morvek_shot_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
  endif()
endif()
