#include "engine/scene/application.h"

#include <algorithm>
#include <vector>

#include "engine/core/backend.h"
#include "engine/scene/director.h"
#include "engine/core/log.h"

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
    if (!begin(backend)) return 1;
    while (running() && !(hooks.should_stop && hooks.should_stop())) {
        const double dt = frame();
        if (hooks.after_frame) hooks.after_frame(dt);
        backend.wait_for_next_frame(Director::instance().frame_interval());
    }
    end();
    return 0;
}

bool Application::begin(Backend& backend) {
    Director& director = Director::instance();
    director.set_backend(&backend);
    // The first frame accounts for the time the start took (the view, the launch), so timers
    // started by the launch fire when they are due.
    last_ = backend.start_monotonic_seconds();
    init_view_attributes();
    if (!did_finish_launching()) {
        log_error("engine", "launch failed");
        director.shutdown();
        return false;
    }
    backend_ = &backend;
    was_running_ = director.is_loop_running();
    return true;
}

double Application::frame() {
    if (!backend_) return 0;
    Director& director = Director::instance();
    events_.clear();
    backend_->poll_events(events_);
    for (const InputEvent& e : events_) director.dispatch(e);
    const double now = backend_->monotonic_seconds();
    // A long stall (debugger, suspended laptop, a hidden browser tab) must not fast-forward
    // the game, and time spent in the background does not count at all.
    double dt = std::clamp(now - last_, 0.0, 0.25);
    if (director.is_loop_running() && !was_running_) dt = 0;
    was_running_ = director.is_loop_running();
    last_ = now;
    director.step(dt);
    return dt;
}

bool Application::running() const {
    return backend_ && !Director::instance().quit_requested();
}

void Application::end() {
    if (!backend_) return;
    backend_ = nullptr;
    Director::instance().shutdown();
}

}  // namespace engine
