#include "engine/core/backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

ClipRect FrameLayout::view_pixels(Size view) const {
    const int x = static_cast<int>(std::lround(origin.x));
    const int y = static_cast<int>(std::lround(origin.y));
    const int w = static_cast<int>(std::lround(origin.x + view.width * scale)) - x;
    const int h = static_cast<int>(std::lround(origin.y + view.height * scale)) - y;
    return {x, y, std::max(0, w), std::max(0, h)};
}

bool FrameLayout::fills(Size view) const {
    const ClipRect r = view_pixels(view);
    return r.x <= 0 && r.y <= 0 && static_cast<float>(r.x + r.width) >= pixels.width &&
           static_cast<float>(r.y + r.height) >= pixels.height;
}

FrameLayout letterbox(Size view, Size pixels) {
    if (!(view.width > 0 && view.height > 0 && pixels.width > 0 && pixels.height > 0)) {
        return {pixels, {}, 1};
    }
    const float scale = std::min(pixels.width / view.width, pixels.height / view.height);
    // Whole pixels for the bars, so a scale of 2 puts every point edge on a pixel edge.
    const float x = std::floor((pixels.width - std::round(view.width * scale)) / 2);
    const float y = std::floor((pixels.height - std::round(view.height * scale)) / 2);
    return {pixels, {std::max(0.0f, x), std::max(0.0f, y)}, scale};
}

double Backend::wall_clock_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
