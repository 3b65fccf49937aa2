#pragma once
// Read-only view of the model's two maps for the board searches: cell tests by row and
// column, after one check that the matrices really have row_count x column_count cells.

#include <cstdint>

#include "model/cell_point.h"
#include "model/morvek_manager.h"

class BoardCells {
public:
    explicit BoardCells(const MorvekManager& model);

    // False when the counts are negative or larger than the matrices: nothing then links.
    bool valid() const { return valid_; }
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    int32_t cell_count() const { return rows_ * columns_; }
    int32_t index(int32_t row, int32_t column) const { return row * columns_ + column; }

    bool on_board(int32_t row, int32_t column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    bool on_board(CellPoint p) const { return on_board(p.row, p.column); }
    bool playable(int32_t row, int32_t column) const { return map_at(row, column) == 1; }
    int32_t symbol(int32_t row, int32_t column) const { return symbol_at(row, column); }
    // Playable and holding no symbol.
    bool empty(int32_t row, int32_t column) const {
        return map_at(row, column) == 1 && symbol_at(row, column) < 0;
    }
    // The two map rows of one board row, for whole-row copies.
    const int32_t* map_row(int32_t row) const { return (*map_)[static_cast<size_t>(row)].data(); }
    const int32_t* symbol_row(int32_t row) const {
        return (*symbols_)[static_cast<size_t>(row)].data();
    }
    // Some cell beside it is empty.
    bool has_empty_neighbour(int32_t row, int32_t column) const;

private:
    int32_t map_at(int32_t row, int32_t column) const {
        return (*map_)[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    int32_t symbol_at(int32_t row, int32_t column) const {
        return (*symbols_)[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }

    const IntMatrix* map_;
    const IntMatrix* symbols_;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    bool valid_ = false;
};
