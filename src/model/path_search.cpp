/*
 * Finds a shortest route between two board cells by A*, one row or column step at a time. Refusals
 * and neighbouring pairs are settled first; otherwise the per-cell arrays are readied, the goal is
 * recorded, and nodes are popped and expanded until the goal closes or both buckets run dry.
 * Parent links then give the route. The next search overwrites this state, so one object cannot
 * run two at once.
 */
#include "model/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

bool adjacent(CellPoint a, CellPoint b) {
    return std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1;
}

}  // namespace

std::vector<CellPoint> PathSearch::find(const BoardCells& board, CellPoint a, CellPoint b) {
    if (!board.valid() || !board.on_board(a) || !board.on_board(b)) return {};
    if (!board.playable(a.row, a.column) || !board.playable(b.row, b.column)) return {};
    if (a == b) return {};
    // Must precede the empty-neighbour test, which would refuse a touching pair that is walled in
    // by symbols.
    if (adjacent(a, b)) return {b, a};
    // Any longer path leaves each end through an empty neighbour.
    if (!board.has_empty_neighbour(a.row, a.column) ||
        !board.has_empty_neighbour(b.row, b.column)) {
        return {};
    }
    begin(board);
    goal_ = board.index(b.row, b.column);
    goal_row_ = b.row;
    goal_column_ = b.column;
    if (!search(a.row, a.column)) return {};
    return trace();
}

void PathSearch::begin(const BoardCells& board) {
    const auto n = static_cast<size_t>(board.cell_count());
    if (mark_.size() < n) {
        mark_.resize(n);
        seq_.resize(n);
        g_.resize(n);
        parent_.resize(n);
        lower_.resize(n);
        upper_.resize(n);
    }
    // The shape decides which cell an index names, even at an equal cell count: index 13 is row 2,
    // column 1 with 6 columns but row 1, column 5 with 8.
    if (board.rows() != rows_ || board.columns() != columns_) {
        rows_ = board.rows();
        columns_ = board.columns();
        row_of_.resize(n);
        column_of_.resize(n);
        for (int32_t i = 0; i < board.cell_count(); ++i) {
            at(row_of_, i) = static_cast<int16_t>(i / columns_);
            at(column_of_, i) = static_cast<int16_t>(i % columns_);
        }
    }
    map_rows_.resize(static_cast<size_t>(rows_));
    symbol_rows_.resize(static_cast<size_t>(rows_));
    for (int32_t r = 0; r < rows_; ++r) {
        at(map_rows_, r) = board.map_row(r);
        at(symbol_rows_, r) = board.symbol_row(r);
    }
    stamp_ += 1u << kStateBits;
    // The 2^30th search wraps the stamp to 0. The marks are wiped then, or one left from the
    // earlier round could pass for current.
    if (stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0u);
        stamp_ = 1u << kStateBits;
    }
    next_seq_ = 0;
    lower_head_ = lower_size_ = upper_size_ = 0;
}

bool PathSearch::search(int32_t start_row, int32_t start_column) {
    const int32_t start = start_row * columns_ + start_column;
    // Closed by hand, so passable() never tests the start's own symbol and no neighbour can reopen
    // it.
    at(mark_, start) = stamp_ | kClosed;
    at(seq_, start) = next_seq_++;
    at(g_, start) = 0;
    at(parent_, start) = -1;
    // The start leaves first; its neighbours get f = h(start) or h(start) + 2.
    f_lower_ = std::abs(start_row - goal_row_) + std::abs(start_column - goal_column_);
    expand(start);
    for (int32_t i = pop_lowest(); i >= 0; i = pop_lowest()) {
        at(mark_, i) = stamp_ | kClosed;
        if (i == goal_) return true;
        expand(i);
    }
    return false;
}

inline void PathSearch::visit(int32_t from, int32_t to, int32_t row, int32_t column) {
    const uint32_t mark = at(mark_, to);
    const int32_t cost = at(g_, from) + 1;
    // Equal generations cancel out, so a result below 4 means the cell was already met in this
    // search: under stamp 8, mark 9 gives 1, but mark 5 gives 13 and is stale.
    if ((mark ^ stamp_) < (1u << kStateBits)) {
        if ((mark & 3u) != kOpen || cost >= at(g_, to)) return;
        // An improvement always lowers f by 2: from the upper bucket to the lower one.
        at(g_, to) = cost;
        at(parent_, to) = from;
        insert_lower(to);
        return;
    }
    if (!passable(to, row, column)) {
        at(mark_, to) = stamp_ | kBlocked;
        return;
    }
    at(mark_, to) = stamp_ | kOpen;
    at(seq_, to) = next_seq_++;
    at(g_, to) = cost;
    at(parent_, to) = from;
    // From start (1, 1) to goal (3, 4), F begins at 5: neighbour (1, 2) gets 1 + 4 = 5 and goes
    // low, (1, 0) gets 1 + 6 = 7 and goes high.
    const int32_t f = cost + std::abs(row - goal_row_) + std::abs(column - goal_column_);
    if (f == f_lower_) {
        at(lower_, lower_size_++) = to;
    } else {
        at(upper_, upper_size_++) = to;
    }
}

// Neighbour order: column + 1, column - 1, row + 1, row - 1.
void PathSearch::expand(int32_t from) {
    const int32_t row = at(row_of_, from);
    const int32_t column = at(column_of_, from);
    if (column + 1 < columns_) visit(from, from + 1, row, column + 1);
    if (column > 0) visit(from, from - 1, row, column - 1);
    if (row + 1 < rows_) visit(from, from + columns_, row + 1, column);
    if (row > 0) visit(from, from - columns_, row - 1, column);
}

// Keeps the lower bucket in order of first entry.
void PathSearch::insert_lower(int32_t i) {
    const uint32_t seq = at(seq_, i);
    int32_t p = lower_size_++;
    // Stops at lower_head_, as entries before it are already popped. The node's old upper entry
    // stays behind and is closed by the time the buckets swap.
    while (p > lower_head_ && at(seq_, at(lower_, p - 1)) > seq) {
        at(lower_, p) = at(lower_, p - 1);
        --p;
    }
    at(lower_, p) = i;
}

int32_t PathSearch::pop_lowest() {
    for (;;) {
        while (lower_head_ < lower_size_) {
            const int32_t i = at(lower_, lower_head_++);
            if ((at(mark_, i) & 3u) == kOpen) return i;
        }
        if (upper_size_ == 0) return -1;
        // The upper bucket needs no sorting: its entries were appended as seq_ rose.
        std::swap(lower_, upper_);
        lower_head_ = 0;
        lower_size_ = upper_size_;
        upper_size_ = 0;
        f_lower_ += 2;
    }
}

std::vector<CellPoint> PathSearch::trace() const {
    std::vector<CellPoint> path;
    // g_ counts steps, so 5 steps make 6 cells. The start's parent of -1 ends the walk.
    path.reserve(static_cast<size_t>(at(g_, goal_)) + 1);
    for (int32_t i = goal_; i >= 0; i = at(parent_, i)) {
        path.push_back(CellPoint{at(row_of_, i), at(column_of_, i)});
    }
    return path;
}
