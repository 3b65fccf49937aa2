#include "game_entry.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/scene/director.h"
#include "model/game_modes.h"
#include "scenes/morvek_application.h"
#include "text/pf.h"

#ifdef MORVEK_WITH_DESKTOP_HOST
#include "host/desktop/desktop_host.h"
#endif

namespace app {

engine::Application& start_game_application(const GameContext&) {
    morvek_native_init(nullptr);
    MorvekApplication& application = *morvek_native_application();
    // A phone's host glue makes the drawing view before launch; so does the desktop, with the
    // game's own name on the window.
    application.init_view_attributes();
    engine::Director::instance().create_view("Morvek");
    return application;
}

void end_game_application() {
    morvek_native_release();
}

#ifdef MORVEK_WITH_DESKTOP_HOST
void connect_desktop_host(host::DesktopHost& desktop) {
    desktop.set_best_scores([] {
        std::vector<host::BestScore> scores;
        for (const GameMode& mode : game_modes()) {
            const std::string stored = PF::read_string(best_score_key(mode.id));
            scores.push_back({mode.name, std::atol(stored.c_str())});
        }
        return scores;
    });
}
#else
void connect_desktop_host(host::DesktopHost&) {}
#endif

}  // namespace app
