/*
 * Keeps a node's search costs consistent with its parent: g is the parent's g plus the distance
 * between centres, and f adds the estimate h.
 */
#include "model/astar_node.h"

#include <cmath>

AStarNode::AStarNode(int64_t row_, int64_t col_, int32_t value)
    : row(row_), col(col_), blocked(value != 0) {}

void AStarNode::of_set_value(int32_t value) {
    blocked = value != 0;
}

void AStarNode::of_reset() {
    parent = nullptr;
    f_cost = g_cost = h_cost = kUnset;
    state = kNew;
}

void AStarNode::of_set_parent(AStarNode* p) {
    parent = p;
    // f is built from the new g, and h must already hold the estimate for the current goal.
    g_cost = of_cal_g_by_parent(p);
    f_cost = g_cost + h_cost;
}

float AStarNode::of_cal_g_by_parent(const AStarNode* p) const {
    if (p == nullptr) return kUnset;
    return p->g_cost + p->distance_to(*this);
}

float AStarNode::distance_to(const AStarNode& other) const {
    const float dx = pos_x - other.pos_x;
    const float dy = pos_y - other.pos_y;
    return std::sqrt(dx * dx + dy * dy);
}
