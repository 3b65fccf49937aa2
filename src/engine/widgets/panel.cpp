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
    const SpriteFrame frame = resolve_picture(picture);
    if (!frame.valid()) return false;
    background_ = frame;
    return true;
}

void Panel::draw(const DrawContext& context) {
    const Rect area{{0, 0}, content_size()};
    if (background_color_) {
        Color4 c = *background_color_;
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
    const int x = static_cast<int>(std::floor(left));
    const int y = static_cast<int>(std::floor(top));
    context.list.push_clip(
        {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y});
}

void Panel::end_subtree(const DrawContext& context) {
    if (clip_) context.list.pop_clip();
}

}  // namespace engine
