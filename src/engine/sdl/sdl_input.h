#pragma once

#include <vector>

#include <SDL.h>

#include "engine/core/input_event.h"
#include "engine/core/key_codes.h"
#include "engine/core/geometry.h"

namespace engine::sdl {

// Turns SDL events into engine events: mouse and fingers become one touch at a time in
// engine points (origin lower left), a mouse moving with no button held becomes pointer
// motion, keys become engine key codes, window and app lifecycle events become background
// and foreground calls.
class InputTranslator {
public:
    // window: size in window coordinates (what mouse events use); drawable: in pixels.
    void set_sizes(Size window, Size drawable);
    // The view's size and where it shows in the drawable (pixels); by default it fills it.
    void set_view(Size view, Rect area);
    // Hidden windows (headless runs) get focus changes that mean nothing to a player.
    void set_window_lifecycle(bool on) { window_lifecycle_ = on; }

    // Appends what the event means; most events mean nothing.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool in_background() const { return in_background_; }
    // Engine key code for an SDL key; KeyCode::none for keys the engine has no code for.
    static KeyCode key_code(SDL_Keycode key);

private:
    void mouse_button(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out);
    void mouse_motion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out);
    void finger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out);
    void key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);
    void window(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    void background(bool go, std::vector<InputEvent>& out);
    void touch(InputEvent::Type type, Vec2 location, std::vector<InputEvent>& out);
    Vec2 from_window(float x, float y) const;
    Vec2 from_normalised(float x, float y) const;
    Vec2 from_pixels(float px, float py) const;

    enum class Pointer { none, mouse, finger };

    Size window_{480, 800};
    Size drawable_{480, 800};
    Size view_{480, 800};
    Rect area_{{0, 0}, {480, 800}};
    bool window_lifecycle_ = true;
    bool in_background_ = false;
    Pointer pointer_ = Pointer::none;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
};

}  // namespace engine::sdl
