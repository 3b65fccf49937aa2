#pragma once
// Helpers shared by the model tests.

#include <string>
#include <vector>

#include "model/morvek_manager.h"

// The metrics that of_init_app_data takes from the director for a visible area.
inline void set_screen(MorvekManager& m, float width, float height) {
    m.visible_size = {width, height};
    m.scale_x = width / MorvekManager::kDesignWidth;
    m.scale_y = height / MorvekManager::kDesignHeight;
    m.scale_ui = m.scale_x;
}

// A model with an all-playable, all-empty board, ready for generation.
inline void set_empty_board(MorvekManager& m, int64_t rows, int64_t columns, int64_t kinds = 20) {
    m.row_count = rows;
    m.column_count = columns;
    m.symbol_kind_count = kinds;
    m.symbol_images.clear();
    for (int i = 0; i < MorvekManager::kSymbolImages; ++i) {
        m.symbol_images.push_back("f" + std::to_string(i) + ".png");
    }
    m.screen_map =
        PF::create_matrix(static_cast<uint64_t>(rows), static_cast<uint64_t>(columns), 1);
    m.screen_symbol =
        PF::create_matrix(static_cast<uint64_t>(rows), static_cast<uint64_t>(columns), -1);
}

inline std::string board_text(const IntMatrix& symbols) {
    std::string text;
    for (const auto& row : symbols) {
        text += "{";
        for (size_t c = 0; c < row.size(); ++c) text += (c ? ", " : "") + std::to_string(row[c]);
        text += "},\n";
    }
    return text;
}
