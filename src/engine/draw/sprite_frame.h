#pragma once

#include <cstdint>

#include "engine/core/alpha_map.h"
#include "engine/core/geometry.h"

namespace engine {

class Texture;

// A picture inside a texture. rect: texture pixels, origin at the top left, size as
// displayed (before rotation); when rotated the region is stored turned 90 degrees
// clockwise, so it covers rect.size.height x rect.size.width pixels of the texture.
// offset: centre of the trimmed picture relative to the centre of the original, in points,
// y up. original_size: the untrimmed size, the sprite's content size.
struct SpriteFrame {
    Texture* texture = nullptr;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original_size;

    // The last answer of the texture's alpha map for the texels this frame was drawn from
    // (a frame is drawn from the same texels frame after frame); draw_picture keeps it.
    struct AlphaMemo {
        std::uint32_t texture = 0;  // the texture's handle; 0: nothing kept
        AlphaMap::Box texels;       // what was asked
        PictureAlpha alpha = PictureAlpha::mixed;
        AlphaMap::Box non_clear;  // of those texels, the ones that may not be clear
    };
    mutable AlphaMemo alpha_memo;

    bool valid() const { return texture != nullptr; }
    // The whole texture as one frame.
    static SpriteFrame whole(Texture* texture);
    // A rectangle of a texture, untrimmed.
    static SpriteFrame from_rect(Texture* texture, Rect rect);
};

}  // namespace engine
