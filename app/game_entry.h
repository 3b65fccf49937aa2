#pragma once

#include <string>

namespace engine {
class Application;
}
namespace host {
class DesktopHost;
}

namespace app {

struct GameContext {
    std::string resource_root;  // ends with a separator
    bool demo_ads = false;
};

// Makes the game's application object the way a phone host does, through the game's native
// entry point, and opens the window titled for the desktop. The object lives until
// end_game_application().
engine::Application& start_game_application(const GameContext& context);
void end_game_application();

// What the desktop host shows of the game: its leaderboard lists each mode's stored best.
void connect_desktop_host(host::DesktopHost& desktop);

}  // namespace app
