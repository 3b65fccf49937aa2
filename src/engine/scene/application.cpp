#include "engine/scene/application.h"

#include <algorithm>
#include <vector>

#include "engine/scene/backend.h"
#include "engine/scene/director.h"
#include "engine/services/log.h"

namespace engine {

namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}

}  // namespace

Application::Application() {
    current() = this;
}

Application::~Application() {
    if (current() == this) current() = nullptr;
}

Application* Application::instance() {
    return current();
}

void Application::set_animation_interval(double seconds) {
    Director::instance().set_frame_interval(seconds);
}

int Application::run(Backend& backend, const LoopHooks& hooks) {
    Director& director = Director::instance();
    director.set_backend(&backend);
    // The first frame accounts for the time the start took (the view, the launch), so timers
    // started by the launch fire when they are due.
    double last = backend.start_monotonic_seconds();
    init_view_attributes();
    if (!did_finish_launching()) {
        log_error("engine", "launch failed");
        director.shutdown();
        return 1;
    }
    std::vector<InputEvent> events;
    bool was_running = director.is_loop_running();
    while (!director.quit_requested() && !(hooks.should_stop && hooks.should_stop())) {
        events.clear();
        backend.poll_events(events);
        for (const InputEvent& e : events) director.dispatch(e);
        const double now = backend.monotonic_seconds();
        // A long stall (debugger, suspended laptop) must not fast-forward the game, and
        // time spent in the background does not count at all.
        double dt = std::clamp(now - last, 0.0, 0.25);
        if (director.is_loop_running() && !was_running) dt = 0;
        was_running = director.is_loop_running();
        last = now;
        director.step(dt);
        if (hooks.after_frame) hooks.after_frame(dt);
        backend.wait_for_next_frame(director.frame_interval());
    }
    director.shutdown();
    return 0;
}

}  // namespace engine
