#pragma once

#include "engine/scene/geometry.h"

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

    bool valid() const { return texture != nullptr; }
    // The whole texture as one frame.
    static SpriteFrame whole(Texture* texture);
    // A rectangle of a texture, untrimmed.
    static SpriteFrame from_rect(Texture* texture, Rect rect);
};

}  // namespace engine
