#pragma once

#include "engine/widgets/picture_widget.h"

namespace engine {

// A layout picture stretched to the node's content size.
class ImageView : public PictureWidget {
public:
    static ImageView* create(const PictureSource& picture = {});

    // Keeps the old picture (after one log line) when the new one is missing.
    bool load_texture(const PictureSource& picture);
    const SpriteFrame& frame() const { return frame_; }

    void draw(const DrawContext& context) override;

private:
    SpriteFrame frame_;
};

}  // namespace engine
