#include "model/path_search.h"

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
    if (adjacent(a, b)) return {b, a};
    // Any longer path leaves each end through an empty neighbour.
    if (!board.has_empty_neighbour(a.row, a.column) ||
        !board.has_empty_neighbour(b.row, b.column)) {
        return {};
    }
    board_ = &board;
    start_ = board.index(a.row, a.column);
    goal_ = board.index(b.row, b.column);
    goal_row_ = b.row;
    goal_column_ = b.column;
    begin(board.cell_count());
    if (!search()) return {};
    return trace();
}

void PathSearch::begin(int32_t cell_count) {
    const auto n = static_cast<size_t>(cell_count);
    if (nodes_.size() < n) {
        nodes_.resize(n);
        lower_.resize(n);
        upper_.resize(n);
    }
    if (++generation_ == 0) {
        for (Node& node : nodes_) node.stamp = 0;
        generation_ = 1;
    }
    next_seq_ = 0;
    lower_head_ = lower_size_ = upper_size_ = 0;
}

bool PathSearch::search() {
    const int32_t columns = board_->columns();
    const int32_t start_row = start_ / columns;
    const int32_t start_column = start_ % columns;
    Node& start = nodes_[static_cast<size_t>(start_)];
    start = Node{generation_, next_seq_++, 0, -1, kClosed};
    // The start leaves first; its neighbours get f = h(start) or h(start) + 2.
    f_lower_ = std::abs(start_row - goal_row_) + std::abs(start_column - goal_column_);
    expand(start_, start_row, start_column);
    for (int32_t i = pop_lowest(); i >= 0; i = pop_lowest()) {
        nodes_[static_cast<size_t>(i)].state = kClosed;
        if (i == goal_) return true;
        expand(i, i / columns, i % columns);
    }
    return false;
}

// Neighbour order: column + 1, column - 1, row + 1, row - 1.
void PathSearch::expand(int32_t from, int32_t row, int32_t column) {
    const int32_t columns = board_->columns();
    if (column + 1 < columns) visit(from, from + 1, row, column + 1);
    if (column > 0) visit(from, from - 1, row, column - 1);
    if (row + 1 < board_->rows()) visit(from, from + columns, row + 1, column);
    if (row > 0) visit(from, from - columns, row - 1, column);
}

void PathSearch::visit(int32_t from, int32_t to, int32_t row, int32_t column) {
    Node& node = nodes_[static_cast<size_t>(to)];
    const int32_t cost = nodes_[static_cast<size_t>(from)].g + 1;
    if (node.stamp == generation_) {
        if (node.state != kOpen || cost >= node.g) return;
        // An improvement always lowers f by 2: from the upper bucket to the lower one.
        node.g = cost;
        node.parent = from;
        insert_lower(to);
        return;
    }
    const bool passable = to == goal_ || board_->empty(row, column);
    if (!passable) {
        node.stamp = generation_;
        node.state = kBlocked;
        return;
    }
    node = Node{generation_, next_seq_++, cost, from, kOpen};
    const int32_t f = cost + std::abs(row - goal_row_) + std::abs(column - goal_column_);
    if (f == f_lower_) {
        lower_[static_cast<size_t>(lower_size_++)] = to;
    } else {
        upper_[static_cast<size_t>(upper_size_++)] = to;
    }
}

// Keeps the lower bucket in order of first entry.
void PathSearch::insert_lower(int32_t i) {
    const uint32_t seq = nodes_[static_cast<size_t>(i)].seq;
    int32_t p = lower_size_++;
    while (p > lower_head_ &&
           nodes_[static_cast<size_t>(lower_[static_cast<size_t>(p - 1)])].seq > seq) {
        lower_[static_cast<size_t>(p)] = lower_[static_cast<size_t>(p - 1)];
        --p;
    }
    lower_[static_cast<size_t>(p)] = i;
}

int32_t PathSearch::pop_lowest() {
    for (;;) {
        while (lower_head_ < lower_size_) {
            const int32_t i = lower_[static_cast<size_t>(lower_head_++)];
            if (nodes_[static_cast<size_t>(i)].state == kOpen) return i;
        }
        if (upper_size_ == 0) return -1;
        std::swap(lower_, upper_);
        lower_head_ = 0;
        lower_size_ = upper_size_;
        upper_size_ = 0;
        f_lower_ += 2;
    }
}

std::vector<CellPoint> PathSearch::trace() const {
    const int32_t columns = board_->columns();
    std::vector<CellPoint> path;
    path.reserve(static_cast<size_t>(nodes_[static_cast<size_t>(goal_)].g) + 1);
    for (int32_t i = goal_; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
        path.push_back(CellPoint{i / columns, i % columns});
    }
    return path;
}
