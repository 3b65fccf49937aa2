#pragma once
// FocusMark: the keyboard focus drawn around one button: a soft golden rounded frame that
// breathes gently. A child of the running scene at its origin, above the game and its
// dialogs and below the host's overlays; it draws only while its button is in play.

#include "engine/scene/node.h"

namespace engine {
class Button;
}

namespace ui {

class FocusMark : public engine::Node {
public:
    static constexpr int kZOrder = 90000;

    FocusMark();
    // The button to frame (watched, not kept); null shows nothing.
    void set_target(engine::Button* button);
    engine::Button* target() const;

    void update(double dt) override;
    void draw(const engine::DrawContext& context) override;

private:
    engine::WeakNode target_;
    double clock_ = 0;
};

}  // namespace ui
