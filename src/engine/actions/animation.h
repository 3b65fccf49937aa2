#pragma once

#include <vector>

#include "engine/draw/sprite_frame.h"

namespace engine {

// Frames shown one after another, delay_per_frame seconds each.
struct Animation {
    std::vector<SpriteFrame> frames;
    double delay_per_frame = 0.1;
    // Put the sprite's frame from before back when the animation ends.
    bool restore_original_frame = false;
    int loops = 1;

    double duration() const {
        return static_cast<double>(frames.size()) * delay_per_frame * (loops < 1 ? 1 : loops);
    }
};

}  // namespace engine
