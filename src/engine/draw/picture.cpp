#include "engine/draw/picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/draw/sprite_atlas.h"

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

// Between the picture's points (from the lower left of its trimmed rectangle, before the
// flip) and its texels in the texture.
struct TexelMapping {
    const SpriteFrame& frame;
    PictureFlip flip;

    float unflip_x(float lx) const { return flip.x ? frame.rect.size.width - lx : lx; }
    float unflip_y(float ly) const { return flip.y ? frame.rect.size.height - ly : ly; }

    // The texels a range of points reads, with the one texel around it that linear
    // filtering also reads.
    AlphaMap::Box texels(float lx0, float ly0, float lx1, float ly1) const {
        const Vec2 o = frame.rect.origin;
        float ax = unflip_x(lx0), bx = unflip_x(lx1), ay = unflip_y(ly0), by = unflip_y(ly1);
        if (ax > bx) std::swap(ax, bx);
        if (ay > by) std::swap(ay, by);
        float x0, x1, y0, y1;
        if (frame.rotated) {
            x0 = o.x + ay, x1 = o.x + by, y0 = o.y + ax, y1 = o.y + bx;
        } else {
            const float h = frame.rect.size.height;
            x0 = o.x + ax, x1 = o.x + bx, y0 = o.y + h - by, y1 = o.y + h - ay;
        }
        return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    }
};

// What the texture holds under a range of the picture, kept in the frame: a frame is drawn
// from the same texels frame after frame.
const SpriteFrame::AlphaMemo& texel_alpha(const SpriteFrame& frame, const AlphaMap::Box& t) {
    SpriteFrame::AlphaMemo& memo = frame.alpha_memo;
    const TextureHandle handle = frame.texture->handle();
    const AlphaMap::Box& k = memo.texels;
    if (memo.texture != handle || k.x0 != t.x0 || k.y0 != t.y0 || k.x1 != t.x1 || k.y1 != t.y1) {
        memo.texture = handle;
        memo.texels = t;
        memo.alpha = frame.texture->alpha_in(t.x0, t.y0, t.x1, t.y1);
        memo.non_clear = memo.alpha == PictureAlpha::mixed
                             ? frame.texture->non_clear_in(t.x0, t.y0, t.x1, t.y1)
                             : AlphaMap::Box{};
    }
    return memo;
}

// Window pixels outside which a quad reads only clear texels, so draws nothing: the texels
// that may not be clear, with the one texel around them that linear filtering reads, mapped
// through the quad and rounded outwards with a pixel to spare. Null where that would not
// save a fifth of the quad, or the quad maps texels turned (a rotated frame).
std::optional<ClipRect> visible_part(const Vertex (&q)[4], const AlphaMap::Box& texels, float tex_w,
                                     float tex_h) {
    if (texels.empty() || q[1].v != q[0].v || q[3].u != q[0].u) return std::nullopt;
    const float du = q[1].u - q[0].u, dv = q[3].v - q[0].v;
    if (du == 0 || dv == 0) return std::nullopt;
    const auto along = [](float value, float from, float span) {
        return std::clamp((value - from) / span, 0.0f, 1.0f);
    };
    const float s0 = along(static_cast<float>(texels.x0 - 1) / tex_w, q[0].u, du);
    const float s1 = along(static_cast<float>(texels.x1 + 1) / tex_w, q[0].u, du);
    const float t0 = along(static_cast<float>(texels.y0 - 1) / tex_h, q[0].v, dv);
    const float t1 = along(static_cast<float>(texels.y1 + 1) / tex_h, q[0].v, dv);
    // The quad is a parallelogram: corner 0 plus s along its first side and t along its last.
    const float ex = q[1].x - q[0].x, ey = q[1].y - q[0].y;
    const float fx = q[3].x - q[0].x, fy = q[3].y - q[0].y;
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    float qleft = INFINITY, qright = -INFINITY, qtop = INFINITY, qbottom = -INFINITY;
    for (const float s : {s0, s1}) {
        for (const float t : {t0, t1}) {
            const float x = q[0].x + s * ex + t * fx, y = q[0].y + s * ey + t * fy;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    for (const Vertex& v : q) {
        qleft = std::min(qleft, v.x), qright = std::max(qright, v.x);
        qtop = std::min(qtop, v.y), qbottom = std::max(qbottom, v.y);
    }
    if (!std::isfinite(left + right + top + bottom)) return std::nullopt;
    const ClipRect box{static_cast<int>(std::floor(left)) - 1,
                       static_cast<int>(std::floor(top)) - 1,
                       static_cast<int>(std::ceil(right - std::floor(left))) + 2,
                       static_cast<int>(std::ceil(bottom - std::floor(top))) + 2};
    const double whole = static_cast<double>(qright - qleft) * (qbottom - qtop);
    const double kept = static_cast<double>(std::min<float>(box.width, qright - qleft)) *
                        std::min<float>(box.height, qbottom - qtop);
    if (!(kept < 0.8 * whole)) return std::nullopt;
    return box;
}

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
    const auto tex_w = static_cast<float>(frame.texture->width());
    const auto tex_h = static_cast<float>(frame.texture->height());
    const Size full = frame.original_size;
    if (tex_w <= 0 || tex_h <= 0 || full.width <= 0 || full.height <= 0) return;

    // Trimmed picture inside the untrimmed one, then cut to the requested part.
    const Size shown = frame.rect.size;
    const float tx = (full.width - shown.width) * 0.5f + frame.offset.x;
    const float ty = (full.height - shown.height) * 0.5f + frame.offset.y;
    const float x0 = std::max(tx, part.min_x() * full.width);
    const float x1 = std::min(tx + shown.width, part.max_x() * full.width);
    const float y0 = std::max(ty, part.min_y() * full.height);
    const float y1 = std::min(ty + shown.height, part.max_y() * full.height);
    if (x1 <= x0 || y1 <= y0) return;

    // Nothing to draw where every texel is clear; no blending where every one is opaque.
    const TexelMapping texels{frame, flip};
    const SpriteFrame::AlphaMemo& alpha =
        texel_alpha(frame, texels.texels(x0 - tx, y0 - ty, x1 - tx, y1 - ty));
    if (alpha.alpha == PictureAlpha::clear) return;
    if (alpha.alpha == PictureAlpha::opaque && blend == BlendMode::normal && ctx.opacity == 255) {
        blend = BlendMode::opaque;
    }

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
    const Vertex quad[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    const std::optional<ClipRect> visible = alpha.alpha == PictureAlpha::mixed
                                                ? visible_part(quad, alpha.non_clear, tex_w, tex_h)
                                                : std::nullopt;
    ctx.list.add_quad(frame.texture->handle(), blend, quad, visible);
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
