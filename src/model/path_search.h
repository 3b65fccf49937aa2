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
    enum State : uint8_t { kOpen, kClosed, kBlocked };
    struct Node {
        uint32_t stamp = 0;
        uint32_t seq = 0;
        int32_t g = 0;
        int32_t parent = -1;
        State state = kOpen;
    };

    void begin(int32_t cell_count);
    bool seen(int32_t i) const { return nodes_[static_cast<size_t>(i)].stamp == generation_; }
    // Runs the search; returns false when the goal is never reached.
    bool search();
    void expand(int32_t from, int32_t row, int32_t column);
    void visit(int32_t from, int32_t to, int32_t row, int32_t column);
    void insert_lower(int32_t i);
    int32_t pop_lowest();
    std::vector<CellPoint> trace() const;

    const BoardCells* board_ = nullptr;
    int32_t start_ = 0;
    int32_t goal_ = 0;
    int32_t goal_row_ = 0;
    int32_t goal_column_ = 0;
    int32_t f_lower_ = 0;  // F: the f of every node in the lower bucket
    uint32_t next_seq_ = 0;
    uint32_t generation_ = 0;
    std::vector<Node> nodes_;
    // Bucket F is lower_[lower_head_, lower_size_); bucket F + 2 is upper_[0, upper_size_).
    // Entries of nodes that moved down or closed are skipped when met.
    std::vector<int32_t> lower_;
    std::vector<int32_t> upper_;
    int32_t lower_head_ = 0;
    int32_t lower_size_ = 0;
    int32_t upper_size_ = 0;
};
