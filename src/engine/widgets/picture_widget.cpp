/*
 * Sizes picture widgets: an explicit set_content_size turns fitting off for good, while fit_to
 * calls Node's version directly so that fitting does not itself count as an explicit size.
 */
#include "engine/widgets/picture_widget.h"

#include "engine/draw/picture.h"

namespace engine {

PictureWidget::PictureWidget() {
    set_anchor_point({0.5f, 0.5f});
}

void PictureWidget::set_content_size(Size size) {
    custom_size_ = true;
    Node::set_content_size(size);
}

void PictureWidget::fit_to(const SpriteFrame& frame) {
    if (!custom_size_ && frame.valid()) Node::set_content_size(frame.original_size);
}

bool PictureWidget::take_picture(const PictureSource& picture, SpriteFrame& slot) {
    const SpriteFrame frame = resolve_picture(picture);
    if (!frame.valid()) return false;
    slot = frame;
    fit_to(slot);
    return true;
}

}  // namespace engine
