// Synthetic SDL events in; the touches, keys and lifecycle calls the engine gets out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_input.h"
#include "sdl_fixture.h"

namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::sdl::InputTranslator;
using Type = InputEvent::Type;

// Records what reaches the engine: touches, hovers and keys through listeners, lifecycle
// through the application object.
class Recorder : public engine::Application {
public:
    bool did_finish_launching() override { return true; }
    void did_enter_background() override { log.push_back("background"); }
    void will_enter_foreground() override { log.push_back("foreground"); }

    void listen(engine::Scene* scene) {
        auto touches = engine::TouchListener::create();
        touches->on_began = [this](const engine::Touch& t) {
            note("began", t.location);
            return true;
        };
        touches->on_moved = [this](const engine::Touch& t) { note("moved", t.location); };
        touches->on_ended = [this](const engine::Touch& t) { note("ended", t.location); };
        touches->on_cancelled = [this](const engine::Touch& t) { note("cancelled", t.location); };
        auto keys = engine::KeyListener::create();
        keys->on_key_pressed = [this](const engine::KeyEvent& k) { note_key("press", k); };
        keys->on_key_released = [this](const engine::KeyEvent& k) { note_key("release", k); };
        engine::Director::instance().event_dispatcher().add_listener(touches, scene);
        engine::Director::instance().event_dispatcher().add_listener(keys, scene);
        auto pointer = engine::PointerListener::create();
        pointer->on_moved = [this](Vec2 p) { note("hover", p); };
        engine::Director::instance().event_dispatcher().add_listener(pointer, scene);
    }

    std::vector<std::string> log;

private:
    void note_key(const char* what, const engine::KeyEvent& key) {
        std::ostringstream line;
        line << what << " " << key;
        log.push_back(line.str());
    }
    void note(const char* what, Vec2 p) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
    }
};

// The zeroed event leaves the fields not set here at 0. The which argument tells a real mouse from
// the mouse events SDL makes up for fingers.
void push_mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void push_mouse_motion(int x, int y, Uint32 state = 0, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void push_key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

void push_window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void push_type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 200 by 300 size is the base for every expected position in this fixture, with y
        // counted up from the bottom.
        backend_ = sdl_test::make_backend("dummy", true, {200, 300});
        if (!backend_) GTEST_SKIP() << "no dummy video driver";
        engine::Scene* scene = engine::Scene::create();
        recorder_.listen(scene);
        engine::Director::instance().run_with_scene(scene);
        // Scene changes wait for a frame, so without this step the recorder's listeners would not
        // be on stage yet.
        engine::Director::instance().step(1.0 / 60);
        deliver();  // whatever SDL queued while making the window
        recorder_.log.clear();
        // Switched on only after the queue has been drained, so that window events from start-up
        // cannot count as lifecycle changes. A test that sends focus or minimise events relies on
        // it.
        backend_->input().set_window_lifecycle(true);
    }

    // One frame's worth of the backend's loop: poll, then hand everything to the director.
    void deliver() {
        std::vector<InputEvent> events;
        backend_->poll_events(events);
        for (const InputEvent& e : events) engine::Director::instance().dispatch(e);
    }

    std::unique_ptr<engine::sdl::SdlBackend> backend_;
    Recorder recorder_;
};

TEST_F(SdlInputTest, MouseIsOneTouchWithYFlipped) {
    push_mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20);
    push_mouse_motion(30, 40);
    push_mouse_button(SDL_MOUSEBUTTONUP, 50, 290);
    push_mouse_motion(60, 60);  // no button held: no touch, a hover
    push_mouse_motion(70, 70, SDL_BUTTON_LMASK);  // a drag from outside the window: neither
    push_mouse_motion(80, 80, 0, SDL_TOUCH_MOUSEID);  // SDL's copy of a finger: neither
    deliver();
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"began 10,280", "moved 30,260",
                                                       "ended 50,10", "hover 60,240"}));
}

TEST_F(SdlInputTest, FingersOneAtATimeAndNoDoubledMouse) {
    // Finger 7 is at 0.5 * 200 = 100 and 0.25 * 300 = 75 from the top, so the touch begins at
    // 100,225. The events of finger 8 are dropped while 7 is down, its lift included, so that lift
    // must not end the touch of finger 7.
    push_finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    push_mouse_button(SDL_MOUSEBUTTONDOWN, 100, 75, SDL_TOUCH_MOUSEID);  // SDL's copy
    push_finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);                          // second finger
    push_finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    push_finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    push_finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    push_finger(SDL_FINGERUP, 7, 1.0f, 1.0f);
    push_finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);  // free again: a new touch
    deliver();
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"began 100,225", "moved 100,150",
                                                       "ended 200,0", "began 0,300"}));
}

TEST_F(SdlInputTest, KeysBecomeEngineCodes) {
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // auto-repeat: not a new press
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_AC_BACK);
    push_key(SDL_KEYUP, SDLK_BACKSPACE);
    push_key(SDL_KEYUP, SDLK_F7);  // no engine code: nothing
    push_key(SDL_KEYUP, SDLK_TAB, 0, KMOD_RSHIFT);
    push_key(SDL_KEYUP, SDLK_KP_ENTER);
    for (SDL_Keycode k : {SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_p, SDLK_m, SDLK_SPACE, SDLK_LEFT,
                          SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        push_key(SDL_KEYUP, k);
    }
    deliver();
    EXPECT_EQ(recorder_.log,
              (std::vector<std::string>{"press back", "release back", "release back",
                                        "release backspace", "release shift+tab", "release enter",
                                        "release w", "release a", "release s", "release d",
                                        "release p", "release m", "release space", "release left",
                                        "release right", "release up", "release down"}));
    EXPECT_EQ(InputTranslator::key_code(SDLK_F11), engine::KeyCode::f11);
}

TEST_F(SdlInputTest, LifecycleCallsOncePerChange) {
    // A touch is held when the window goes away. It must be cancelled at its last place before the
    // background call, or the game would wait for an end that never comes.
    push_mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10);
    push_window(SDL_WINDOWEVENT_MINIMIZED);
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window(SDL_WINDOWEVENT_RESTORED);
    push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_type(SDL_APP_WILLENTERBACKGROUND);
    push_type(SDL_APP_DIDENTERFOREGROUND);
    deliver();
    // Four window events make only one background and one foreground, because losing focus while
    // already minimised is no new change. The two system events then make a second pair.
    EXPECT_EQ(recorder_.log,
              (std::vector<std::string>{"began 10,290", "cancelled 10,290", "background",
                                        "foreground", "background", "foreground"}));
}

TEST_F(SdlInputTest, QuitRequestsTheEndOfTheLoop) {
    push_type(SDL_QUIT);
    deliver();
    // Quitting only raises a flag on the director, which the loop has to check; nothing is torn
    // down during delivery.
    EXPECT_TRUE(engine::Director::instance().quit_requested());
}

TEST(InputTranslator, HighDpiMouseScalesToPixels) {
    InputTranslator t;
    // The drawable has twice the window's size, so 10,20 becomes 20,40 in pixels. The flip then
    // uses the pixel height: 600 - 40 = 560. Flipping with the window height would give a wrong
    // place.
    t.set_sizes({200, 300}, {400, 600});  // window units, drawable pixels
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    std::vector<InputEvent> out;
    t.translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::touch_began);
    EXPECT_FLOAT_EQ(out[0].location.x, 20);
    EXPECT_FLOAT_EQ(out[0].location.y, 560);
}

TEST(InputTranslator, HiddenWindowsIgnoreFocus) {
    InputTranslator t;
    // With window lifecycle off, focus changes must yield no event at all, while the system's own
    // background notice is still translated.
    t.set_window_lifecycle(false);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    std::vector<InputEvent> out;
    t.translate(e, out);
    EXPECT_TRUE(out.empty());
    e.type = SDL_APP_WILLENTERBACKGROUND;  // the system's word still counts
    t.translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::enter_background);
}

}  // namespace
