/*
 * Brings the game up through its native entry points, opens its view and takes it down again, and
 * gives the desktop host a way to read the best scores. The native init has to come before the
 * application is fetched, and the returned reference must not be used after end_game_application.
 */
#include "game_entry.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/scene/director.h"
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
    // The callback looks the scores up anew at each call. Mode 1, for instance, is read from
    // llk_save_max_1 and listed as Easy.
    desktop.set_best_scores([] {
        static constexpr std::pair<const char*, const char*> kModes[] = {
            {"1", "Easy"}, {"2", "Medium"}, {"3", "Hard"}};
        std::vector<host::BestScore> scores;
        for (const auto& [mode, label] : kModes) {
            const std::string stored = PF::read_string(std::string("llk_save_max_") + mode);
            // atol gives 0 for text that does not start with a number, an empty one included.
            scores.push_back({label, std::atol(stored.c_str())});
        }
        return scores;
    });
}
#else
void connect_desktop_host(host::DesktopHost&) {}
#endif

}  // namespace app
