#pragma once
// The link and hint searches done the plain way, step by step as the game's rules state
// them: a fresh AStar (float costs, linear open list) per pair, and one path search per
// candidate pair of the hint. The differential test and the benchmarks compare the model's
// fast searches against these.

#include <cstdint>
#include <vector>

#include "model/cell_point.h"
#include "model/morvek_manager.h"

namespace plain {

std::vector<CellPoint> find_path(const MorvekManager& model, CellPoint a, CellPoint b);
std::vector<CellPoint> find_next_near(const MorvekManager& model, int32_t row, int32_t column,
                                      bool& enclosed);
std::vector<CellPoint> find_next(const MorvekManager& model);

}  // namespace plain
