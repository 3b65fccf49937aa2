#pragma once
// The board panel's cells: its reads of the model's board, which stay inside it (the panel
// never trusts row_count and column_count to match the stored matrices), its sprites and
// their places. The searches' own view of the board is the model's BoardCells.

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/panel_game.h"
#include "model/cell_point.h"
#include "model/morvek_manager.h"

namespace panel_cells {

inline bool on_board(int64_t row, int64_t column) {
    return row >= 0 && column >= 0 && row < g->row_count && column < g->column_count &&
           static_cast<std::size_t>(row) < g->screen_map.size() &&
           static_cast<std::size_t>(column) < g->screen_map[static_cast<std::size_t>(row)].size() &&
           static_cast<std::size_t>(row) < g->screen_symbol.size() &&
           static_cast<std::size_t>(column) <
               g->screen_symbol[static_cast<std::size_t>(row)].size();
}

// 0 off the board.
inline int32_t map_at(int64_t row, int64_t column) {
    if (!on_board(row, column)) return 0;
    return g->screen_map[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// -1 off the board.
inline int32_t symbol_at(int64_t row, int64_t column) {
    if (!on_board(row, column)) return -1;
    return g->screen_symbol[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

inline bool occupied(int64_t row, int64_t column) {
    return map_at(row, column) != 0;
}

inline bool on_board(CellPoint p) {
    return on_board(p.row, p.column);
}

}  // namespace panel_cells

namespace panel_cells {

// Tags of the actions that move a symbol in place (fall, bounce, selection jump) and turn it
// (hint spin): a new one replaces the running one, so a symbol always comes to rest upright on
// its cell.
inline constexpr int kPlaceTag = 0x4d01;
inline constexpr int kSpinTag = 0x4d02;

}  // namespace panel_cells

namespace panel_cells {

// "f07.png" for symbol 7, "f10.png" for 10.
inline std::string symbol_frame_name(int64_t symbol) {
    return std::string("f") + (symbol <= 9 ? "0" : "") + std::to_string(symbol) + ".png";
}

// The panel's sprite at p; null off the table.
inline SpriteMorvek* sprite_at(const PanelGame& panel, CellPoint p) {
    if (p.row < 0 || p.column < 0) return nullptr;
    const auto r = static_cast<std::size_t>(p.row);
    const auto c = static_cast<std::size_t>(p.column);
    if (r >= panel.sprites.size() || c >= panel.sprites[r].size()) return nullptr;
    return panel.sprites[r][c];
}

// Centre of a cell in the containers' space.
inline engine::Vec2 centre_of(const PanelGame& panel, CellPoint p) {
    return {(static_cast<float>(p.column) + 0.5f) * panel.cell_width,
            (static_cast<float>(p.row) + 0.5f) * panel.cell_height};
}

}  // namespace panel_cells
