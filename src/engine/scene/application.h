#pragma once

#include <functional>
#include <vector>

#include "engine/core/input_event.h"

namespace engine {

class Backend;

// What a program adds to the main loop. Both may be empty.
struct LoopHooks {
    // After each frame is stepped; dt is the seconds that frame advanced.
    std::function<void(double dt)> after_frame;
    // Asked before each frame: true ends the loop like a quit request.
    std::function<bool()> should_stop;
};

// The game's application object derives from this. The backend (or run()) calls the
// lifecycle operations; one instance at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // After the view exists: set up and run the first scene. False ends the program.
    virtual bool did_finish_launching() = 0;
    // Going to the background: stop the loop, pause music.
    virtual void did_enter_background() = 0;
    // Coming back.
    virtual void will_enter_foreground() = 0;
    // Seconds per frame; sets the director's frame interval.
    virtual void set_animation_interval(double seconds);
    // Before the view is made: hand the wanted attributes to the director.
    virtual void init_view_attributes() {}

    // The desktop's main loop: begin, then frame and pace until quit or hooks.should_stop,
    // then end. Returns 1 when the launch failed, else 0. Tests step the headless backend
    // directly.
    int run(Backend& backend, const LoopHooks& hooks = {});

    // The same loop for a host that owns it (a browser page calls frame() once per
    // animation frame). These are the only readers of the backend's clock.
    //
    // Installs the backend and launches. False when the launch failed; the director is then
    // shut down already and frame() does nothing.
    bool begin(Backend& backend);
    // Polls events and steps the director by the time since the last frame (at most 0.25 s;
    // 0 after the loop was stopped). Never waits: pacing is the caller's. Returns the
    // seconds stepped.
    double frame();
    // True between a successful begin() and a quit request or end().
    bool running() const;
    // Shuts the director down; once, however often it is called.
    void end();

private:
    Backend* backend_ = nullptr;  // set by begin(), cleared by end()
    double last_ = 0;             // the clock at the last frame
    bool was_running_ = false;    // the director's loop at the last frame
    std::vector<InputEvent> events_;
};

}  // namespace engine
