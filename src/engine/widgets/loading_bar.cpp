/*
 * Shows a share of a picture by passing draw_picture a fractional part along with the full content
 * box, so the percentage leaves the node's size alone.
 */
#include "engine/widgets/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/picture.h"

namespace engine {

LoadingBar* LoadingBar::create(const PictureSource& texture, float percent) {
    auto* bar = make_node<LoadingBar>();
    if (!texture.empty()) bar->load_texture(texture);
    bar->set_percent(percent);
    return bar;
}

bool LoadingBar::load_texture(const PictureSource& texture) {
    return take_picture(texture, frame_);
}

void LoadingBar::draw(const DrawContext& context) {
    // NaN reads as empty.
    const float p = std::isnan(percent_) ? 0.0f : std::clamp(percent_, 0.0f, 100.0f) / 100.0f;
    if (p <= 0) return;
    // In fractions of the picture: 25 percent gives x 0 for left and x 0.75 for right, both 0.25
    // wide.
    const Rect part =
        direction_ == Direction::left ? Rect{{0, 0}, {p, 1}} : Rect{{1 - p, 0}, {p, 1}};
    draw_picture(context, frame_, Rect{{0, 0}, content_size()}, part, color());
}

}  // namespace engine
