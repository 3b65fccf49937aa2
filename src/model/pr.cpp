/*
 * Collects the connected cells that share the start cell's value, using an explicit stack instead
 * of recursion, so a large region cannot exhaust the call stack. The grid is first reduced to open
 * and wall marks in the work matrix; the fill then reads and updates only those marks.
 */
#include "model/pr.h"

namespace {

// These values stay in the caller's work matrix after the return, so changing one changes what
// callers read there.
constexpr int32_t kOpen = 0;
constexpr int32_t kReached = 2;
constexpr int32_t kWall = 3;

struct Cell {
    int64_t row;
    int64_t column;
};

bool holds(const IntMatrix& grid, int64_t row, int64_t column) {
    // The row must be checked before grid[row] is touched; each row's own length then bounds the
    // column.
    return row >= 0 && column >= 0 && static_cast<size_t>(row) < grid.size() &&
           static_cast<size_t>(column) < grid[static_cast<size_t>(row)].size();
}

// Cells the grid does not hold count as walls, so a ragged grid cannot be overrun.
void mark_work(const IntMatrix& grid, int32_t value, IntMatrix& work, int64_t rows,
               int64_t columns) {
    work.assign(static_cast<size_t>(rows), std::vector<int32_t>(static_cast<size_t>(columns)));
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < columns; ++c) {
            const bool same =
                holds(grid, r, c) && grid[static_cast<size_t>(r)][static_cast<size_t>(c)] == value;
            work[static_cast<size_t>(r)][static_cast<size_t>(c)] = same ? kOpen : kWall;
        }
    }
}

int32_t& at(IntMatrix& work, Cell cell) {
    return work[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
}

}  // namespace

int64_t PR::of_find_area(const IntMatrix& grid, int64_t row, int64_t column, IntMatrix& work,
                         int64_t rows, int64_t columns, std::vector<FPoint>& out) {
    if (row < 0 || column < 0 || row >= rows || column >= columns) return 0;
    if (!holds(grid, row, column)) return 0;
    mark_work(grid, grid[static_cast<size_t>(row)][static_cast<size_t>(column)], work, rows,
              columns);
    out.clear();
    std::vector<Cell> stack{{row, column}};
    int64_t count = 0;
    auto push_open = [&](Cell cell) {
        if (at(work, cell) == kOpen) stack.push_back(cell);
    };
    while (!stack.empty()) {
        const Cell cell = stack.back();
        stack.pop_back();
        // A cell can be stacked twice before it is reached. In a 2 x 2 grid of equal values, (0,
        // 0) stacks (1, 0), and so does (1, 1) later; the second copy popped is dropped here,
        // keeping the count at 4.
        if (at(work, cell) != kOpen) continue;
        out.push_back({static_cast<float>(cell.row), static_cast<float>(cell.column)});
        at(work, cell) = kReached;
        // This push order makes the right neighbour the next explored.
        if (cell.row > 0) push_open({cell.row - 1, cell.column});
        if (cell.row < rows - 1) push_open({cell.row + 1, cell.column});
        if (cell.column > 0) push_open({cell.row, cell.column - 1});
        ++count;
        if (cell.column < columns - 1) push_open({cell.row, cell.column + 1});
    }
    return count;
}
