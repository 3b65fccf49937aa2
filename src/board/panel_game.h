#pragma once
// PanelGame: draws the board of one round under the layout's "panel_symbol" node, asks the
// model to link the cells tapped and animates its answer, and ends rounds from the board's side. A plain object owned by the game layer;
// every node it makes belongs to the scene graph.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_cursor.h"
#include "engine/core/geometry.h"
#include "engine/scene/retained.h"
#include "model/cell_point.h"

class BoardOwner;
class SpriteMorvek;
struct LinkResult;

namespace engine {
class Node;
class Sprite;
class ParticleBatchNode;
struct Touch;
}  // namespace engine

class PanelGame {
public:
    explicit PanelGame(BoardOwner* owner);
    ~PanelGame();
    PanelGame(const PanelGame&) = delete;
    PanelGame& operator=(const PanelGame&) = delete;

    // Play by touch (only while the round runs): the touched cell is selected.
    void do_touch(const engine::Touch& touch);
    // The board cell under a point in world space; none off the board or before it is laid.
    std::optional<CellPoint> cell_at(engine::Vec2 point) const;
    // What a tap on the cell does: select it, or link it with the selected one as the model
    // answers and play the answer. Keyboard and scripted play call it too.
    void select_cell(CellPoint cell);
    // The keyboard's cell: its keys move it and tap with it.
    BoardCursor& cursor() { return cursor_; }
    const BoardCursor& cursor() const { return cursor_; }
    // Once-a-second hint and no-move check; time-out handling.
    void do_help_next_points();
    void do_finish_time();
    // Points flying to the score label; position in batch_symbol space, ignored when big.
    // at_best: the score stood at the best score once they were added.
    void of_play_score_adding(int64_t points, engine::Vec2 position, bool big, bool at_best);

    // Construction steps.
    void of_init_back();
    engine::Sprite* of_init_back_create_batch_new(const std::string& atlas, int z_order, bool flag);
    void of_init_map();
    void of_create_map_cell(int row, int column, float x, float y);
    void of_create_map_outer(int row, int column, float x, float y);
    void of_create_map_bar(int row, int column, float x, float y);
    void of_create_map_inner(int row, int column, float x, float y);
    void of_init_symbol_create_sp_matrix(std::vector<std::vector<SpriteMorvek*>>& matrix);
    void of_init_symbol_single(int row, int column);

    // Play.
    void of_show_current(bool on, CellPoint cell);
    void of_play_path(const std::vector<CellPoint>& path, int symbol);
    // The sprite of a cell the model cleared goes, and its points fly.
    void of_clear_symbol(CellPoint cell, int64_t points, bool at_best);
    void of_music_init();
    void of_music_step();

    // Empty while every filled cell of the model has its sprite on the board showing its
    // symbol and no empty cell has one; else what is wrong, for the invariant checkers.
    std::string sprite_table_fault() const;

    int32_t idle_ticks = 0;
    uint64_t sound_step = 0;
    std::vector<std::string> sounds;
    CellPoint current{-1, -1};
    BoardOwner* owner = nullptr;
    engine::Node* node_game = nullptr;
    engine::Node* node_symbol = nullptr;
    engine::Vec2 origin{0.0f, 0.0f};
    float cell_height = 0.0f;
    float cell_width = 0.0f;
    float scale_symbol_x = 0.0f;
    float scale_symbol_y = 0.0f;
    float scale_map_x = 0.0f;
    float scale_map_y = 0.0f;
    float map_cell_width = 0.0f;
    float map_cell_height = 0.0f;
    engine::Sprite* batch_map = nullptr;
    engine::Sprite* batch_effect = nullptr;
    engine::Sprite* batch_symbol = nullptr;
    engine::Sprite* batch_effect_top = nullptr;
    engine::ParticleBatchNode* batch_particle = nullptr;
    std::vector<std::vector<SpriteMorvek*>> sprites;

private:
    void move_selection(CellPoint cell);
    void play_link(CellPoint a, CellPoint b, const LinkResult& link);

    // The batches (and so every symbol sprite) live as long as the panel, whether or not the
    // layout had a "panel_symbol" to hang them on: a damaged layout must not free them.
    std::vector<engine::Retained<engine::Node>> kept_;
    BoardCursor cursor_{*this};
};
