#pragma once

#include <optional>
#include <string>

namespace engine {
class Application;
class Backend;
}

namespace app {

class Autoplay;
class PlayScript;
struct Options;

// When a run ends besides the player quitting.
struct RunPlan {
    std::optional<long> max_frames;
    std::string screenshot;  // empty: none
    double screenshot_after = 0;
    // Steps carried out between frames; the run ends when they are done, and the screenshot
    // is then of the last frame.
    PlayScript* script = nullptr;
    // Plays by itself; the run ends when it is done. The exit code is then its own.
    Autoplay* autoplay = nullptr;
    // Frames are stepped but not drawn (headless: nobody watches); a screenshot draws its own
    // frame, so such runs go as fast as the updates allow.
    bool skip_drawing = false;
};

// The plan the command line asks for: its frame count and screenshot, the script or the
// autoplay; a headless run without an end gets one second.
RunPlan plan_for(const Options& options, PlayScript* script = nullptr,
                 Autoplay* autoplay = nullptr);

// Runs the application in the engine's main loop until quit or the plan is done. Returns
// the process exit code: 1 when the launch, the screenshot or a step of the script failed.
int run_with_plan(engine::Application& application, engine::Backend& backend,
                  const RunPlan& plan);

}  // namespace app
