#include "engine/draw/sprite.h"

#include <string>
#include <utility>

#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/services/log.h"

namespace engine {

namespace {

Vertex corner(const DrawContext& ctx, Vec2 local, float u, float v, Color4 color) {
    const Vec2 p = ctx.to_window.apply(local);
    return Vertex{p.x, p.y, color, u, v};
}

}  // namespace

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

bool Sprite::set_sprite_frame(std::string_view frame_name) {
    const SpriteFrame* frame = SpriteFrameCache::instance().find(frame_name);
    if (!frame) return false;
    set_sprite_frame(*frame);
    return true;
}

void Sprite::set_texture(Texture* texture, Rect rect) {
    if (!texture) {
        set_sprite_frame(SpriteFrame{});
        return;
    }
    if (rect.size.width <= 0 || rect.size.height <= 0) rect = {{0, 0}, texture->content_size()};
    set_sprite_frame(SpriteFrame::from_rect(texture, rect));
}

void Sprite::draw(const DrawContext& ctx) {
    if (!frame_.texture || ctx.opacity == 0) return;
    const float tw = static_cast<float>(frame_.texture->pixel_width());
    const float th = static_cast<float>(frame_.texture->pixel_height());
    if (tw <= 0 || th <= 0) return;

    // The trimmed picture sits centred in the original size, moved by the offset.
    const Size shown = frame_.rect.size;
    const Size full = content_size();
    const float x0 = (full.width - shown.width) * 0.5f + frame_.offset.x;
    const float y0 = (full.height - shown.height) * 0.5f + frame_.offset.y;
    const float x1 = x0 + shown.width;
    const float y1 = y0 + shown.height;

    // Texture region edges; a rotated region is shown.height wide in the texture.
    const float rw = frame_.rotated ? shown.height : shown.width;
    const float rh = frame_.rotated ? shown.width : shown.height;
    const float left = frame_.rect.origin.x / tw;
    const float right = (frame_.rect.origin.x + rw) / tw;
    const float top = frame_.rect.origin.y / th;
    const float bottom = (frame_.rect.origin.y + rh) / th;

    // Texture coordinates of the shown corners: lower left, lower right, upper right,
    // upper left. Rotated regions were turned clockwise, so the picture's lower left
    // lies at the region's top left.
    float u[4], v[4];
    if (frame_.rotated) {
        const float ru[4] = {left, left, right, right};
        const float rv[4] = {top, bottom, bottom, top};
        std::copy(ru, ru + 4, u);
        std::copy(rv, rv + 4, v);
    } else {
        const float nu[4] = {left, right, right, left};
        const float nv[4] = {bottom, bottom, top, top};
        std::copy(nu, nu + 4, u);
        std::copy(nv, nv + 4, v);
    }
    // Flips swap the picture's corners, not the quad's.
    if (flip_x_) {
        std::swap(u[0], u[1]), std::swap(u[2], u[3]);
        std::swap(v[0], v[1]), std::swap(v[2], v[3]);
    }
    if (flip_y_) {
        std::swap(u[0], u[3]), std::swap(u[1], u[2]);
        std::swap(v[0], v[3]), std::swap(v[1], v[2]);
    }

    const Color3 c = color();
    const Color4 rgba{c.r, c.g, c.b, ctx.opacity};
    const Vertex quad[4] = {
        corner(ctx, {x0, y0}, u[0], v[0], rgba), corner(ctx, {x1, y0}, u[1], v[1], rgba),
        corner(ctx, {x1, y1}, u[2], v[2], rgba), corner(ctx, {x0, y1}, u[3], v[3], rgba)};
    ctx.list.add_quad(frame_.texture->handle(), blend_, quad);
}

}  // namespace engine
