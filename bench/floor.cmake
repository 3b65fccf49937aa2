# The floor program: an SDL2 window presenting one frame, the start-up figures' yardstick.
if(TARGET SDL2::SDL2)
  add_executable(floor ${CMAKE_CURRENT_LIST_DIR}/floor.cpp)
  target_link_libraries(floor PRIVATE SDL2::SDL2 morvek_flags)
endif()
