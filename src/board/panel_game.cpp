// PanelGame construction: containers, map pieces and the symbols' fall into place.
#include "board/panel_game.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "board/panel_cells.h"
#include "board/board_owner.h"
#include "board/sprite_morvek.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/effects/particle_batch_node.h"
#include "model/morvek_manager.h"
#include "ui/pui.h"

using panel_cells::occupied;
using panel_cells::symbol_frame_name;

// Builds the playing board from the global model g. The order matters: of_init_back finds the
// containers, creates the batches and works out the cell size that later steps place and scale by.
// of_init_map then lays tiles and borders into the map batch. The sprite table is sized before the
// symbols are made, because of_init_symbol_single skips a cell that has no slot in it.
// sprite_table_fault later compares that table with the model.
PanelGame::PanelGame(BoardOwner* owner_layer) {
    sounds.clear();
    current = {-1, -1};
    sprites.clear();
    origin = {0, 0};
    of_music_init();
    owner = owner_layer;
    idle_ticks = 0;
    of_init_back();
    of_init_map();
    of_init_symbol_create_sp_matrix(sprites);
    for (int64_t r = 0; r < g->row_count; ++r) {
        for (int64_t c = 0; c < g->column_count; ++c) {
            of_init_symbol_single(static_cast<int>(r), static_cast<int>(c));
        }
    }
}

PanelGame::~PanelGame() = default;

void PanelGame::of_init_back() {
    engine::Node* root = owner ? owner->owner_node() : nullptr;
    node_game = PUI::of_find_by_name(root, "panel_game");
    node_symbol = PUI::of_find_by_name(root, "panel_symbol");
    const engine::Size panel = node_symbol ? node_symbol->content_size() : engine::Size{};
    // A board without columns has no cell size; every touch then misses it.
    const float columns = static_cast<float>(g->column_count);
    const float rows = static_cast<float>(g->row_count > 0 ? g->row_count : 0);
    cell_height = g->column_count > 0 ? panel.width / columns : 0.0f;
    // A board saved on a taller screen keeps its cells and is drawn smaller, centred across
    // the panel, so that it fits between the bands of this one.
    const float free_height = g->board_free_height();
    if (rows > 0 && free_height > 0 && free_height / rows < cell_height) {
        cell_height = free_height / rows;
    }
    cell_width = cell_height;
    origin = {(panel.width - cell_width * columns) / 2, 0};
    if (!(origin.x > 0)) origin.x = 0;
    scale_symbol_x = cell_height * 0.0078125f;
    scale_symbol_y = scale_symbol_x;

    const float spare = panel.height - cell_height * rows;
    if (node_game) node_game->set_position_y(-spare);
    if (node_symbol) node_symbol->set_position_y(node_symbol->position().y + spare);

    batch_map = of_init_back_create_batch_new("tex/map_tex.png", 1, true);
    batch_effect = of_init_back_create_batch_new("tex/effect_tex.png", 4, true);
    batch_symbol = of_init_back_create_batch_new("tex/symbol_tex.png", 6, true);
    batch_effect_top = of_init_back_create_batch_new("tex/effect_tex.png", 7, true);
    batch_particle = engine::ParticleBatchNode::create("tex/particle_tex.png", 500);
    batch_particle->set_position(origin);
    batch_particle->set_snap_to_pixel(true);
    kept_.emplace_back(batch_particle);
    if (node_symbol) node_symbol->add_child(batch_particle, 8);
}

engine::Sprite* PanelGame::of_init_back_create_batch_new(const std::string&, int z_order, bool) {
    engine::Sprite* batch = engine::Sprite::create_with_frame_name("batch_back_128.png");
    batch->set_position(origin);
    batch->set_anchor_point({0, 0});
    // The board's outer edges on whole pixels: at some scales they fall on pixel centres, and
    // the rim's light line would spread over two pixels at half strength.
    batch->set_snap_to_pixel(true);
    kept_.emplace_back(batch);
    if (node_symbol) node_symbol->add_child(batch, z_order);
    return batch;
}

void PanelGame::of_init_map() {
    scale_map_x = cell_height * 0.0078125f;
    scale_map_y = cell_width * 0.0078125f;
    map_cell_width = cell_height;
    map_cell_height = cell_width;

    // No text dump of the layout is written: nothing reads it.
    const engine::SpriteFrame* tile = engine::SpriteFrameCache::instance().find("map_cell_1.png");
    if (tile && tile->texture) tile->texture->set_alias_parameters();

    for (int64_t r = 0; r < g->row_count; ++r) {
        for (int64_t c = 0; c < g->column_count; ++c) {
            const auto x = static_cast<float>((static_cast<double>(c) + 0.5) * map_cell_width);
            const auto y = static_cast<float>((static_cast<double>(r) + 0.5) * map_cell_height);
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            if (panel_cells::map_at(r, c) >= 1) {
                of_create_map_cell(row, column, x, y);
                of_create_map_outer(row, column, x, y);
                of_create_map_bar(row, column, x, y);
            } else {
                of_create_map_inner(row, column, x, y);
            }
        }
    }
}

namespace {

// The anchor picks the point of the picture that lands on x, y. With {1, 0} its lower right corner
// sits there, so the piece extends up and to the left.
void add_map_piece(PanelGame& panel, const char* frame, engine::Vec2 anchor, float x, float y) {
    engine::Sprite* piece = engine::Sprite::create_with_frame_name(frame);
    piece->set_scale(panel.scale_map_x, panel.scale_map_y);
    panel.batch_map->add_child(piece, 1);
    piece->set_anchor_point(anchor);
    piece->set_position(x, y);
}

}  // namespace

// The parity of row + column gives a checkerboard: cell 0,0 takes map_cell_2 and cell 0,1 takes
// map_cell_1.
void PanelGame::of_create_map_cell(int row, int column, float x, float y) {
    add_map_piece(*this, (row + column) % 2 == 0 ? "map_cell_2.png" : "map_cell_1.png",
                  {0.5f, 0.5f}, x, y);
}

// Rows count upwards, so n is r + 1. A corner is drawn only where both sides and the diagonal
// between them are empty; a lone cell gets all four. Cells off the board read as empty, so the
// board's edge needs no case of its own.
void PanelGame::of_create_map_outer(int r, int c, float x, float y) {
    const bool n = occupied(r + 1, c), s = occupied(r - 1, c);
    const bool w = occupied(r, c - 1), e = occupied(r, c + 1);
    if (!w && !n && !occupied(r + 1, c - 1))
        add_map_piece(*this, "map_bar_outer_0.png", {1, 0}, x, y);
    if (!w && !s && !occupied(r - 1, c - 1))
        add_map_piece(*this, "map_bar_outer_3.png", {1, 1}, x, y);
    if (!e && !s && !occupied(r - 1, c + 1))
        add_map_piece(*this, "map_bar_outer_2.png", {0, 1}, x, y);
    if (!e && !n && !occupied(r + 1, c + 1))
        add_map_piece(*this, "map_bar_outer_1.png", {0, 0}, x, y);
}

// Runs for empty cells and rounds each corner where two touching sides are occupied. A one-cell
// hole gets all four, while an empty cell with a single occupied neighbour gets none.
void PanelGame::of_create_map_inner(int r, int c, float x, float y) {
    const bool n = occupied(r + 1, c), s = occupied(r - 1, c);
    const bool w = occupied(r, c - 1), e = occupied(r, c + 1);
    if (w && n) add_map_piece(*this, "map_bar_inner_0.png", {1, 0}, x, y);
    if (w && s) add_map_piece(*this, "map_bar_inner_3.png", {1, 1}, x, y);
    if (e && s) add_map_piece(*this, "map_bar_inner_2.png", {0, 1}, x, y);
    if (e && n) add_map_piece(*this, "map_bar_inner_1.png", {0, 0}, x, y);
}

// Draws the straight border in pieces that start at the midpoint of a side and run towards an
// occupied neighbour, provided the two cells across that side are empty. For two lone cells side
// by side, the left one draws its top and bottom pieces to the right and the right one draws its
// own to the left, so the pieces meet between them.
void PanelGame::of_create_map_bar(int r, int c, float x, float y) {
    const bool n = occupied(r + 1, c), s = occupied(r - 1, c);
    const bool w = occupied(r, c - 1), e = occupied(r, c + 1);
    const bool nw = occupied(r + 1, c - 1), ne = occupied(r + 1, c + 1);
    const bool sw = occupied(r - 1, c - 1), se = occupied(r - 1, c + 1);
    const float hw = map_cell_width / 2, hh = map_cell_height / 2;
    if (n && !w && !nw) add_map_piece(*this, "map_bar_line_0.png", {1, 0}, x - hw, y);
    if (s && !w && !sw) add_map_piece(*this, "map_bar_line_0.png", {1, 1}, x - hw, y);
    if (w && !s && !sw) add_map_piece(*this, "map_bar_line_3.png", {1, 1}, x, y - hh);
    if (e && !s && !se) add_map_piece(*this, "map_bar_line_3.png", {0, 1}, x, y - hh);
    if (s && !e && !se) add_map_piece(*this, "map_bar_line_2.png", {0, 1}, x + hw, y);
    if (n && !e && !ne) add_map_piece(*this, "map_bar_line_2.png", {0, 0}, x + hw, y);
    if (e && !n && !ne) add_map_piece(*this, "map_bar_line_1.png", {0, 0}, x, y + hh);
    if (w && !n && !nw) add_map_piece(*this, "map_bar_line_1.png", {1, 0}, x, y + hh);
}

// Negative counts are taken as 0, since a cast to size_t would make them huge. Every slot starts
// null, which stands for a cell without a symbol.
void PanelGame::of_init_symbol_create_sp_matrix(std::vector<std::vector<SpriteMorvek*>>& matrix) {
    matrix.clear();
    const auto rows = static_cast<std::size_t>(g->row_count > 0 ? g->row_count : 0);
    const auto columns = static_cast<std::size_t>(g->column_count > 0 ? g->column_count : 0);
    matrix.assign(rows, std::vector<SpriteMorvek*>(columns, nullptr));
}

void PanelGame::of_init_symbol_single(int row, int column) {
    if (panel_cells::map_at(row, column) != 1) return;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (r >= sprites.size() || c >= sprites[r].size()) return;
    const engine::Vec2 target{(static_cast<float>(column) + 0.5f) * cell_width,
                              (static_cast<float>(row) + 0.5f) * cell_height};
    const int32_t symbol = panel_cells::symbol_at(row, column);
    if (symbol < 0) return;

    const std::string name = symbol_frame_name(symbol);
    SpriteMorvek* sprite = SpriteMorvek::createWithSpriteFrameName(name, this);
    sprite->frame_name = name;
    sprite->symbol = symbol;
    // Higher and further right symbols start higher: they fall at 1000 units a second.
    const float drop =
        1000.0f + 50.0f * static_cast<float>(row) + 50.0f * static_cast<float>(column);
    const engine::Vec2 start{target.x, target.y + drop};
    sprite->set_position(start);
    sprite->set_scale(scale_symbol_x, scale_symbol_y);
    batch_symbol->add_child(sprite, 1);

    sprite->frame =
        PUI::of_create_sprite_by_position_frame(batch_symbol, target.x, target.y, "frame0.png", 0);
    if (sprite->frame) sprite->frame->set_scale(scale_symbol_x, scale_symbol_y);
    sprites[r][c] = sprite;

    auto fall = engine::Sequence::create(
        {engine::Delay::create(1.0),
         engine::MoveTo::create(static_cast<double>(drop) / 1000.0, target),
         engine::JumpBy::create(0.3, {0, 0}, cell_width * 0.3f, 1)});
    fall->set_tag(panel_cells::kPlaceTag);
    sprite->run_action(fall);
}

// Returns the first mismatch between the sprite table and the model as text, or an empty string if
// they agree. It indexes the model's matrices directly, so both must hold at least row_count by
// column_count cells.
std::string PanelGame::sprite_table_fault() const {
    const auto rows = static_cast<std::size_t>(std::max<int64_t>(g->row_count, 0));
    const auto columns = static_cast<std::size_t>(std::max<int64_t>(g->column_count, 0));
    if (sprites.size() != rows) return "sprite table has the wrong row count";
    for (std::size_t r = 0; r < rows; ++r) {
        if (sprites[r].size() != columns) return "sprite table has the wrong column count";
        for (std::size_t c = 0; c < columns; ++c) {
            const int32_t symbol = g->screen_symbol[r][c];
            const bool filled = g->screen_map[r][c] == 1 && symbol >= 0;
            const SpriteMorvek* sprite = sprites[r][c];
            const std::string at = " at " + std::to_string(r) + "," + std::to_string(c);
            if (filled && !sprite) return "filled cell without a sprite" + at;
            if (!filled && sprite) return "sprite on an empty cell" + at;
            if (sprite && sprite->symbol != symbol) return "sprite shows another symbol" + at;
            // A table entry must still hang in the node tree; one without a parent would be
            // tracked but not drawn.
            if (sprite && !sprite->parent()) return "sprite off the board" + at;
        }
    }
    return {};
}
