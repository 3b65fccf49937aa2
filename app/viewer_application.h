#pragma once

#include <string>

#include "engine/scene/application.h"

namespace engine {
class Scene;
}

namespace app {

// Shows one resource (viewer_scene.h). Escape or Back quits; going to the background stops
// the frame loop and the music until the window comes back.
class ViewerApplication : public engine::Application {
public:
    explicit ViewerApplication(std::string file) : file_(std::move(file)) {}

    bool did_finish_launching() override;
    void did_enter_background() override;
    void will_enter_foreground() override;

private:
    std::string file_;
};

// Makes the view when there is none and runs the scene showing the file, with Escape or
// Back quitting, over an optional picture covering the view; false (after a log line) when
// the file cannot be shown.
bool start_viewer(const std::string& file, const std::string& background = {});

// The file as the engine should name it: a path that exists from the current directory
// becomes absolute; anything else stays a resource name.
std::string resolve_view_file(const std::string& file);

// A picture centred and scaled to cover the whole view, behind everything else.
void add_cover_picture(engine::Scene* scene, const std::string& picture);

}  // namespace app
