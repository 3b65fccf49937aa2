#pragma once

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace app {

struct GameContext {
    std::string resource_root;  // ends with a separator
    bool demo_ads = false;
};

// The one place the program makes the game's application object. Until the game's scenes
// are in the build it is a placeholder that shows the menu layout.
std::unique_ptr<engine::Application> make_game_application(const GameContext& context);

}  // namespace app
