/*
 * Launches an application on the SDL backend and drives the director frame by frame until a quit
 * request or the end of the plan. Each turn passes the input on, steps by the measured time, takes
 * a screenshot that is due and waits for the next frame. One Progress record links the steps to
 * the end check. A failed launch or screenshot makes the result 1.
 */
#include "frame_loop.h"

#include <algorithm>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/services/log.h"
#include "engine/sdl/sdl_backend.h"

namespace app {

namespace {

struct Progress {
    long frames = 0;
    double elapsed = 0;  // seconds of frames stepped
    bool shot_taken = false;
    bool shot_failed = false;
};

// A plan with neither a screenshot nor a frame count has no end here, so the loop then waits for a
// quit request. With both, the later one decides: 10 frames and a shot due at 2 s run on until the
// shot is settled, and a failed shot counts as settled.
bool plan_done(const RunPlan& plan, const Progress& p) {
    const bool shot_done = plan.screenshot.empty() || p.shot_taken || p.shot_failed;
    const bool frames_done = !plan.max_frames || p.frames >= *plan.max_frames;
    const bool has_end = !plan.screenshot.empty() || plan.max_frames;
    return has_end && shot_done && frames_done;
}

// The 1e-9 absorbs rounding in the summed steps: 120 steps of 1/60 s may add up to just under 2.
void maybe_screenshot(const RunPlan& plan, Progress& p, engine::sdl::SdlBackend& backend) {
    if (plan.screenshot.empty() || p.shot_taken || p.shot_failed) return;
    // Steps are whole frames; the first frame at or past the moment is the one shown.
    if (p.elapsed + 1e-9 < plan.screenshot_after) return;
    if (backend.screenshot(plan.screenshot)) {
        p.shot_taken = true;
        engine::log_info("morvek", "screenshot " + plan.screenshot);
    } else {
        p.shot_failed = true;
    }
}

}  // namespace

int run_frames(engine::Application& application, engine::sdl::SdlBackend& backend,
               const RunPlan& plan) {
    engine::Director& director = engine::Director::instance();
    director.set_backend(&backend);
    application.init_view_attributes();
    if (!application.did_finish_launching()) {
        engine::log_error("morvek", "launch failed");
        director.shutdown();
        return 1;
    }
    Progress progress;
    std::vector<engine::InputEvent> events;
    // Read after the launch, so that loading time does not count in the first step.
    double last = backend.clock_seconds();
    while (!director.quit_requested() && !plan_done(plan, progress)) {
        events.clear();
        backend.poll_events(events);
        for (const engine::InputEvent& e : events) director.dispatch(e);
        const double now = backend.clock_seconds();
        // A long stall (debugger, suspended laptop) must not fast-forward the game.
        const double dt = std::clamp(now - last, 0.0, 0.25);
        last = now;
        director.step(dt);
        ++progress.frames;
        progress.elapsed += dt;
        maybe_screenshot(plan, progress, backend);
        backend.wait_for_next_frame(director.frame_interval());
    }
    director.shutdown();
    return progress.shot_failed ? 1 : 0;
}

}  // namespace app
