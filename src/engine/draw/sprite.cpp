#include "engine/draw/sprite.h"

#include <string>
#include <utility>

#include "engine/draw/picture.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

Sprite::Sprite() {
    set_anchor_point({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    return make_node<Sprite>();
}

Sprite* Sprite::create(std::string_view file) {
    Sprite* sprite = create();
    // A picture that cannot be loaded is left empty; the texture cache has said so.
    if (Texture* texture = TextureCache::instance().add_image(file)) sprite->set_texture(texture);
    return sprite;
}

Sprite* Sprite::create_with_frame_name(std::string_view frame_name) {
    Sprite* sprite = create();
    sprite->set_sprite_frame(frame_name);
    return sprite;
}

Sprite* Sprite::create_with_frame(const SpriteFrame& frame) {
    Sprite* sprite = create();
    sprite->set_sprite_frame(frame);
    return sprite;
}

Sprite* Sprite::create_with_texture(Texture* texture, Rect rect) {
    Sprite* sprite = create();
    sprite->set_texture(texture, rect);
    return sprite;
}

void Sprite::set_sprite_frame(const SpriteFrame& frame) {
    frame_ = frame;
    set_content_size(frame.original_size);
}

// The found frame is copied, so replacing or removing it in the cache later does not change this
// sprite.
bool Sprite::set_sprite_frame(std::string_view frame_name) {
    const SpriteFrame* frame = SpriteFrameCache::instance().find(frame_name);
    if (!frame) return false;
    set_sprite_frame(*frame);
    return true;
}

void Sprite::set_texture(Texture* texture, Rect rect) {
    if (!texture) {
        // An empty frame has no size, so clearing the texture also sets the content size to 0 x 0.
        set_sprite_frame(SpriteFrame{});
        return;
    }
    if (rect.size.width <= 0 || rect.size.height <= 0) rect = {{0, 0}, texture->content_size()};
    set_sprite_frame(SpriteFrame::from_rect(texture, rect));
}

void Sprite::draw(const DrawContext& ctx) {
    // The picture keeps its own size, centred in the content size.
    const Size full = frame_.original_size;
    const Size box = content_size();
    // A 40 x 20 picture in a 100 x 60 content size starts at (30, 20). A content size smaller than
    // the picture gives a negative start, so it overhangs evenly on both sides.
    const Rect dest{{(box.width - full.width) * 0.5f, (box.height - full.height) * 0.5f}, full};
    draw_picture(ctx, frame_, dest, Rect{{0, 0}, {1, 1}}, color(), blend_, {flip_x_, flip_y_});
}

}  // namespace engine
