#include "engine/sdl/window_placement.h"

#include <algorithm>

namespace engine::sdl {

namespace {

// How much of the window must show on a screen for it to be found and dragged.
constexpr int kGrip = 64;

bool top_edge_on(const WindowPlacement& w, const ScreenArea& s) {
    const int left = std::max(w.x, s.x);
    const int right = std::min(w.x + w.width, s.x + s.width);
    return w.y >= s.y && w.y + kGrip <= s.y + s.height && right - left >= std::min(kGrip, w.width);
}

}  // namespace

WindowPlacement fit_placement(WindowPlacement wanted, const std::vector<ScreenArea>& screens,
                              int min_width, int min_height) {
    int max_width = 0, max_height = 0;
    for (const ScreenArea& s : screens) {
        max_width = std::max(max_width, s.width);
        max_height = std::max(max_height, s.height);
    }
    WindowPlacement out = wanted;
    out.width = std::max(wanted.width, min_width);
    out.height = std::max(wanted.height, min_height);
    if (max_width >= min_width && max_height >= min_height) {
        out.width = std::min(out.width, max_width);
        out.height = std::min(out.height, max_height);
    }
    if (!out.placed || screens.empty()) {
        out.placed = false;
        return out;
    }
    for (const ScreenArea& s : screens) {
        if (top_edge_on(out, s)) return out;
    }
    const ScreenArea& first = screens.front();
    out.width = std::max(min_width, std::min(out.width, first.width));
    out.height = std::max(min_height, std::min(out.height, first.height));
    out.x = first.x + (first.width - out.width) / 2;
    out.y = first.y + (first.height - out.height) / 2;
    return out;
}

}  // namespace engine::sdl
