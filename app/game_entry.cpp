#include "game_entry.h"

#include "placeholder_application.h"

namespace app {

std::unique_ptr<engine::Application> make_game_application(const GameContext&) {
    return std::make_unique<PlaceholderApplication>();
}

}  // namespace app
