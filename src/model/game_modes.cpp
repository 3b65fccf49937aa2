#include "model/game_modes.h"

std::vector<GameMode>& game_modes() {
    static std::vector<GameMode> modes = {
        {"1", "Easy", 6, 20, 0.6f},
        {"2", "Medium", 8, 30, 1.0f},
        {"3", "Hard", 10, 60, 1.2f},
    };
    return modes;
}

const GameMode* find_game_mode(std::string_view id) {
    for (const GameMode& mode : game_modes()) {
        if (mode.id == id) return &mode;
    }
    return nullptr;
}

const GameMode& game_mode_rules(std::string_view id) {
    const GameMode* mode = find_game_mode(id);
    return mode ? *mode : game_modes().front();
}

std::string best_score_key(std::string_view mode) {
    return "llk_save_max_" + std::string(mode);
}

std::string saved_game_key(std::string_view mode, std::string_view slot) {
    return "llk_save_continue_" + std::string(mode) + "_" + std::string(slot);
}

std::vector<std::string> game_mode_ids() {
    std::vector<std::string> ids;
    for (const GameMode& mode : game_modes()) ids.push_back(mode.id);
    return ids;
}

std::string game_mode_list(std::string_view prefix, std::string_view last) {
    const std::vector<GameMode>& modes = game_modes();
    std::string text;
    for (size_t i = 0; i < modes.size(); ++i) {
        if (i > 0) text += i + 1 == modes.size() ? std::string(last) : std::string(", ");
        text += std::string(prefix) + modes[i].id;
    }
    return text;
}
