#pragma once

#include <vector>

namespace engine::sdl {

// Where a window stands on the desktop, in window units, and whether it fills its screen.
// The position means something only when `placed` (else the window is centred).
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool placed = false;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The usable area of one screen, in window units.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A remembered placement made safe for the screens there are now: the size is kept within
// the minimum and the largest screen; the place is kept when the window's top edge (where
// it is dragged from) is on a screen with enough of the window beside it, else the window is
// centred on the first screen. No screens: the size alone is checked, and the window centred.
WindowPlacement fit_placement(WindowPlacement wanted, const std::vector<ScreenArea>& screens,
                              int min_width, int min_height);

}  // namespace engine::sdl
