#pragma once

namespace engine {

// Engine key codes passed to key listeners. Back and escape share one code.
inline constexpr int key_none = 0;
inline constexpr int key_back = 6;
inline constexpr int key_escape = 6;
inline constexpr int key_backspace = 7;
inline constexpr int key_tab = 8;
inline constexpr int key_enter = 35;
inline constexpr int key_space = 59;
inline constexpr int key_left = 26;
inline constexpr int key_right = 27;
inline constexpr int key_up = 28;
inline constexpr int key_down = 29;

}  // namespace engine
