#pragma once
// The state of the level in play: what a saved game holds and what both of its slots must
// agree on. MorvekManager is one, so `g->game_level` and the rest keep their names.

#include <cstdint>

#include "text/pf.h"

struct LevelState {
    int64_t game_level = 1;
    int64_t row_count = 0;
    int64_t column_count = 0;
    int64_t score_target = 0;
    int64_t score_current = 0;
    int64_t il_combo = 0;
    int64_t time_total = 0;
    int64_t time_left = 0;
    IntMatrix screen_map;
    IntMatrix screen_symbol;

    friend bool operator==(const LevelState&, const LevelState&) = default;
};
