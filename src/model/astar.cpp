/*
 * Builds a grid of nodes once, with fixed centres and neighbour pointers, then answers path
 * queries on it. Each of_find resets the search data of the whole grid and computes its estimates
 * to the goal, then repeatedly closes the cheapest open node and offers its neighbours a route
 * through it. Parent links give the path from the goal backwards. Search state lives in the nodes,
 * so one object can run only one search at a time.
 */
#include "model/astar.h"

#include <algorithm>
#include <cmath>

namespace {

// A negative index becomes a huge size_t and fails the same bound test, so it reads as blocked
// too.
int32_t value_at(const IntMatrix& grid, int32_t r, int32_t c) {
    if (static_cast<size_t>(r) >= grid.size()) return 1;
    const auto& row = grid[static_cast<size_t>(r)];
    return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 1;
}

}  // namespace

AStar::AStar(int32_t rows, int32_t columns, IntMatrix grid, int32_t kind)
    : kind_(kind), rows_(std::max(rows, 0)), columns_(std::max(columns, 0)) {
    nodes_.resize(static_cast<size_t>(rows_));
    for (int32_t r = 0; r < rows_; ++r) {
        auto& line = nodes_[static_cast<size_t>(r)];
        line.reserve(static_cast<size_t>(columns_));
        for (int32_t c = 0; c < columns_; ++c) line.emplace_back(r, c, value_at(grid, r, c));
    }
    // Neighbour lists hold addresses inside nodes_, so linking waits until all rows are filled;
    // moving nodes later would leave the pointers dangling.
    for (auto& line : nodes_) {
        for (auto& node : line) {
            of_set_position(&node);
            of_set_around(&node);
        }
    }
}

bool AStar::is_valid(int64_t row, int64_t column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

AStarNode* AStar::get(int64_t row, int64_t column) {
    if (!is_valid(row, column)) return nullptr;
    return &nodes_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// Neighbour lists need no rebuilding, as the flag is read during the search.
void AStar::block(int64_t row, int64_t column) {
    if (AStarNode* node = get(row, column)) node->blocked = true;
}

void AStar::free(int64_t row, int64_t column) {
    if (AStarNode* node = get(row, column)) node->blocked = false;
}

void AStar::of_set_position(AStarNode* node) const {
    const float row = static_cast<float>(node->row);
    const float col = static_cast<float>(node->col);
    if (kind_ == 2 || kind_ == 3) {
        const bool odd = node->row % 2 != 0;
        const bool shifted = kind_ == 2 ? !odd : odd;
        // With kind 2, cell (0, 0) is centred at (100, 50) and cell (1, 0) at (50, 136.6). They
        // are about 100 apart, the same as a step along the row.
        node->pos_x = (col + 0.5f) * kCellSize + (shifted ? kCellSize / 2.0f : 0.0f);
        node->pos_y = kCellSize / 2.0f + kRowHeight * row;
        return;
    }
    node->pos_x = (row + 0.5f) * kCellSize;
    node->pos_y = (col + 0.5f) * kCellSize;
}

void AStar::add_around(AStarNode* node, int64_t d_row, int64_t d_col) {
    if (AStarNode* next = get(node->row + d_row, node->col + d_col)) node->around.push_back(next);
}

void AStar::of_set_around(AStarNode* node) {
    node->around.clear();
    add_around(node, 0, 1);
    add_around(node, 0, -1);
    add_around(node, 1, 0);
    add_around(node, -1, 0);
    const bool odd = node->row % 2 != 0;
    if (kind_ == 1) {
        add_around(node, -1, -1);
        add_around(node, -1, 1);
        add_around(node, 1, 1);
        add_around(node, 1, -1);
    } else if (kind_ == 2 || kind_ == 3) {
        // The neighbours of the other rows lie on the side the row is shifted to.
        const int64_t side = (kind_ == 2) == odd ? -1 : 1;
        // For kind 2 and row 0, side is 1: cell (0, 3) already has (1, 3) and gains (1, 4).
        add_around(node, 1, side);
        add_around(node, -1, side);
    }
}

void AStar::of_cal_h(AStarNode* node, const AStarNode* goal) const {
    const float dx = std::fabs(goal->pos_x - node->pos_x);
    const float dy = std::fabs(goal->pos_y - node->pos_y);
    switch (kind_) {
        case 0:
            node->h_cost = dx + dy;
            break;
        case 1: {
            const float lo = std::min(dx, dy);
            // Diagonal steps cover the shorter axis and straight steps the rest: dx 300 and dy 100
            // give 200 + 141.4 = 341.4.
            node->h_cost = std::max(dx, dy) - lo + std::sqrt(2.0f * lo * lo);
            break;
        }
        case 2:
        case 3:
            node->h_cost = std::sqrt(dx * dx + dy * dy);
            break;
        default:
            break;
    }
}

void AStar::of_find_reset_data(AStarNode* /*start*/, AStarNode* goal) {
    for (auto& line : nodes_) {
        for (auto& node : line) {
            node.f_cost = node.g_cost = AStarNode::kUnset;
            node.parent = nullptr;
            node.state = AStarNode::kNew;
            // Estimates must be ready before the search, since of_set_parent adds h to g.
            of_cal_h(&node, goal);
        }
    }
}

AStarNode* AStar::of_get_min_f(std::vector<AStarNode*>& open) {
    if (open.empty()) return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < open.size(); ++i) {
        if (open[i]->f_cost < open[best]->f_cost) best = i;
    }
    AStarNode* node = open[best];
    // Erasing keeps the order of the remaining nodes, on which the choice among equal costs
    // depends.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    node->state = AStarNode::kClosed;
    return node;
}

void AStar::open_or_improve(AStarNode* from, AStarNode* next, std::vector<AStarNode*>& open) const {
    // Only nodes about to be entered are tested, so a blocked start still expands but a different,
    // blocked goal is never reached.
    if (next->state == AStarNode::kClosed || next->blocked) return;
    if (next->state == AStarNode::kNew) {
        next->of_set_parent(from);
        open.push_back(next);
        next->state = AStarNode::kOpen;
    } else if (next->of_cal_g_by_parent(from) < next->g_cost) {
        // An improved node keeps its place in the open list.
        next->of_set_parent(from);
    }
}

std::vector<AStarNode*> AStar::of_find(int64_t start_row, int64_t start_col, int64_t goal_row,
                                       int64_t goal_col) {
    AStarNode* start = get(start_row, start_col);
    AStarNode* goal = get(goal_row, goal_col);
    if (start == nullptr || goal == nullptr) return {};
    if (start == goal) return {start};
    of_find_reset_data(start, goal);
    start->f_cost = start->g_cost = start->h_cost = 0.0f;
    start->state = AStarNode::kOpen;
    std::vector<AStarNode*> open{start};
    while (AStarNode* node = of_get_min_f(open)) {
        // Stopping when the goal is taken out, not when it is first opened, lets a cheaper parent
        // still replace its first one.
        if (node->row == goal->row && node->col == goal->col) break;
        for (AStarNode* next : node->around) open_or_improve(node, next, open);
    }
    std::vector<AStarNode*> path;
    // The reset cleared every parent, so null here means the open list ran out before reaching the
    // goal.
    if (goal->parent == nullptr) return path;
    for (AStarNode* node = goal; node != nullptr; node = node->parent) path.push_back(node);
    return path;
}
