#pragma once

#include <optional>

#include "engine/scene/node.h"
#include "engine/draw/sprite_frame.h"
#include "engine/draw/picture_source.h"

namespace engine {

// A layout container with an optional background: a solid colour and/or a picture, both
// filling the content size. Anchor (0, 0).
class Panel : public Node {
public:
    static Panel* create();

    void set_background_color(Color3 color, std::uint8_t opacity = 255);
    void clear_background_color() { background_color_.reset(); }
    bool load_background(const PictureSource& picture);
    // Cuts the panel's own drawing and its children's to its box (the box's window-aligned
    // bounds when the panel is rotated).
    void set_clipping(bool clip) { clip_ = clip; }
    bool clipping() const { return clip_; }

    void draw(const DrawContext& context) override;
    void begin_subtree(const DrawContext& context) override;
    void end_subtree(const DrawContext& context) override;

private:
    std::optional<Color4> background_color_;
    SpriteFrame background_;
    bool clip_ = false;
};

}  // namespace engine
