#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

// The mode of a board view name ("board:1" for mode "1"), or 0 when the name is none.
int board_view_mode(const std::string& name);

// A freshly generated level of the mode on the game's own board panel and status bar, placed
// as the game scene places them, without the scene's offers, dialogs and round effects. Once
// the symbols have landed it plays one link by itself and selects a cell (so a screenshot
// shows both), then the board is the player's: taps play, the countdown runs, hints spin, and a
// decided round makes way for a new board. Saves go to a scratch directory, never to the
// player's. Null, after a log line, for a mode the table of modes does not have.
engine::Scene* build_board_view_scene(int mode);

// Seconds from the scene's start to the view's own link: the symbols have landed by then.
double board_view_demo_time();

}  // namespace app
