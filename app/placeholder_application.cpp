/*
 * Shows the menu layout with its background and looping music in a view of its own, or an empty
 * scene when that cannot be done. Launching fails just when the view cannot be created. Going to
 * the background halts the director's loop and the music, and coming back resumes both.
 */
#include "placeholder_application.h"

#include <iostream>

#include "engine/services/audio_engine.h"
#include "engine/scene/director.h"
#include "engine/services/file_utils.h"
#include "engine/scene/scene.h"
#include "viewer_application.h"

namespace app {

bool PlaceholderApplication::did_finish_launching() {
    std::cout << "morvek: the game scenes are not in this build yet; showing " << kMenuLayout
              << '\n';
    engine::Director& director = engine::Director::instance();
    if (!director.create_view("Morvek")) return false;
    if (engine::FileUtils::instance().exists(kMenuLayout)) {
        if (start_viewer(kMenuLayout, kMenuBackground)) {
            engine::AudioEngine::instance().play_background_music(kMenuMusic, true);
            return true;
        }
    }
    // Reached when the layout is absent as well as when the viewer could not start with it.
    director.run_with_scene(engine::Scene::create());
    return true;
}

// Its menu music must not play on behind a minimised window.
void PlaceholderApplication::did_enter_background() {
    engine::Director::instance().stop_loop();
    engine::AudioEngine::instance().pause_background_music();
}

void PlaceholderApplication::will_enter_foreground() {
    engine::Director::instance().start_loop();
    engine::AudioEngine::instance().resume_background_music();
}

}  // namespace app
