#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/event_listener.h"
#include "engine/widgets/picture_widget.h"

namespace engine {

class TextBMFont;

// A push button with normal, pressed and disabled looks stretched to its content size.
// It claims a touch that begins inside it (and swallows it), shows the pressed look while
// the finger stays inside, and fires its click when the touch ends inside. A disabled,
// hidden or paused button takes no touches. Anchor defaults to the centre.
class Button : public PictureWidget {
public:
    using ClickListener = std::function<void(Button*)>;

    static Button* create(const PictureSource& normal = {}, const PictureSource& pressed = {},
                          const PictureSource& disabled = {});

    Button();
    // Missing looks fall back: pressed to normal, disabled to normal tinted grey.
    void load_textures(const PictureSource& normal, const PictureSource& pressed,
                       const PictureSource& disabled);
    void set_enabled(bool enabled);
    bool is_enabled() const { return enabled_; }
    bool is_highlighted() const { return highlighted_; }
    // One listener; a new one replaces the old. It may remove the button or its dialog.
    void set_click_listener(ClickListener listener) { click_ = std::move(listener); }
    // Presses the button as a tap on it would (a key, a script): the click fires only when a
    // tap would reach it now. The handler may remove the button or its dialog.
    void click();
    // On stage, enabled, shown and not paused: a tap on it would press it.
    bool accepts_touches() const;
    // A bitmap-font title centred on the button (made on first use).
    void set_title(std::string_view text, std::string_view fnt_file, Color3 color = {});
    TextBMFont* title() const { return title_; }
    void set_content_size(Size size) override;

    void on_enter() override;
    // A touch lost by leaving the stage (a dialog pushed over it mid-press) is no press.
    void on_exit() override;
    void draw(const DrawContext& context) override;

private:
    bool touch_began(const Touch& touch);
    void touch_moved(const Touch& touch);
    void touch_ended(const Touch& touch);

    SpriteFrame normal_, pressed_, disabled_;
    bool enabled_ = true;
    bool highlighted_ = false;
    ClickListener click_;
    TextBMFont* title_ = nullptr;  // child, owned by the tree
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace engine
