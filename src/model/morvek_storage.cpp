// Saved games, best scores, start-up settings and sound of the model.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "model/game_modes.h"
#include "model/morvek_manager.h"
#include "model/saved_game.h"
#include "storage/app_services.h"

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
    return saved_game_key(mode, slot);
}

std::optional<std::string> best_key(const std::string& mode) {
    if (!is_key_part(mode)) return std::nullopt;
    return best_score_key(mode);
}

// Decimal text as atol reads it (leading digits, 0 without any), except that a value beyond
// 64 bits stops at the nearest limit instead of being undefined; the bounds reject it.
int64_t decimal(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// A scalar as the game writes it: present, and nothing but a decimal number of 64 bits. An
// absent entry, an empty one or one with anything else in it is a damaged document.
std::optional<int64_t> scalar(const std::string& text, const char* name) {
    const std::string value = PF::key(text, name);
    int64_t number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// Everything a saved game holds, read before any of it reaches the model: the level and
// its two map blocks as text.
struct SavedGame {
    LevelState level;
    std::string map_block;
    std::string symbol_block;
};

// Every scalar the game writes, or nothing when one of them is missing or unreadable.
std::optional<SavedGame> read_scalars(const std::string& text) {
    SavedGame saved;
    LevelState& game = saved.level;
    const std::pair<const char*, int64_t*> fields[] = {
        {"game_level", &game.game_level},       {"row_count", &game.row_count},
        {"column_count", &game.column_count},   {"score_target", &game.score_target},
        {"score_current", &game.score_current}, {"il_combo", &game.il_combo},
        {"time_total", &game.time_total},       {"time_left", &game.time_left},
    };
    for (const auto& [name, field] : fields) {
        const std::optional<int64_t> value = scalar(text, name);
        if (!value) return std::nullopt;
        *field = *value;
    }
    saved.map_block = PF::key_format(text, "screen_map");
    saved.symbol_block = PF::key_format(text, "screen_symbol");
    return saved;
}

bool within(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// Counts no screen gives mean the document is damaged. The game never writes a board
// without cells: every level start deals at least one row of the mode's columns.
bool counts_fit(const LevelState& game) {
    return within(game.row_count, 1, MorvekManager::kMaxRows) &&
           within(game.column_count, 1, MorvekManager::kMaxColumns);
}

// Scalars outside what a game reaches (the bounds are MorvekManager's) mean damage. A saved
// game is a level's start: levels count from 1, and a start always has time left.
bool scalars_fit(const LevelState& game) {
    using M = MorvekManager;
    return within(game.game_level, 1, M::kMaxLevel) && within(game.score_target, 0, M::kMaxScore) &&
           within(game.score_current, 0, M::kMaxScore) && within(game.il_combo, 0, M::kMaxCombo) &&
           within(game.time_total, 1, M::kMaxSeconds) && within(game.time_left, 1, game.time_total);
}

// A block as the game writes it: `rows` lines of `columns` decimal values that fit 32 bits.
// A document cut short, or a value that would wrap, is damaged. The block comes normalised,
// so it holds no empty line.
bool block_fits(const std::string& block, int64_t rows, int64_t columns) {
    const std::vector<std::string> lines = PF::spilt(block, "\n");
    if (lines.size() != static_cast<size_t>(rows)) return false;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = PF::spilt(line, ",");
        if (fields.size() != static_cast<size_t>(columns)) return false;
        for (const std::string& field : fields) {
            int32_t value = 0;
            const char* end = field.data() + field.size();
            const auto [stop, error] = std::from_chars(field.data(), end, value);
            if (error != std::errc() || stop != end) return false;
        }
    }
    return true;
}

// Every symbol on a playable cell is an id up to the last symbol (below 0 is empty), and
// each id fills an even number of cells: a board that cannot be cleared is damaged, and so is
// one without a symbol, which a level's start never is (it would be won at once).
bool symbols_fit(const IntMatrix& map, const IntMatrix& symbols) {
    std::array<int64_t, kLargestSymbol + 1> cells_of_id{};
    bool any = false;
    for (size_t r = 0; r < map.size(); ++r) {
        for (size_t c = 0; c < map[r].size(); ++c) {
            if (map[r][c] != 1 || symbols[r][c] < 0) continue;
            if (symbols[r][c] > kLargestSymbol) return false;
            ++cells_of_id[static_cast<size_t>(symbols[r][c])];
            any = true;
        }
    }
    return any && std::all_of(cells_of_id.begin(), cells_of_id.end(),
                       [](int64_t cells) { return cells % 2 == 0; });
}

}  // namespace

std::optional<LevelState> parse_saved_game(const std::string& text) {
    std::optional<SavedGame> read = read_scalars(text);
    if (!read) return std::nullopt;
    SavedGame saved = std::move(*read);
    LevelState& game = saved.level;
    if (!counts_fit(game) || !scalars_fit(game)) return std::nullopt;
    if (!block_fits(saved.map_block, game.row_count, game.column_count) ||
        !block_fits(saved.symbol_block, game.row_count, game.column_count)) {
        return std::nullopt;
    }
    const auto rows = static_cast<int32_t>(game.row_count);
    const auto columns = static_cast<int32_t>(game.column_count);
    // The matrix reader fills row 0 from the block's last line, while the writer puts row 0
    // first: turned back, a load gives exactly the board that was saved.
    game.screen_map = PF::parse_matrix(saved.map_block, ",", rows, columns, 1);
    game.screen_symbol = PF::parse_matrix(saved.symbol_block, ",", rows, columns, -1);
    std::reverse(game.screen_map.begin(), game.screen_map.end());
    std::reverse(game.screen_symbol.begin(), game.screen_symbol.end());
    if (!symbols_fit(game.screen_map, game.screen_symbol)) return std::nullopt;
    return game;
}

std::string saved_game_text(const LevelState& level) {
    std::string text;
    text += PF::create_key("game_level", level.game_level);
    text += PF::create_key("row_count", level.row_count);
    text += PF::create_key("column_count", level.column_count);
    text += PF::create_key("score_target", level.score_target);
    text += PF::create_key("il_combo", level.il_combo);
    text += PF::create_key("time_total", level.time_total);
    text += PF::create_key("time_left", level.time_left);
    text += PF::create_key("score_current", level.score_current);
    text += PF::create_key_array("screen_map", level.screen_map);
    text += PF::create_key_array("screen_symbol", level.screen_symbol);
    return text;
}

namespace {

std::optional<LevelState> read_slot(const std::string& mode, const std::string& slot) {
    const auto key = game_key(mode, slot);
    if (!key) return std::nullopt;
    const std::string text = PF::read_string(*key);
    if (text.size() < 10) return std::nullopt;
    return parse_saved_game(text);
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
    PF::save_string(*key, saved_game_text(level_state()));
}

bool MorvekManager::of_load(const std::string& slot) {
    std::optional<LevelState> game = read_slot(mode, slot);
    if (!game) return false;
    apply_start(std::move(*game));
    return true;
}

void MorvekManager::apply_start(LevelState&& start) {
    static_cast<LevelState&>(*this) = std::move(start);
    score_start = score_current;
    of_load_max();
}

bool MorvekManager::of_resume() {
    if (of_load("continue")) return true;
    if (!of_load("begin")) return false;
    // Both slots hold the level's start again.
    of_save("continue");
    return true;
}

bool MorvekManager::of_retry() {
    // Either slot holds the start of the level in play unless its saves failed or it was
    // never written; one that holds another level or another score is not this start.
    for (const char* slot : {"begin", "continue"}) {
        std::optional<LevelState> start = read_slot(mode, slot);
        if (start && start->game_level == game_level && start->score_current == score_start) {
            apply_start(std::move(*start));
            return false;
        }
    }
    start_level(game_level, score_start);
    return false;
}

void MorvekManager::of_save_max() {
    if (const auto key = best_key(mode)) PF::save_string(*key, PF::tostring(score_max));
}

void MorvekManager::of_keep_best() {
    const auto key = best_key(mode);
    if (!key) return;
    const std::string text = PF::read_string(*key);
    if (score_max > (text.empty() ? 0 : decimal(text))) of_save_max();
}

void MorvekManager::of_load_max() {
    const auto key = best_key(mode);
    const std::string text = key ? PF::read_string(*key) : std::string();
    score_max = text.empty() ? 0 : decimal(text);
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
    std::srand(seed_from(services.wall_clock_seconds()));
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
