#include "viewer_application.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/audio_engine.h"
#include "engine/scene/director.h"
#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine/scene/scene.h"
#include "engine/draw/sprite.h"
#include "view_kind.h"
#include "viewer_scene.h"

namespace app {

// The larger ratio wins, so no edge stays bare: a 540 x 1200 picture in a 1080 x 1920 view gets
// max(2, 1.6) = 2 and loses 480 of its 2400 units of height. A picture without a texture or a size
// is not added.
void add_cover_picture(engine::Scene* scene, const std::string& picture) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite->has_texture()) return;
    const engine::Size view = engine::Director::instance().visible_size();
    const engine::Size size = sprite->content_size();
    if (size.width <= 0 || size.height <= 0) return;
    // Cover the whole view, cutting the overflow, as the game's backgrounds do.
    sprite->set_scale(std::max(view.width / size.width, view.height / size.height));
    sprite->set_position(view.width / 2, view.height / 2);
    scene->add_child(sprite, -1);
}

std::string resolve_view_file(const std::string& file) {
    // With an error code, the test reports a failure as false instead of throwing, and the name is
    // returned unchanged.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file).string();
    return file;
}

bool start_viewer(const std::string& file, const std::string& background) {
    engine::Director& director = engine::Director::instance();
    if (!director.has_view() && !director.create_view("Morvek - " + file)) return false;
    engine::Scene* scene = build_viewer_scene(file, detect_view_kind(file));
    if (!scene) return false;
    if (!background.empty()) add_cover_picture(scene, background);
    auto keys = engine::KeyListener::create();
    keys->on_key_released = [](const engine::KeyEvent& key) {
        if (key.code == engine::KeyCode::back) engine::Director::instance().request_quit();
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
