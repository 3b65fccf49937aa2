/*
 * Draws a rectangle of the node's content size, first an optional plain colour and then the
 * background picture over it.
 */
#include "engine/panel.h"

#include "engine/picture.h"

namespace engine {

Panel* Panel::create() {
    return make_node<Panel>();
}

void Panel::set_background_color(Color3 color, std::uint8_t opacity) {
    background_color_ = Color4{color.r, color.g, color.b, opacity};
}

bool Panel::load_background(const PictureRef& picture) {
    const SpriteFrame frame = resolve_picture(picture);
    // A picture that does not resolve leaves the earlier background in place.
    if (!frame.valid()) return false;
    background_ = frame;
    return true;
}

void Panel::draw(const DrawContext& context) {
    const Rect area{{0, 0}, content_size()};
    if (background_color_) {
        Color4 c = *background_color_;
        // Scales alpha by the inherited opacity: 128 under 128 gives 64.
        c.a = static_cast<std::uint8_t>(unsigned{c.a} * context.opacity / 255);
        draw_solid_rect(context, area, c);
    }
    draw_picture(context, background_, area, color());
}

}  // namespace engine
