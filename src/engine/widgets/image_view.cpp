/*
 * Loads a picture through the base class, which also fits the node to it, and draws it over the
 * whole content size in the node's colour.
 */
#include "engine/widgets/image_view.h"

#include "engine/draw/picture.h"

namespace engine {

ImageView* ImageView::create(const PictureSource& picture) {
    auto* view = make_node<ImageView>();
    if (!picture.empty()) view->load_texture(picture);
    return view;
}

bool ImageView::load_texture(const PictureSource& picture) {
    return take_picture(picture, frame_);
}

void ImageView::draw(const DrawContext& context) {
    draw_picture(context, frame_, Rect{{0, 0}, content_size()}, color());
}

}  // namespace engine
