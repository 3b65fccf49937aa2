#pragma once
// A* search over a rectangular grid of AStarNode, in four neighbourhoods: kind 0 the four
// orthogonal steps (the board's), kind 1 with diagonals, kinds 2 and 3 hexagonal grids whose
// even (2) or odd (3) rows are shifted by half a cell. The open list is a plain list scanned
// in order, so among equal f costs the node that entered it first is taken.

#include <cstdint>
#include <vector>

#include "model/astar_node.h"
#include "text/pf.h"

class AStar {
public:
    static constexpr float kCellSize = 100.0f;
    static constexpr float kRowHeight = 86.6f;

    // grid[r][c] of 0 is free, anything else blocked; cells missing from grid are blocked.
    AStar(int32_t rows, int32_t columns, IntMatrix grid, int32_t kind);
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    // Path from goal back to start, both included; [start] when they are the same cell;
    // empty when a coordinate is outside the grid or the goal cannot be reached.
    // The nodes belong to this object.
    std::vector<AStarNode*> of_find(int64_t start_row, int64_t start_col, int64_t goal_row,
                                    int64_t goal_col);

    bool is_valid(int64_t row, int64_t column) const;
    void of_find_reset_data(AStarNode* start, AStarNode* goal);
    // Takes the lowest-f node (the earliest among equals) out of the list and closes it;
    // null for an empty list.
    static AStarNode* of_get_min_f(std::vector<AStarNode*>& open);
    // Estimate from node to goal by the kind's rule; other kinds leave h_cost as it is.
    void of_cal_h(AStarNode* node, const AStarNode* goal) const;
    void of_set_position(AStarNode* node) const;
    void of_set_around(AStarNode* node);
    // Outside the grid: ignored.
    void block(int64_t row, int64_t column);
    void free(int64_t row, int64_t column);
    // Null outside the grid.
    AStarNode* get(int64_t row, int64_t column);

    int32_t kind() const { return kind_; }
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }

private:
    void add_around(AStarNode* node, int64_t d_row, int64_t d_col);
    void open_or_improve(AStarNode* from, AStarNode* next, std::vector<AStarNode*>& open) const;

    int32_t kind_;
    int32_t rows_;
    int32_t columns_;
    std::vector<std::vector<AStarNode>> nodes_;
};
