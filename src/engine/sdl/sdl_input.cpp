#include "engine/sdl/sdl_input.h"

#include "engine/core/key_codes.h"

namespace engine::sdl {

using Type = InputEvent::Type;

// A zero or negative size keeps the old value, which keeps zero out of the divisions in
// from_window and from_pixels. A valid drawable also resets the view to fill it, so a custom
// set_view has to be repeated after each such call.
void InputTranslator::set_sizes(Size window, Size drawable) {
    if (window.width > 0 && window.height > 0) window_ = window;
    if (drawable.width > 0 && drawable.height > 0) {
        drawable_ = drawable;
        view_ = drawable;
        area_ = {{0, 0}, drawable};
    }
}

void InputTranslator::set_view(Size view, Rect area) {
    if (view.width <= 0 || view.height <= 0 || area.size.width <= 0 || area.size.height <= 0)
        return;
    view_ = view;
    area_ = area;
}

KeyCode InputTranslator::key_code(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::back;
        case SDLK_BACKSPACE:
            return KeyCode::backspace;
        case SDLK_TAB:
            return KeyCode::tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::enter;
        case SDLK_SPACE:
            return KeyCode::space;
        case SDLK_LEFT:
            return KeyCode::left;
        case SDLK_RIGHT:
            return KeyCode::right;
        case SDLK_UP:
            return KeyCode::up;
        case SDLK_DOWN:
            return KeyCode::down;
        case SDLK_w:
            return KeyCode::w;
        case SDLK_a:
            return KeyCode::a;
        case SDLK_s:
            return KeyCode::s;
        case SDLK_d:
            return KeyCode::d;
        case SDLK_p:
            return KeyCode::p;
        case SDLK_m:
            return KeyCode::m;
        case SDLK_F11:
            return KeyCode::f11;
        default:
            return KeyCode::none;
    }
}

// Mouse coordinates are in window units, which differ from pixels on high-DPI screens.
Vec2 InputTranslator::from_window(float x, float y) const {
    // With a 480-wide window on a 960-wide drawable, mouse x 100 becomes pixel 200.
    return from_pixels(x * drawable_.width / window_.width, y * drawable_.height / window_.height);
}

// SDL reports finger positions as fractions of the window, so 0.5 on a 960-wide drawable is pixel
// 480.
Vec2 InputTranslator::from_normalised(float x, float y) const {
    return from_pixels(x * drawable_.width, y * drawable_.height);
}

// Drawable pixels (origin top left) to view points (origin lower left), through the area
// the view fills.
Vec2 InputTranslator::from_pixels(float px, float py) const {
    // For a 480x800 view filling a 960x1600 drawable, pixel (240, 400) gives vx 120 and vy 200,
    // and the flip returns (120, 600). Nothing is clamped, so a position outside the area lands
    // outside the view.
    const float vx = (px - area_.origin.x) * view_.width / area_.size.width;
    const float vy = (py - area_.origin.y) * view_.height / area_.size.height;
    return {vx, view_.height - vy};
}

void InputTranslator::touch(Type type, Vec2 location, std::vector<InputEvent>& out) {
    InputEvent e;
    e.type = type;
    e.touch_id = 0;
    e.location = location;
    // Kept for background(), whose cancel event has no position of its own.
    last_ = location;
    out.push_back(e);
}

void InputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouse_button(event.button, out);
            break;
        case SDL_MOUSEMOTION:
            mouse_motion(event.motion, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key, out);
            break;
        case SDL_WINDOWEVENT:
            window(event.window, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background(true, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background(false, out);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back(InputEvent{});  // quit
            break;
        default:
            break;
    }
}

void InputTranslator::mouse_button(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out) {
    // Touches already arrive as finger events; SDL's copies of them as mouse events would
    // double every tap.
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = from_window(static_cast<float>(e.x), static_cast<float>(e.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A mouse press while a finger holds the touch is dropped, and so is its release, because
        // pointer_ is not mouse then.
        if (pointer_ != Pointer::none) return;
        pointer_ = Pointer::mouse;
        touch(Type::touch_began, at, out);
    } else if (pointer_ == Pointer::mouse) {
        pointer_ = Pointer::none;
        touch(Type::touch_ended, at, out);
    }
}

void InputTranslator::mouse_motion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = from_window(static_cast<float>(e.x), static_cast<float>(e.y));
    if (pointer_ == Pointer::mouse) {
        touch(Type::touch_moved, at, out);
        return;
    }
    // A drag that began outside the window, or a finger's touch under way, is no hover.
    if (e.state != 0 || pointer_ != Pointer::none) return;
    InputEvent ev;
    ev.type = Type::pointer_moved;
    ev.location = at;
    out.push_back(ev);
}

// One touch at a time: the first finger down is the touch; the others are ignored.
void InputTranslator::finger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out) {
    const Vec2 at = from_normalised(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        if (pointer_ != Pointer::none) return;
        pointer_ = Pointer::finger;
        finger_ = e.fingerId;
        touch(Type::touch_began, at, out);
        return;
    }
    // Once the tracked finger lifts, another finger still on the screen stays ignored until it
    // touches down again.
    if (pointer_ != Pointer::finger || e.fingerId != finger_) return;
    if (e.type == SDL_FINGERMOTION) {
        touch(Type::touch_moved, at, out);
    } else {
        pointer_ = Pointer::none;
        touch(Type::touch_ended, at, out);
    }
}

void InputTranslator::key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out) {
    if (e.repeat) return;
    const KeyCode code = key_code(e.keysym.sym);
    if (code == KeyCode::none) return;
    InputEvent ev;
    ev.type = e.type == SDL_KEYDOWN ? Type::key_pressed : Type::key_released;
    ev.key = {code, (e.keysym.mod & KMOD_SHIFT) != 0};
    out.push_back(ev);
}

void InputTranslator::window(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The flag gates only focus, minimise and restore; close requests and the app
            // lifecycle events still get through.
            if (window_lifecycle_) background(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (window_lifecycle_) background(false, out);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(InputEvent{});  // quit
            break;
        default:
            break;
    }
}

// Minimise then focus loss would otherwise pause twice; one call per change.
void InputTranslator::background(bool go, std::vector<InputEvent>& out) {
    // The state starts in the foreground, so a first focus gain reports nothing.
    if (go == in_background_) return;
    in_background_ = go;
    // Clearing the pointer here means a release that arrives later finds no touch to end, so the
    // cancel is not followed by a second ending.
    if (go && pointer_ != Pointer::none) {
        // A touch held while the window goes away never sees its end.
        pointer_ = Pointer::none;
        touch(Type::touch_cancelled, last_, out);
    }
    InputEvent e;
    e.type = go ? Type::enter_background : Type::enter_foreground;
    out.push_back(e);
}

}  // namespace engine::sdl
