#include "engine/widgets/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/picture.h"

namespace engine {

LoadingBar* LoadingBar::create(const PictureRef& texture, float percent) {
    auto* bar = make_node<LoadingBar>();
    if (!texture.empty()) bar->load_texture(texture);
    bar->set_percent(percent);
    return bar;
}

LoadingBar::LoadingBar() {
    set_anchor_point({0.5f, 0.5f});
}

bool LoadingBar::load_texture(const PictureRef& texture) {
    const SpriteFrame frame = resolve_picture(texture);
    if (!frame.valid()) return false;
    frame_ = frame;
    if (!custom_size_) Node::set_content_size(frame.original_size);
    return true;
}

void LoadingBar::set_content_size(Size size) {
    custom_size_ = true;
    Node::set_content_size(size);
}

void LoadingBar::draw(const DrawContext& context) {
    // NaN reads as empty.
    const float p = std::isnan(percent_) ? 0.0f : std::clamp(percent_, 0.0f, 100.0f) / 100.0f;
    if (p <= 0) return;
    const Rect part =
        direction_ == Direction::left ? Rect{{0, 0}, {p, 1}} : Rect{{1 - p, 0}, {p, 1}};
    draw_picture(context, frame_, Rect{{0, 0}, content_size()}, part, color());
}

}  // namespace engine
