#pragma once

#include <functional>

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

    // The main loop, the only place that reads the backend's clock: launch, then poll,
    // step and pace until quit or hooks.should_stop. Shuts the director down at the end.
    // Returns 1 when the launch failed, else 0. Tests step the headless backend directly.
    int run(Backend& backend, const LoopHooks& hooks = {});
};

}  // namespace engine
