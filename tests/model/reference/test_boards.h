#pragma once
// Boards for the search tests and benchmarks: boards drawn as text, and random boards.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/morvek_manager.h"

namespace test_boards {

// One text line per row, row 0 first: '.' empty playable cell, '#' a cell of map value 0,
// '%' map value 2, 'A' to 'Z' and 'a' to 'z' symbols 0 to 51. Lines are padded with '#'.
void set_board(MorvekManager& model, const std::vector<std::string>& lines);

// Every cell playable; each holds a symbol below `kinds` unless it draws empty (1 in
// `empty_one_in`), and 1 in `hole_one_in` cells gets map value 0 or 2.
void random_fill(MorvekManager& model, std::mt19937& rng, int32_t rows, int32_t columns,
                 int32_t kinds, int32_t empty_one_in, int32_t hole_one_in);

// A fresh board from the game's generator, seeded with `seed` (the C library's rand).
void generated(MorvekManager& model, uint32_t seed, int32_t rows, int32_t columns, int32_t kinds);

// Removes `pairs` random pairs of equal symbols, linked or not.
void clear_pairs(MorvekManager& model, std::mt19937& rng, int32_t pairs);

// Removes random linking pairs (as a player would) until `pairs` are gone or none is left.
void play(MorvekManager& model, std::mt19937& rng, int32_t pairs);

// Filled playable cells.
int32_t filled_count(const MorvekManager& model);

}  // namespace test_boards
