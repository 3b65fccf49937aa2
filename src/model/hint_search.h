#pragma once
// The hint search without path searches. At the pair stage no two equal symbols are
// neighbours (the first such pair is returned before), so two open cells link exactly when
// an empty neighbour of one and an empty neighbour of the other lie in one empty region.
// The maps are copied once into a flat grid with a wall border; one row-major pass over it
// looks for equal neighbours, lists the open cells and joins the empty cells into regions
// (union-find); a backward walk over the open cells then finds the first one that shares a
// region with a later cell of its symbol.

#include <array>
#include <cstdint>
#include <vector>

#include "model/board_cells.h"
#include "model/cell_point.h"

class HintSearch {
public:
    // Same pair as the equal-neighbour scan followed by path searches between open cells in
    // list order; empty when no pair links.
    std::vector<CellPoint> find_next(const BoardCells& board);

    // [cell, first equal neighbour] (row + 1, row - 1, column + 1, column - 1) or empty;
    // enclosed turns false on meeting an empty neighbour before the match.
    static std::vector<CellPoint> find_near(const BoardCells& board, int32_t row, int32_t column,
                                            bool& enclosed);

private:
    using Regions = std::array<int32_t, 4>;  // distinct region roots, -1 for none
    static constexpr int32_t kEmpty = -1;
    static constexpr int32_t kWall = -2;  // off the board or not playable

    void load(const BoardCells& board);
    // Row-major pass; true with `hint` set when two equal symbols are neighbours.
    bool scan(std::vector<CellPoint>& hint);
    void join_empty(int32_t i);
    int32_t root(int32_t i);
    Regions regions_of(int32_t i);
    std::vector<CellPoint> first_pair();
    std::vector<CellPoint> first_pair_any_symbol();
    static bool share(const Regions& a, const Regions& b);
    CellPoint point(int32_t i) const { return {i / width_ - 1, i % width_ - 1}; }
    int32_t at(int32_t i) const { return code_[static_cast<size_t>(i)]; }

    int32_t width_ = 0;              // columns + 2
    int32_t height_ = 0;             // rows + 2
    std::vector<int32_t> code_;      // symbol, kEmpty or kWall per padded cell
    std::vector<int32_t> parent_;    // union-find over the empty cells
    std::vector<uint64_t> symbols_;  // per region root: symbols of later open cells beside it
    std::vector<int32_t> open_;      // open cells in row-major order
    std::vector<Regions> regions_;   // regions beside each open cell
};
