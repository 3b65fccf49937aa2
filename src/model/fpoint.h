#pragma once

// A board position held as two floats, the shape board generation works in; whole numbers
// only, turned back into indices by truncation.
struct FPoint {
    float row = 0.0f;
    float column = 0.0f;

    friend bool operator==(const FPoint&, const FPoint&) = default;
};
