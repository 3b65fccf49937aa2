#pragma once
// The game's modes: the one table that names them. A new mode is a row here, plus its art
// and its button ("button_play" + id) on the menu's layout.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameMode {
    // The mode text: the menu button's suffix and part of the storage keys.
    std::string id;
    // What a player calls it.
    std::string name;
    int32_t columns = 6;
    // How many symbol kinds its boards draw from (at most MorvekManager::kSymbolImages).
    int32_t symbol_kinds = 20;
    // The time rule: seconds a cell, 3.5 less 0.1 a level, never below 0.6 nor this.
    float min_cell_seconds = 0.6f;
};

// Where a mode's best score and its saved games ("continue", "begin") are stored: the mode
// and slot texts as they are (the model stores nothing for a text unfit for a file name).
std::string best_score_key(std::string_view mode);
std::string saved_game_key(std::string_view mode, std::string_view slot);

// The modes in menu order. Read everywhere a mode is listed; changed only before play
// starts (a test plants a row there).
std::vector<GameMode>& game_modes();
// The row of a mode text; none for a text no row has.
const GameMode* find_game_mode(std::string_view id);
// The rules a mode text plays by: its row, or the first row's for any other text.
const GameMode& game_mode_rules(std::string_view id);
// The ids in menu order.
std::vector<std::string> game_mode_ids();
// "1, 2 and 3": the ids for messages, each after prefix, the last two joined by last.
std::string game_mode_list(std::string_view prefix = "", std::string_view last = " and ");
