#include "run_plan.h"

#include "engine/scene/application.h"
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

bool plan_done(const RunPlan& plan, const Progress& p) {
    const bool shot_done = plan.screenshot.empty() || p.shot_taken || p.shot_failed;
    const bool frames_done = !plan.max_frames || p.frames >= *plan.max_frames;
    const bool has_end = !plan.screenshot.empty() || plan.max_frames;
    return has_end && shot_done && frames_done;
}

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

int run_with_plan(engine::Application& application, engine::sdl::SdlBackend& backend,
                  const RunPlan& plan) {
    Progress progress;
    engine::LoopHooks hooks;
    hooks.after_frame = [&](double dt) {
        ++progress.frames;
        progress.elapsed += dt;
        maybe_screenshot(plan, progress, backend);
    };
    hooks.should_stop = [&] { return plan_done(plan, progress); };
    const int code = application.run(backend, hooks);
    return code != 0 || progress.shot_failed ? 1 : 0;
}

}  // namespace app
