#pragma once
#include <cstdint>

// A board position: row then column. Row 0 is the bottom row on screen.
struct CellPoint {
    int32_t row = 0;
    int32_t column = 0;

    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};
