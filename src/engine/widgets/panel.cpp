/*
 * Draws a colour fill with a picture over it, and can clip its whole subtree. begin_subtree pushes
 * a clip in window pixels and end_subtree pops it; both test clip_, which must not change between
 * the two calls or pushes and pops no longer match.
 */
#include "engine/widgets/panel.h"

#include "engine/draw/picture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Panel* Panel::create() {
    return make_node<Panel>();
}

void Panel::set_background_color(Color3 color, std::uint8_t opacity) {
    background_color_ = Color4{color.r, color.g, color.b, opacity};
}

bool Panel::load_background(const PictureSource& picture) {
    // Resolved into a local first, so a failure leaves the current background in place.
    const SpriteFrame frame = resolve_picture(picture);
    if (!frame.valid()) return false;
    background_ = frame;
    return true;
}

void Panel::draw(const DrawContext& context) {
    const Rect area{{0, 0}, content_size()};
    if (background_color_) {
        Color4 c = *background_color_;
        // Scales the colour's own alpha by the inherited opacity: 128 at opacity 127 gives 16256 /
        // 255 = 63.
        c.a = static_cast<std::uint8_t>(unsigned{c.a} * context.opacity / 255);
        draw_solid_rect(context, area, c);
    }
    draw_picture(context, background_, area, color());
}

}  // namespace engine

namespace engine {

void Panel::begin_subtree(const DrawContext& context) {
    if (!clip_) return;
    const Size size = content_size();
    // All four corners are needed, since under rotation or mirroring any of them can be the
    // outermost.
    const Vec2 corners[4] = {context.to_window.apply({0, 0}),
                             context.to_window.apply({size.width, 0}),
                             context.to_window.apply({size.width, size.height}),
                             context.to_window.apply({0, size.height})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // Window pixels far beyond any screen (a layout may place a panel anywhere) are held to
    // a range whose differences still fit an int; NaN counts as 0.
    const auto pixel = [](float v) {
        return static_cast<int>(std::clamp(std::isnan(v) ? 0.0f : v, -1e9f, 1e9f));
    };
    // Near edges round down and far edges round up, so partly covered pixels stay inside: 10.4 to
    // 20.2 gives x 10 and width 11.
    const int x = pixel(std::floor(left));
    const int y = pixel(std::floor(top));
    context.list.push_clip({x, y, pixel(std::ceil(right)) - x, pixel(std::ceil(bottom)) - y});
}

void Panel::end_subtree(const DrawContext& context) {
    if (clip_) context.list.pop_clip();
}

}  // namespace engine
