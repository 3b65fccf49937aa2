#pragma once
// Drives the real scenes the way a player would, on whatever backend is installed: preload as
// the menu does, choose a mode, push a game scene, tap buttons and cells, let time pass.
// Shared by the flow tests (headless) and the screenshot tool (SDL, offscreen).

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board_cursor.h"
#include "board/panel_game.h"
#include "engine/draw/sprite.h"
#include "engine/core/input_event.h"
#include "engine/core/key_codes.h"
#include "engine/core/backend.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/audio_engine.h"
#include "engine/core/file_utils.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "text/pf.h"
#include "ui/pui.h"

namespace flow {

inline engine::Director& director() {
    return engine::Director::instance();
}

// Sounds and atlases of "config/apple_preload", loaded the way the menu's loading does.
inline void preload_resources() {
    PUI::of_add_cache("tex/particle_tex");
    const std::string list = engine::FileUtils::instance().read_text("config/apple_preload");
    for (const std::string& line : PF::spilt(PF::key_format(list, "sound"), "\n")) {
        if (line.empty()) continue;
        std::string name = "music/" + line + ".ogg";
        PF::trans_music_name(name);
        if (engine::Backend* backend = director().backend()) backend->audio().preload_effect(name);
    }
    for (const std::string& line : PF::spilt(PF::key_format(list, "picture"), "\n")) {
        if (!line.empty()) PUI::of_add_cache(line);
    }
}

// The model set up as the menu leaves it after choosing a mode.
inline void choose_mode(const std::string& mode) {
    g->dialog_count = 0;
    g->pause_dialog_count = 0;
    g->of_init_app_data();
    g->of_init_model(mode);
}

// Whole frames of the director's interval, then one frame with the remainder.
inline void step(double seconds) {
    const double frame = director().frame_interval();
    const auto whole = static_cast<long>((seconds + 1e-9) / frame);
    for (long i = 0; i < whole; ++i) director().step(frame);
    const double rest = seconds - static_cast<double>(whole) * frame;
    if (rest > 1e-9) director().step(rest);
}

inline void step_frame() {
    director().step(director().frame_interval());
}

inline engine::Node* find(std::string_view name) {
    return PUI::of_find_by_name(director().running_scene(), name);
}

// The running game layer, or null when the running scene is not a game scene.
inline LayerGame* game() {
    return dynamic_cast<LayerGame*>(find("layer_game_current"));
}

// Runs a bare bottom scene (the menu's place) and pushes a game scene for the model's level.
inline LayerGame* push_game() {
    if (!director().running_scene()) {
        director().run_with_scene(engine::Scene::create());
        step_frame();
    }
    director().push_scene(LayerGame::createScene());
    step_frame();
    return game();
}

inline void send(engine::InputEvent::Type type, engine::Vec2 point) {
    engine::InputEvent e;
    e.type = type;
    e.location = point;
    director().dispatch(e);
}

inline void tap_at(engine::Vec2 point) {
    send(engine::InputEvent::Type::touch_began, point);
    send(engine::InputEvent::Type::touch_ended, point);
}

inline void key(engine::KeyCode code, bool shift = false) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::key_pressed;
    e.key = {code, shift};
    director().dispatch(e);
    e.type = engine::InputEvent::Type::key_released;
    director().dispatch(e);
}

inline engine::Vec2 world_centre(const engine::Node* node) {
    const engine::Size size = node->content_size();
    return node->convert_to_world_space({size.width / 2, size.height / 2});
}

// False when the button is missing or hidden (a player could not tap it).
inline bool tap_button(std::string_view name) {
    engine::Node* button = find(name);
    if (!button || !button->is_visible_in_tree()) return false;
    tap_at(world_centre(button));
    return true;
}

inline engine::Vec2 cell_centre(const PanelGame& panel, CellPoint cell) {
    const engine::Vec2 local{(static_cast<float>(cell.column) + 0.5f) * panel.cell_width,
                             (static_cast<float>(cell.row) + 0.5f) * panel.cell_height};
    return panel.batch_symbol->convert_to_world_space(local);
}

inline bool tap_cell(CellPoint cell) {
    LayerGame* layer = game();
    if (!layer || !layer->board_panel || !layer->board_panel->batch_symbol) return false;
    tap_at(cell_centre(*layer->board_panel, cell));
    return true;
}

// Links the pair the hint search proposes; false when no move is left.
inline bool link_pair() {
    const std::vector<CellPoint> pair = g->of_find_next();
    if (pair.size() < 2) return false;
    return tap_cell(pair[0]) && tap_cell(pair[1]);
}

// Links pairs (a frame apart) until the board is empty; false when it got stuck.
inline bool play_level() {
    while (!g->is_passed()) {
        if (!link_pair()) return false;
        step_frame();
    }
    return true;
}

// A pair the model's own link check joins, found by scanning the board; empty when none is.
inline std::vector<CellPoint> linkable_pair() {
    const auto rows = static_cast<int32_t>(g->screen_symbol.size());
    std::vector<CellPoint> filled;
    for (int32_t r = 0; r < rows; ++r) {
        const auto columns = static_cast<int32_t>(g->screen_symbol[static_cast<std::size_t>(r)].size());
        for (int32_t c = 0; c < columns; ++c) {
            if (g->of_can_select({r, c})) filled.push_back({r, c});
        }
    }
    const auto symbol = [](CellPoint p) {
        return g->screen_symbol[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.column)];
    };
    for (std::size_t i = 0; i < filled.size(); ++i) {
        for (std::size_t j = i + 1; j < filled.size(); ++j) {
            if (symbol(filled[i]) != symbol(filled[j])) continue;
            if (!g->of_find_path(filled[i], filled[j]).empty()) return {filled[i], filled[j]};
        }
    }
    return {};
}

// The running game's board cursor; null outside a game scene.
inline BoardCursor* board_cursor() {
    LayerGame* layer = game();
    return layer && layer->board_panel ? &layer->board_panel->cursor() : nullptr;
}

// Walks the board cursor to the cell an arrow key at a time (the first key only shows it);
// false when it does not get there.
inline bool key_to_cell(CellPoint cell) {
    BoardCursor* cursor = board_cursor();
    if (!cursor) return false;
    if (!cursor->is_shown()) key(engine::KeyCode::down);
    for (int guard = 0; guard < 1000 && cursor->cell() != cell; ++guard) {
        const CellPoint at = cursor->cell();
        key(at.row < cell.row         ? engine::KeyCode::up
            : at.row > cell.row       ? engine::KeyCode::down
            : at.column < cell.column ? engine::KeyCode::right
                                      : engine::KeyCode::left);
    }
    return cursor->is_shown() && cursor->cell() == cell;
}

// Links a pair with the keyboard alone: to one end, Enter, to the other, Enter.
inline bool key_link_pair() {
    const std::vector<CellPoint> pair = linkable_pair();
    if (pair.size() < 2 || !key_to_cell(pair[0])) return false;
    key(engine::KeyCode::enter);
    if (!key_to_cell(pair[1])) return false;
    key(engine::KeyCode::enter);
    return true;
}

// Fills the whole board so that no two equal symbols touch: with no empty cell to pass
// through, no pair links.
inline void fill_without_moves() {
    for (std::size_t r = 0; r < g->screen_symbol.size(); ++r) {
        for (std::size_t c = 0; c < g->screen_symbol[r].size(); ++c) {
            g->screen_symbol[r][c] = static_cast<int32_t>((r + 2 * c) % 5);
        }
    }
}

// From a fresh game scene to play: the offer opens 0.5 s after creation, its play button
// starts the ready-go cue, and play begins 0.5 s later.
inline bool start_round() {
    step(0.5);
    if (!tap_button("button_play")) return false;
    step(0.5);
    LayerGame* layer = game();
    return layer && layer->is_playing();
}

// Lets the running round's clock run out at its next tick (at most 2.0 s away); false when
// no tick counted it down.
inline bool run_out_of_time() {
    g->time_left = 1;
    for (int frame = 0; frame < 150 && g->time_left > 0; ++frame) step_frame();
    return g->time_left == 0;
}

}  // namespace flow
