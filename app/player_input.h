#pragma once
// What a player's hand does, sent to the director as a backend would send it: taps on points,
// on named nodes and on board cells, keys, and trips to the background. Shared by the --play
// steps and the autoplay.

#include <string_view>

#include "engine/core/input_event.h"
#include "engine/core/geometry.h"
#include "model/cell_point.h"

class LayerGame;
class PanelGame;

namespace engine {
class Node;
}

namespace app {

void send_input(engine::InputEvent::Type type, engine::Vec2 at = {}, engine::KeyEvent key = {});
void tap_at(engine::Vec2 at);
void press_key(engine::KeyEvent key);

// The named node of the running scene when it is shown (a player could see and tap it).
engine::Node* shown_node(std::string_view name);
engine::Vec2 node_centre(const engine::Node& node);
// False when no such node is shown.
bool tap_node(std::string_view name);

// The running scene's game layer; null on the menu.
LayerGame* running_game();
// The middle of a board cell in world points (cells outside the board too).
engine::Vec2 cell_centre(const PanelGame& panel, CellPoint cell);
// False when no board is on screen.
bool tap_cell(CellPoint cell);

}  // namespace app
