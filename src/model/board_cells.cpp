/*
 * Checks the model's counts against both maps once, so that the cell reads can go without bounds
 * checks. If a check fails, the counts stay 0 and no position is on the board.
 */
#include "model/board_cells.h"

namespace {

bool covers(const IntMatrix& matrix, int64_t rows, int64_t columns) {
    if (matrix.size() < static_cast<size_t>(rows)) return false;
    for (int64_t r = 0; r < rows; ++r) {
        if (matrix[static_cast<size_t>(r)].size() < static_cast<size_t>(columns)) return false;
    }
    return true;
}

}  // namespace

BoardCells::BoardCells(const MorvekManager& model)
    : map_(&model.screen_map), symbols_(&model.screen_symbol) {
    const int64_t rows = model.row_count;
    const int64_t columns = model.column_count;
    // The cell count must fit the searches' 32-bit indices; real boards are far smaller.
    constexpr int64_t kLimit = 1 << 15;
    // At the limit, 32768 * 32768 = 1073741824 still fits int32_t. Negative counts must be
    // rejected before covers casts them to size_t.
    if (rows < 0 || columns < 0 || rows > kLimit || columns > kLimit) return;
    if (!covers(model.screen_map, rows, columns) || !covers(model.screen_symbol, rows, columns)) {
        return;
    }
    rows_ = static_cast<int32_t>(rows);
    columns_ = static_cast<int32_t>(columns);
    valid_ = true;
}

bool BoardCells::has_empty_neighbour(int32_t row, int32_t column) const {
    // Each bound is tested before empty, which reads the maps unchecked.
    return (row + 1 < rows_ && empty(row + 1, column)) || (row > 0 && empty(row - 1, column)) ||
           (column + 1 < columns_ && empty(row, column + 1)) ||
           (column > 0 && empty(row, column - 1));
}
