#include "run_plan.h"

#include "autoplay.h"
#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/core/log.h"
#include "options.h"
#include "play_script.h"

namespace app {

namespace {

// Headless without an end would run unseen forever: one second of virtual time instead.
constexpr long kDefaultHeadlessFrames = 60;

struct Progress {
    long frames = 0;
    double elapsed = 0;  // seconds of frames stepped
    bool shot_taken = false;
    bool shot_failed = false;
    bool script_done = false;
    bool autoplay_done = false;
    // Step of the latest frame, handed to before_frame; 0 before the first frame.
    double last_dt = 0;
};

// Autoplay outranks the script, and the script outranks the plain limits. Without either, both
// limits must be met: 100 frames and a screenshot after 2 s, at 60 steps a second, end at frame
// 120. With no limit at all the result stays false and only quitting ends the run.
bool plan_done(const RunPlan& plan, const Progress& p) {
    const bool shot_done = plan.screenshot.empty() || p.shot_taken || p.shot_failed;
    // True as well when no count is set, so the autoplay and script cases test max_frames again
    // before using it as a cap.
    const bool frames_done = !plan.max_frames || p.frames >= *plan.max_frames;
    if (plan.autoplay) return p.autoplay_done || (plan.max_frames && frames_done);
    // A frame count is the script's cap.
    if (plan.script) return (p.script_done && shot_done) || (plan.max_frames && frames_done);
    const bool has_end = !plan.screenshot.empty() || plan.max_frames;
    return has_end && shot_done && frames_done;
}

// One attempt per run: a failure is remembered rather than retried, and ends up as exit code 1.
// The 1e-9 absorbs rounding in the summed steps, so sixty steps of 1/60 s count as 1 s even if the
// sum falls just short.
void maybe_screenshot(const RunPlan& plan, Progress& p) {
    if (plan.screenshot.empty() || p.shot_taken || p.shot_failed) return;
    if (plan.script) {
        if (!p.script_done) return;
    } else if (p.elapsed + 1e-9 < plan.screenshot_after) {
        // Steps are whole frames; the first frame at or past the moment is the one shown.
        return;
    }
    if (engine::Director::instance().screenshot(plan.screenshot)) {
        p.shot_taken = true;
        engine::log_info("morvek", "screenshot " + plan.screenshot);
    } else {
        p.shot_failed = true;
    }
}

}  // namespace

RunPlan plan_for(const Options& o, PlayScript* script, Autoplay* autoplay) {
    RunPlan plan;
    plan.script = script;
    plan.autoplay = autoplay;
    plan.max_frames = o.frames;
    plan.screenshot = o.screenshot;
    plan.screenshot_after = o.after;
    // Headless runs draw only what they capture, unless they are to show real timings.
    plan.skip_drawing = o.headless && !o.real_time;
    if (o.headless && !plan.max_frames && plan.screenshot.empty() && !script && !autoplay) {
        plan.max_frames = kDefaultHeadlessFrames;
    }
    return plan;
}

int run_with_plan(engine::Application& application, engine::Backend& backend, const RunPlan& plan) {
    Progress progress;
    engine::Director::instance().set_drawing(!plan.skip_drawing);
    engine::LoopHooks hooks;
    hooks.after_frame = [&](double dt) {
        ++progress.frames;
        progress.elapsed += dt;
        progress.last_dt = dt;
        maybe_screenshot(plan, progress);
        if (plan.autoplay) plan.autoplay->after_frame(dt);
    };
    hooks.should_stop = [&] {
        // The script acts before the frame, as a player's input arrives before it.
        if (plan.script && !progress.script_done) {
            progress.script_done = !plan.script->before_frame(progress.last_dt);
        }
        if (plan.autoplay && !progress.autoplay_done) {
            progress.autoplay_done = !plan.autoplay->before_frame(progress.last_dt);
        }
        return plan_done(plan, progress);
    };
    const int code = application.run(backend, hooks);
    if (plan.script && !plan.script->error().empty()) {
        engine::log_error("morvek", plan.script->error());
        return 1;
    }
    if (code != 0 || progress.shot_failed) return 1;
    return plan.autoplay ? plan.autoplay->exit_code() : 0;
}

}  // namespace app
