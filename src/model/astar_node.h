#pragma once
// One cell of an AStar grid. Costs are planar distances between node centres.

#include <cstdint>
#include <vector>

class AStarNode {
public:
    // Marks a cost not computed yet.
    static constexpr float kUnset = 99999.0f;

    // Blocked when value is not 0; costs unset, position (0, 0), no neighbours, no parent.
    AStarNode(int64_t row, int64_t col, int32_t value);

    void of_set_value(int32_t value);
    // Forgets the last search: no parent, costs unset, state 0.
    void of_reset();
    // Takes p as predecessor and recomputes g and f; without p, g is unset.
    void of_set_parent(AStarNode* p);
    // g this node would get through p (unset without p); changes nothing.
    float of_cal_g_by_parent(const AStarNode* p) const;
    // Euclidean distance between the two centres, in float.
    float distance_to(const AStarNode& other) const;

    enum State : int32_t { kNew = 0, kOpen = 1, kClosed = 2 };

    int64_t row = 0;
    int64_t col = 0;
    float f_cost = kUnset;
    float g_cost = kUnset;
    float h_cost = kUnset;
    bool blocked = false;
    float pos_x = 0.0f;
    float pos_y = 0.0f;
    int32_t state = kNew;
    // Fixed when the grid is built; blocked neighbours are listed too.
    std::vector<AStarNode*> around;
    AStarNode* parent = nullptr;
};
