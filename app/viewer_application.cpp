#include "viewer_application.h"

#include <filesystem>
#include <system_error>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/key_codes.h"
#include "engine/scene.h"
#include "view_kind.h"
#include "viewer_scene.h"

namespace app {

std::string resolve_view_file(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file).string();
    return file;
}

bool start_viewer(const std::string& file) {
    engine::Director& director = engine::Director::instance();
    if (!director.has_view() && !director.create_view("Morvek - " + file)) return false;
    engine::Scene* scene = build_viewer_scene(file, detect_view_kind(file));
    if (!scene) return false;
    auto keys = engine::KeyListener::create();
    keys->on_key_released = [](int key) {
        if (key == engine::key_back) engine::Director::instance().request_quit();
    };
    director.event_dispatcher().add_listener(keys, scene);
    director.run_with_scene(scene);
    return true;
}

bool ViewerApplication::did_finish_launching() {
    return start_viewer(file_);
}

void ViewerApplication::did_enter_background() {
    engine::Director::instance().stop_loop();
    engine::AudioEngine::instance().pause_background_music();
}

void ViewerApplication::will_enter_foreground() {
    engine::Director::instance().start_loop();
    engine::AudioEngine::instance().resume_background_music();
}

}  // namespace app
