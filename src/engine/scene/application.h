#pragma once

namespace engine {

class Backend;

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

    // The real-time main loop: launch, then poll, step and pace until quit. Returns the
    // process exit code. The headless backend steps frames itself instead.
    int run(Backend& backend);
};

}  // namespace engine
