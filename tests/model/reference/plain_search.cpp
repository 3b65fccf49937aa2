/*
 * Works out paths and hints in the most direct way, as a yardstick for the model's own searches.
 * find_next asks find_next_near about each cell in row order and then tries find_path on the
 * remaining pairs; find_path hands a grid to AStar. The model is only read. Its matrices must hold
 * row_count by column_count cells, because they are indexed without a size check.
 */
#include "plain_search.h"

#include "model/astar.h"

namespace plain {

std::vector<CellPoint> find_path(const MorvekManager& model, CellPoint a, CellPoint b) {
    const int64_t rows = model.row_count;
    const int64_t columns = model.column_count;
    auto outside = [&](CellPoint p) {
        return p.row < 0 || p.column < 0 || p.row >= rows || p.column >= columns;
    };
    if (outside(a) || outside(b)) return {};
    const IntMatrix& map = model.screen_map;
    const IntMatrix& symbols = model.screen_symbol;
    if (map[a.row][a.column] != 1 || map[b.row][b.column] != 1) return {};
    // Everything starts blocked and only playable empty cells are opened, so map values other than
    // 1 block just as symbols do.
    IntMatrix grid(rows, std::vector<int32_t>(columns, 1));
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < columns; ++c) {
            if (map[r][c] == 1 && symbols[r][c] < 0) grid[r][c] = 0;
        }
    }
    // The ends usually hold symbols and would block themselves, so they are opened after the loop.
    grid[a.row][a.column] = 0;
    grid[b.row][b.column] = 0;
    AStar search(static_cast<int32_t>(rows), static_cast<int32_t>(columns), grid, 0);
    const std::vector<AStarNode*> nodes = search.of_find(a.row, a.column, b.row, b.column);
    std::vector<CellPoint> path;
    // A single node means that a and b are the same cell, which counts as no path.
    if (nodes.size() < 2) return path;
    for (const AStarNode* node : nodes) {
        path.push_back(CellPoint{static_cast<int32_t>(node->row), static_cast<int32_t>(node->col)});
    }
    return path;
}

std::vector<CellPoint> find_next_near(const MorvekManager& model, int32_t row, int32_t column,
                                      bool& enclosed) {
    std::vector<CellPoint> result;
    enclosed = true;
    const IntMatrix& map = model.screen_map;
    const IntMatrix& symbols = model.screen_symbol;
    if (map[row][column] != 1 || symbols[row][column] < 0) return result;
    const int32_t s = symbols[row][column];
    // This order decides which partner is reported when several neighbours match.
    const CellPoint around[4] = {
        {row + 1, column}, {row - 1, column}, {row, column + 1}, {row, column - 1}};
    for (const CellPoint& p : around) {
        if (p.row < 0 || p.column < 0 || p.row >= model.row_count ||
            p.column >= model.column_count) {
            continue;
        }
        if (map[p.row][p.column] != 1) continue;
        // A match ends the loop at once, so enclosed then reflects only the neighbours seen before
        // it.
        if (symbols[p.row][p.column] == s) {
            result = {CellPoint{row, column}, p};
            break;
        }
        if (symbols[p.row][p.column] < 0) enclosed = false;
    }
    return result;
}

std::vector<CellPoint> find_next(const MorvekManager& model) {
    std::vector<CellPoint> open;
    for (int32_t r = 0; r < model.row_count; ++r) {
        for (int32_t c = 0; c < model.column_count; ++c) {
            bool enclosed = true;
            std::vector<CellPoint> near = find_next_near(model, r, c, enclosed);
            if (near.size() == 2) return near;
            // A cell without an empty neighbour cannot start a longer path, and touching partners
            // were handled above, so it is dropped.
            if (!enclosed) open.push_back(CellPoint{r, c});
        }
    }
    const IntMatrix& symbols = model.screen_symbol;
    // Writing i + 1 on the left avoids size() - 1, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < open.size(); ++i) {
        for (size_t j = i + 1; j < open.size(); ++j) {
            const CellPoint a = open[i];
            const CellPoint b = open[j];
            // find_path does not compare symbols, so unequal pairs must be skipped here.
            if (symbols[a.row][a.column] != symbols[b.row][b.column]) continue;
            if (find_path(model, a, b).size() >= 2) return {a, b};
        }
    }
    return {};
}

}  // namespace plain
