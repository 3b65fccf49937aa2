#include "engine/widgets/image_view.h"

#include "engine/draw/picture.h"

namespace engine {

ImageView* ImageView::create(const PictureRef& picture) {
    auto* view = make_node<ImageView>();
    if (!picture.empty()) view->load_texture(picture);
    return view;
}

ImageView::ImageView() {
    set_anchor_point({0.5f, 0.5f});
}

bool ImageView::load_texture(const PictureRef& picture) {
    const SpriteFrame frame = resolve_picture(picture);
    if (!frame.valid()) return false;
    frame_ = frame;
    if (!custom_size_) Node::set_content_size(frame.original_size);
    return true;
}

void ImageView::set_content_size(Size size) {
    custom_size_ = true;
    Node::set_content_size(size);
}

void ImageView::draw(const DrawContext& context) {
    draw_picture(context, frame_, Rect{{0, 0}, content_size()}, color());
}

}  // namespace engine
