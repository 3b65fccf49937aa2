#pragma once

#include "engine/scene/node.h"
#include "engine/draw/sprite_frame.h"
#include "engine/actions/timeline.h"

namespace engine {

// A bar that shows `percent` of its picture: from the left edge growing right (or from the
// right edge growing left), cut by texture coordinates rather than squeezed.
class LoadingBar : public Node {
public:
    enum class Direction { left, right };

    static LoadingBar* create(const PictureRef& texture = {}, float percent = 100);

    LoadingBar();
    bool load_texture(const PictureRef& texture);
    // Kept as given; drawing clamps it to 0..100.
    void set_percent(float percent) { percent_ = percent; }
    float percent() const { return percent_; }
    void set_direction(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }
    void set_content_size(Size size) override;

    void draw(const DrawContext& context) override;

private:
    SpriteFrame frame_;
    float percent_ = 100;
    Direction direction_ = Direction::left;
    bool custom_size_ = false;
};

}  // namespace engine
