#pragma once
// The board's link path search, fast: the same answer as AStar of kind 0 over the board's
// passability grid (empty playable cells and the two end cells free), built for calls many
// times a second. Per-cell arrays are kept between calls and invalidated by a generation
// stamp, costs are whole steps, and the open list is two buckets: with unit steps and the
// Manhattan estimate, every open node has f equal to the current minimum F or to F + 2.
// Each bucket is kept in the order nodes first entered the open list, which is AStar's
// tie-break; a node whose cost improves moves to the lower bucket at that same place.

#include <cstdint>
#include <vector>

#include "model/board_cells.h"
#include "model/cell_point.h"

class PathSearch {
public:
    // Path from b back to a, both included; empty when they do not link, when a equals b,
    // or when either is off the board or not playable. Allocates only the result.
    std::vector<CellPoint> find(const BoardCells& board, CellPoint a, CellPoint b);

private:
    // mark_ holds the generation in its high bits and one of these in the low two.
    enum State : uint32_t { kOpen = 0, kClosed = 1, kBlocked = 2 };
    static constexpr uint32_t kStateBits = 2;

    void begin(const BoardCells& board);
    // Runs the search; returns false when the goal is never reached.
    bool search(int32_t start_row, int32_t start_column);
    void expand(int32_t from);
    void visit(int32_t from, int32_t to, int32_t row, int32_t column);
    void insert_lower(int32_t i);
    int32_t pop_lowest();
    std::vector<CellPoint> trace() const;
    bool passable(int32_t i, int32_t row, int32_t column) const {
        return i == goal_ || (map_rows_[static_cast<size_t>(row)][column] == 1 &&
                              symbol_rows_[static_cast<size_t>(row)][column] < 0);
    }
    template <typename T>
    static T& at(std::vector<T>& v, int32_t i) {
        return v[static_cast<size_t>(i)];
    }
    template <typename T>
    static const T& at(const std::vector<T>& v, int32_t i) {
        return v[static_cast<size_t>(i)];
    }

    int32_t rows_ = 0;
    int32_t columns_ = 0;
    int32_t goal_ = 0;
    int32_t goal_row_ = 0;
    int32_t goal_column_ = 0;
    int32_t f_lower_ = 0;  // F: the f of every node in the lower bucket
    uint32_t next_seq_ = 0;
    uint32_t stamp_ = 0;  // generation << kStateBits
    std::vector<const int32_t*> map_rows_;
    std::vector<const int32_t*> symbol_rows_;
    // Per cell, valid when the mark carries this generation.
    std::vector<uint32_t> mark_;
    std::vector<uint32_t> seq_;  // order of first entry into the open list
    std::vector<int32_t> g_;
    std::vector<int32_t> parent_;
    // Row and column of each cell for the current width, rebuilt when the shape changes.
    std::vector<int16_t> row_of_;
    std::vector<int16_t> column_of_;
    // Bucket F is lower_[lower_head_, lower_size_); bucket F + 2 is upper_[0, upper_size_).
    // Entries of nodes that moved down or closed are skipped when met.
    std::vector<int32_t> lower_;
    std::vector<int32_t> upper_;
    int32_t lower_head_ = 0;
    int32_t lower_size_ = 0;
    int32_t upper_size_ = 0;
};
