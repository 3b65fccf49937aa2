#pragma once
// PR: flood fill over an integer grid.

#include <cstdint>
#include <vector>

#include "model/fpoint.h"
#include "text/pf.h"

class PR {
public:
    // Collects into `out` (replaced) the 4-connected region of cells whose grid value equals
    // the one at (row, column), in depth-first order (the right neighbour explored first).
    // `work` is resized to rows x columns and overwritten: 2 reached, 0 same value not
    // reached, 3 other value. Returns the region's size; 0 and nothing touched when the start
    // lies outside rows x columns.
    static int64_t of_find_area(const IntMatrix& grid, int64_t row, int64_t column, IntMatrix& work,
                                int64_t rows, int64_t columns, std::vector<FPoint>& out);
};
