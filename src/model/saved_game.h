#pragma once
// The saved-game document: bracket-key text of a LevelState, as of_save writes it and
// of_load reads it.

#include <optional>
#include <string>

#include "model/level_state.h"

std::string saved_game_text(const LevelState& level);
// Nothing for a damaged document: a scalar missing or not a plain number, counts, scalars or
// ids no game reaches (level 0, no time left), a map that is not row_count lines of
// column_count values, unpaired symbols or no symbol at all.
std::optional<LevelState> parse_saved_game(const std::string& text);
