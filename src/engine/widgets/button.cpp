#include "engine/widgets/button.h"

#include "engine/scene/director.h"
#include "engine/draw/picture.h"
#include "engine/widgets/text_bmfont.h"

namespace engine {
namespace {

constexpr Color3 kDisabledTint{128, 128, 128};

Color3 multiply(Color3 a, Color3 b) {
    const auto mul = [](std::uint8_t x, std::uint8_t y) {
        // Treats 255 as 1, so white leaves a colour unchanged; 200 tinted with 128 gives 200 * 128
        // / 255 = 100.
        return static_cast<std::uint8_t>(unsigned{x} * y / 255);
    };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b)};
}

}  // namespace

Button* Button::create(const PictureSource& normal, const PictureSource& pressed,
                       const PictureSource& disabled) {
    auto* button = make_node<Button>();
    button->load_textures(normal, pressed, disabled);
    return button;
}

Button::Button() : listener_(TouchListener::create()) {
    listener_->set_swallow_touches(true);
    listener_->on_began = [this](const Touch& t) { return touch_began(t); };
    listener_->on_moved = [this](const Touch& t) { touch_moved(t); };
    listener_->on_ended = [this](const Touch& t) { touch_ended(t); };
    listener_->on_cancelled = [this](const Touch&) { highlighted_ = false; };
}

void Button::load_textures(const PictureSource& normal, const PictureSource& pressed,
                           const PictureSource& disabled) {
    normal_ = normal.empty() ? SpriteFrame{} : resolve_picture(normal);
    pressed_ = pressed.empty() ? SpriteFrame{} : resolve_picture(pressed);
    disabled_ = disabled.empty() ? SpriteFrame{} : resolve_picture(disabled);
    // Only the normal look sets the size; the other two are drawn into the same area.
    fit_to(normal_);
}

void Button::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

void Button::set_title(std::string_view text, std::string_view fnt_file, Color3 color) {
    if (!title_) {
        title_ = TextBMFont::create();
        add_child(title_);
    }
    // An empty font name keeps the title's current font, so the text can change alone.
    if (!fnt_file.empty()) title_->set_font(fnt_file);
    title_->set_string(text);
    title_->set_color(color);
    title_->set_position(content_size().width / 2, content_size().height / 2);
}

// The title's position is a fixed point, so it has to be centred again whenever the size changes.
void Button::set_content_size(Size size) {
    PictureWidget::set_content_size(size);
    if (title_) title_->set_position(size.width / 2, size.height / 2);
}

void Button::on_enter() {
    Node::on_enter();
    // Clean-up drops listeners; a button added again gets its listener back.
    if (!listener_->is_registered())
        Director::instance().event_dispatcher().add_listener(listener_, this);
}

void Button::on_exit() {
    // The highlight is dropped here because the touch's end may not reach a button that has left
    // the stage.
    highlighted_ = false;
    Node::on_exit();
}

bool Button::accepts_touches() const {
    return enabled_ && is_running() && is_visible_in_tree() && !is_paused();
}

void Button::click() {
    if (!accepts_touches() || !click_) return;
    // A copy: the handler may replace itself or free the button after this dispatch.
    const ClickListener handler = click_;
    handler(this);
}

bool Button::touch_began(const Touch& touch) {
    if (!accepts_touches() || !hit_test(touch.location)) return false;
    highlighted_ = true;
    return true;
}

void Button::touch_moved(const Touch& touch) {
    // Sliding out removes the pressed look and sliding back in restores it, all within the same
    // touch.
    highlighted_ = accepts_touches() && hit_test(touch.location);
}

void Button::touch_ended(const Touch& touch) {
    const bool inside = accepts_touches() && hit_test(touch.location);
    highlighted_ = false;
    // Last: the handler may remove this button (freed only after the dispatch).
    if (inside && click_) {
        // The copy keeps the running function alive if the handler calls set_click_listener on
        // this button.
        const ClickListener click = click_;
        click(this);
    }
}

void Button::draw(const DrawContext& context) {
    const Rect area{{0, 0}, content_size()};
    if (!enabled_) {
        // A disabled picture of its own is drawn in the plain colour; only the borrowed normal
        // picture is darkened.
        const bool own = disabled_.valid();
        draw_picture(context, own ? disabled_ : normal_, area,
                     own ? color() : multiply(color(), kDisabledTint));
        return;
    }
    const bool pressed_look = highlighted_ && pressed_.valid();
    draw_picture(context, pressed_look ? pressed_ : normal_, area, color());
}

}  // namespace engine
