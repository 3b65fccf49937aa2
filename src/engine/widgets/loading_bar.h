#pragma once

#include "engine/widgets/picture_widget.h"

namespace engine {

// A bar that shows `percent` of its picture: from the left edge growing right (or from the
// right edge growing left), cut by texture coordinates rather than squeezed.
class LoadingBar : public PictureWidget {
public:
    enum class Direction { left, right };

    static LoadingBar* create(const PictureSource& texture = {}, float percent = 100);

    bool load_texture(const PictureSource& texture);
    // Kept as given; drawing clamps it to 0..100.
    void set_percent(float percent) { percent_ = percent; }
    float percent() const { return percent_; }
    void set_direction(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }

    void draw(const DrawContext& context) override;

private:
    SpriteFrame frame_;
    float percent_ = 100;
    Direction direction_ = Direction::left;
};

}  // namespace engine
