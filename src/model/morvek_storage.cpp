// Saved games, best scores, start-up settings and sound of the model.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "model/morvek_manager.h"
#include "text/app_services.h"

namespace {

constexpr int32_t kLargestSymbol = 59;

// Longest mode or slot text that goes into a storage key.
constexpr size_t kMaxKeyPart = 32;

// The mode and slot texts go into a file name as they are: letters, digits, "_" and "-"
// only, so that no text can reach another directory. Any other text has no storage.
bool is_key_part(const std::string& part) {
    if (part.size() > kMaxKeyPart) return false;
    return std::all_of(part.begin(), part.end(), [](char byte) {
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
               (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
    });
}

std::optional<std::string> game_key(const std::string& mode, const std::string& slot) {
    if (!is_key_part(mode) || !is_key_part(slot)) return std::nullopt;
    return "llk_save_continue_" + mode + "_" + slot;
}

std::optional<std::string> best_key(const std::string& mode) {
    if (!is_key_part(mode)) return std::nullopt;
    return "llk_save_max_" + mode;
}

int64_t scalar(const std::string& text, const char* name) {
    return std::atol(PF::key(text, name).c_str());
}

// Everything a saved game holds, read before any of it reaches the model.
struct SavedGame {
    int64_t game_level = 0;
    int64_t row_count = 0;
    int64_t column_count = 0;
    int64_t score_target = 0;
    int64_t score_current = 0;
    int64_t il_combo = 0;
    int64_t time_total = 0;
    int64_t time_left = 0;
    std::string map_block;
    std::string symbol_block;
    IntMatrix screen_map;
    IntMatrix screen_symbol;
};

SavedGame read_scalars(const std::string& text) {
    SavedGame game;
    game.game_level = scalar(text, "game_level");
    game.row_count = scalar(text, "row_count");
    game.column_count = scalar(text, "column_count");
    game.score_target = scalar(text, "score_target");
    game.score_current = scalar(text, "score_current");
    game.il_combo = scalar(text, "il_combo");
    game.time_total = scalar(text, "time_total");
    game.time_left = scalar(text, "time_left");
    game.map_block = PF::key_format(text, "screen_map");
    game.symbol_block = PF::key_format(text, "screen_symbol");
    return game;
}

// Counts no screen gives mean the document is damaged; so do zero counts next to map data.
// Zero counts with no map data are the empty board a bare document describes, but the
// other count must still fit: it sizes the maps all the same.
bool counts_fit(const SavedGame& game) {
    if (game.row_count < 0 || game.row_count > MorvekManager::kMaxRows) return false;
    if (game.column_count < 0 || game.column_count > MorvekManager::kMaxColumns) return false;
    if (game.row_count == 0 || game.column_count == 0) {
        return game.map_block.empty() && game.symbol_block.empty();
    }
    return true;
}

// A playable cell holds a symbol id or is empty (below 0); no id is above the last symbol.
bool symbols_fit(const IntMatrix& map, const IntMatrix& symbols) {
    for (size_t r = 0; r < map.size(); ++r) {
        for (size_t c = 0; c < map[r].size(); ++c) {
            if (map[r][c] == 1 && symbols[r][c] > kLargestSymbol) return false;
        }
    }
    return true;
}

std::optional<SavedGame> parse_saved_game(const std::string& text) {
    SavedGame game = read_scalars(text);
    if (!counts_fit(game)) return std::nullopt;
    const auto rows = static_cast<int32_t>(game.row_count);
    const auto columns = static_cast<int32_t>(game.column_count);
    // Rows come back reversed: the reader fills row 0 from the block's last line.
    game.screen_map = PF::parse_matrix(game.map_block, ",", rows, columns, 1);
    game.screen_symbol = PF::parse_matrix(game.symbol_block, ",", rows, columns, -1);
    if (!symbols_fit(game.screen_map, game.screen_symbol)) return std::nullopt;
    return game;
}

// Whole seconds of a clock reading as an unsigned 32-bit seed; a reading no clock gives is 0.
unsigned seed_from(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return 0;
    return static_cast<unsigned>(static_cast<uint32_t>(std::fmod(seconds, 4294967296.0)));
}

}  // namespace

void MorvekManager::of_save(const std::string& slot) {
    const auto key = game_key(mode, slot);
    if (!key) return;
    std::string text;
    text += PF::create_key("game_level", game_level);
    text += PF::create_key("row_count", row_count);
    text += PF::create_key("column_count", column_count);
    text += PF::create_key("score_target", score_target);
    text += PF::create_key("il_combo", il_combo);
    text += PF::create_key("time_total", time_total);
    text += PF::create_key("time_left", time_left);
    text += PF::create_key("score_current", score_current);
    text += PF::create_key_array("screen_map", screen_map);
    text += PF::create_key_array("screen_symbol", screen_symbol);
    PF::save_string(*key, text);
}

bool MorvekManager::of_load(const std::string& slot) {
    const auto key = game_key(mode, slot);
    if (!key) return false;
    const std::string text = PF::read_string(*key);
    if (text.size() < 10) return false;
    std::optional<SavedGame> game = parse_saved_game(text);
    if (!game) return false;
    game_level = game->game_level;
    row_count = game->row_count;
    column_count = game->column_count;
    score_target = game->score_target;
    score_current = game->score_current;
    il_combo = game->il_combo;
    time_total = game->time_total;
    time_left = game->time_left;
    screen_map = std::move(game->screen_map);
    screen_symbol = std::move(game->screen_symbol);
    of_load_max();
    return true;
}

void MorvekManager::of_save_max() {
    if (const auto key = best_key(mode)) PF::save_string(*key, PF::tostring(score_max));
}

void MorvekManager::of_load_max() {
    const auto key = best_key(mode);
    const std::string text = key ? PF::read_string(*key) : std::string();
    score_max = text.empty() ? 0 : std::atol(text.c_str());
}

void MorvekManager::of_save_clear(const std::string& slot) {
    if (const auto key = game_key(mode, slot)) PF::save_string(*key, "");
}

void MorvekManager::of_init_app_data() {
    dialog_count = 0;
    pause_dialog_count = 0;
    AppServices& services = AppServices::current();
    const AppServices::Size size = services.visible_size();
    visible_size = {size.width, size.height};
    scale_x = size.width / kDesignWidth;
    scale_y = size.height / kDesignHeight;
    scale_ui = scale_x;
    is_sound_on = true;
    is_music_on = true;
    if (PF::read_string("ib_music") == "false") is_music_on = false;
    if (PF::read_string("ib_sound") == "false") is_sound_on = false;
    std::srand(seed_from(services.clock_seconds()));
}

void MorvekManager::play_sound(const std::string& name) {
    std::string file = name;
    PF::trans_music_name(file);
    if (!is_sound_on) return;
    AppServices::current().play_effect(file);
}

void MorvekManager::play_music(const std::string& name) {
    std::string file = name;
    PF::trans_music_name(file);
    if (!is_music_on) return;
    AppServices::current().play_background_music(file);
}
