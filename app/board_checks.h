#pragma once
// Checks of board states that the autoplay applies as it plays. Each returns an empty
// text when the board is sound, else what is wrong. They are written apart from the model's
// own searches, so that both must agree.

#include <cstdint>
#include <string>
#include <vector>

#include "model/cell_point.h"
#include "text/pf.h"

// Both maps have rows x columns cells.
std::string check_shape(const IntMatrix& map, const IntMatrix& symbols, int64_t rows,
                        int64_t columns);
// Every id on a playable cell occurs an even number of times and lies in 0..59.
std::string check_pairs(const IntMatrix& map, const IntMatrix& symbols);
// The ids of a fresh board lie in one window of `kinds` consecutive ids modulo 60.
std::string check_symbol_window(const IntMatrix& map, const IntMatrix& symbols, int64_t kinds);
// A link path runs from b back to a by orthogonal steps, on the board, through empty
// playable cells only (the two ends hold the pair's symbol).
std::string check_path(const IntMatrix& map, const IntMatrix& symbols,
                       const std::vector<CellPoint>& path, CellPoint a, CellPoint b);
// True when some two cells of equal symbol are joined by empty playable cells.
bool any_pair_links(const IntMatrix& map, const IntMatrix& symbols);
bool board_cleared(const IntMatrix& map, const IntMatrix& symbols);
