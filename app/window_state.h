#pragma once

#include <optional>
#include <string>

#include "engine/sdl/window_placement.h"

namespace app {

// The window's place, size and fullscreen state between runs: "window.json" in the data
// directory. A missing or damaged file is no window to restore (the caller centres one).
inline constexpr const char* kWindowStateFile = "window.json";

std::optional<engine::sdl::WindowPlacement> read_window_state(const std::string& data_dir);
std::optional<engine::sdl::WindowPlacement> parse_window_state(const std::string& text);
std::string window_state_text(const engine::sdl::WindowPlacement& placement);
// False (and the old file kept) when it cannot be written; a lost window state is no loss
// worth a warning.
bool write_window_state(const std::string& data_dir, const engine::sdl::WindowPlacement& placement);

}  // namespace app
