#include "player_input.h"

#include "board/panel_game.h"
#include "engine/draw/sprite.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "scenes/layer_game.h"
#include "ui/pui.h"

namespace app {

void send_input(engine::InputEvent::Type type, engine::Vec2 at, engine::KeyEvent key) {
    engine::InputEvent e;
    e.type = type;
    e.location = at;
    e.key = key;
    engine::Director::instance().dispatch(e);
}

void tap_at(engine::Vec2 at) {
    send_input(engine::InputEvent::Type::touch_began, at);
    send_input(engine::InputEvent::Type::touch_ended, at);
}

void press_key(engine::KeyEvent key) {
    send_input(engine::InputEvent::Type::key_pressed, {}, key);
    send_input(engine::InputEvent::Type::key_released, {}, key);
}

engine::Node* shown_node(std::string_view name) {
    engine::Node* node = PUI::of_find_by_name(engine::Director::instance().running_scene(), name);
    // A node that exists but is hidden counts as absent, so callers need one null test.
    return node && node->is_visible_in_tree() ? node : nullptr;
}

engine::Vec2 node_centre(const engine::Node& node) {
    const engine::Size size = node.content_size();
    return node.convert_to_world_space({size.width / 2, size.height / 2});
}

bool tap_node(std::string_view name) {
    engine::Node* node = shown_node(name);
    if (!node) return false;
    tap_at(node_centre(*node));
    return true;
}

LayerGame* running_game() {
    return dynamic_cast<LayerGame*>(
        PUI::of_find_by_name(engine::Director::instance().running_scene(), "layer_game_current"));
}

engine::Vec2 cell_centre(const PanelGame& panel, CellPoint cell) {
    // Half a cell is added to reach the middle: with cells 80 wide, column 2 gives x = 2.5 * 80 =
    // 200 in the symbol batch's own space.
    const engine::Vec2 local{(static_cast<float>(cell.column) + 0.5f) * panel.cell_width,
                             (static_cast<float>(cell.row) + 0.5f) * panel.cell_height};
    return panel.batch_symbol->convert_to_world_space(local);
}

bool tap_cell(CellPoint cell) {
    LayerGame* game = running_game();
    if (!game || !game->board_panel || !game->board_panel->batch_symbol) return false;
    tap_at(cell_centre(*game->board_panel, cell));
    return true;
}

}  // namespace app
