/*
 * Builds untrimmed, unrotated frames: the whole texture is just the rectangle that covers it, so
 * both ways share one construction.
 */
#include "engine/draw/sprite_frame.h"

#include "engine/draw/texture.h"

namespace engine {

SpriteFrame SpriteFrame::whole(Texture* texture) {
    if (!texture) return {};
    return from_rect(texture, {{0, 0}, texture->content_size()});
}

SpriteFrame SpriteFrame::from_rect(Texture* texture, Rect rect) {
    SpriteFrame frame;
    frame.texture = texture;
    frame.rect = rect;
    frame.original_size = rect.size;
    return frame;
}

}  // namespace engine
