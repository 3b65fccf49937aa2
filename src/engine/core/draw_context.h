#pragma once

#include <cstdint>

#include "engine/core/affine.h"
#include "engine/core/draw_list.h"

namespace engine {

// What a node's draw() gets: the list to append to, the transform from the node's own
// space to window pixels, and the opacity inherited from its parents times its own.
struct DrawContext {
    DrawList& list;
    Affine to_window;
    std::uint8_t opacity = 255;
};

}  // namespace engine
