/*
 * Finds the picture a source names and turns it into one textured quad in the draw list.
 * resolve_picture gives either an atlas frame or a whole image file. draw_picture works in units
 * of the untrimmed picture: it cuts off what was trimmed or not asked for, scales the rest into
 * dest, and converts each corner to window pixels and texture coordinates. Solid rectangles go the
 * same way without a texture.
 */
#include "engine/draw/picture.h"

#include <algorithm>

#include "engine/readers/plist_atlas.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"

namespace engine {
namespace {

// Texture coordinates of a point of the trimmed picture (points from its lower left).
struct Mapper {
    const SpriteFrame& frame;
    float tex_w;
    float tex_h;

    std::pair<float, float> uv(float lx, float ly) const {
        const Vec2 o = frame.rect.origin;
        // Texture rows run downwards; a rotated region holds the picture turned clockwise,
        // so the picture's x runs down the region and its y runs across it.
        if (frame.rotated) return {(o.x + ly) / tex_w, (o.y + lx) / tex_h};
        // ly counts up from the bottom edge while rows count down. For a region at y 10 with
        // height 30, ly = 0 maps to 40 and ly = 30 to 10.
        return {(o.x + lx) / tex_w, (o.y + frame.rect.size.height - ly) / tex_h};
    }
};

}  // namespace

SpriteFrame resolve_picture(const PictureSource& picture) {
    if (!picture.frame.empty()) {
        // Loaded before the lookup, which searches the shared cache by frame name alone. A frame
        // name also takes precedence over a file.
        if (!picture.plist.empty()) load_sprite_frames(picture.plist);
        const SpriteFrame* frame = SpriteFrameCache::instance().find(picture.frame);
        return frame ? *frame : SpriteFrame{};
    }
    if (picture.file.empty()) return {};
    return SpriteFrame::whole(TextureCache::instance().add_image(picture.file));
}

void draw_picture(const DrawContext& ctx, const SpriteFrame& frame, const Rect& dest,
                  const Rect& part, Color3 color, BlendMode blend, PictureFlip flip) {
    if (!frame.texture || ctx.opacity == 0) return;
    const auto tex_w = static_cast<float>(frame.texture->pixel_width());
    const auto tex_h = static_cast<float>(frame.texture->pixel_height());
    const Size full = frame.original_size;
    if (tex_w <= 0 || tex_h <= 0 || full.width <= 0 || full.height <= 0) return;

    // Trimmed picture inside the untrimmed one, then cut to the requested part.
    const Size shown = frame.rect.size;
    // The trimmed picture sits in the middle of the full one, moved by its offset: 60 of 100 wide
    // with an offset of 5 starts at 25.
    const float tx = (full.width - shown.width) * 0.5f + frame.offset.x;
    const float ty = (full.height - shown.height) * 0.5f + frame.offset.y;
    // part is given in fractions of the full picture. In that example, a part from 0 to 0.5 leaves
    // the stretch from 25 to 50.
    const float x0 = std::max(tx, part.min_x() * full.width);
    const float x1 = std::min(tx + shown.width, part.max_x() * full.width);
    const float y0 = std::max(ty, part.min_y() * full.height);
    const float y1 = std::min(ty + shown.height, part.max_y() * full.height);
    // The requested part can lie wholly in the trimmed border, and then there is nothing to draw.
    if (x1 <= x0 || y1 <= y0) return;

    // Scaled by the full size, not the trimmed one, so trimming does not change where the
    // picture's pixels land.
    const float sx = dest.size.width / full.width;
    const float sy = dest.size.height / full.height;
    const Mapper map{frame, tex_w, tex_h};
    const Color4 rgba{color.r, color.g, color.b, ctx.opacity};
    const auto corner = [&](float px, float py) {
        const Vec2 p = ctx.to_window.apply({dest.origin.x + px * sx, dest.origin.y + py * sy});
        const float lx = px - tx;
        const float ly = py - ty;
        const auto [u, v] = map.uv(flip.x ? shown.width - lx : lx, flip.y ? shown.height - ly : ly);
        return Vertex{p.x, p.y, rgba, u, v};
    };
    // Lower left first, then round the quad, the order add_quad expects.
    const Vertex quad[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    ctx.list.add_quad(frame.texture->handle(), blend, quad);
}

void draw_solid_rect(const DrawContext& ctx, const Rect& rect, Color4 color) {
    // Alpha comes from color alone; ctx.opacity is not read here.
    if (color.a == 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    const auto corner = [&](float x, float y) {
        const Vec2 p = ctx.to_window.apply({x, y});
        return Vertex{p.x, p.y, color, 0, 0};
    };
    const Vertex quad[4] = {corner(rect.min_x(), rect.min_y()), corner(rect.max_x(), rect.min_y()),
                            corner(rect.max_x(), rect.max_y()), corner(rect.min_x(), rect.max_y())};
    // Handle 0 means untextured, so the zero texture coordinates have no effect.
    ctx.list.add_quad(0, BlendMode::normal, quad);
}

}  // namespace engine
