#pragma once

#include "engine/draw/picture_source.h"
#include "engine/draw/sprite_frame.h"
#include "engine/scene/node.h"

namespace engine {

// The base of the widgets that stretch a layout picture over their content size (button,
// image view, loading bar): the content size follows the picture until it is set
// explicitly, and the anchor starts at the centre.
class PictureWidget : public Node {
public:
    void set_content_size(Size size) override;

protected:
    PictureWidget();
    // Takes the picture's original size, unless a size was set explicitly.
    void fit_to(const SpriteFrame& frame);
    // Resolves the picture into slot and fits to it; a missing picture keeps slot as it was
    // (after the resolver's log line) and returns false.
    bool take_picture(const PictureSource& picture, SpriteFrame& slot);

private:
    bool custom_size_ = false;
};

}  // namespace engine
