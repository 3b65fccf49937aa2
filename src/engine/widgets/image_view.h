#pragma once

#include "engine/scene/node.h"
#include "engine/draw/sprite_frame.h"
#include "engine/actions/timeline.h"

namespace engine {

// A layout picture stretched to the node's content size. The content size follows the
// picture until set explicitly.
class ImageView : public Node {
public:
    static ImageView* create(const PictureRef& picture = {});

    ImageView();
    // Keeps the old picture (after one log line) when the new one is missing.
    bool load_texture(const PictureRef& picture);
    const SpriteFrame& frame() const { return frame_; }
    void set_content_size(Size size) override;

    void draw(const DrawContext& context) override;

private:
    SpriteFrame frame_;
    bool custom_size_ = false;
};

}  // namespace engine
