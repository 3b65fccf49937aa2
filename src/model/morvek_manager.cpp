#include "model/morvek_manager.h"

#include "model/game_modes.h"

#include <algorithm>
#include <cstdint>

namespace {

// Built by a dynamic initialiser (its constructor is not constexpr). `g` below is constant
// initialised to its address, so another file's static initialiser may find `g` set before
// the object is built: nothing may use `g` before main starts.
MorvekManager instance;

// Rows that fit between the bands, in float steps as on the device. A window too small for
// one row (or metrics not set yet) still gets one row; a huge one stops at kMaxRows.
int64_t rows_for_screen(float visible_height, float scale_ui, int32_t cell_size) {
    volatile float h = visible_height / scale_ui;
    h = h - static_cast<float>(MorvekManager::kTopBand);
    h = h - static_cast<float>(MorvekManager::kBottomBand);
    h = h / static_cast<float>(cell_size);
    const float rows = h;
    if (!(rows >= 1.0f)) return 1;
    if (rows >= static_cast<float>(MorvekManager::kMaxRows)) return MorvekManager::kMaxRows;
    return static_cast<int64_t>(rows);
}

}  // namespace

MorvekManager* g = &instance;

MorvekManager::MorvekManager() = default;

MorvekManager::~MorvekManager() = default;

void MorvekManager::reset() {
    *this = MorvekManager();
}

void MorvekManager::of_init_model(std::string mode_text) {
    mode = std::move(mode_text);
    set_board_size_for_mode();
    symbol_kind_count = game_mode_rules(mode).symbol_kinds;
    score_max = 0;
    score_current = 0;
    score_target = 0;
    symbol_images.clear();
    for (int32_t i = 0; i < kSymbolImages; ++i) {
        symbol_images.push_back("f" + PF::tostring(i) + ".png");
    }
    of_load_max();
    if (!of_resume()) of_start(0);
    is_new_record = false;
}

float MorvekManager::board_free_height() const {
    if (!(scale_ui > 0.0f)) return 0.0f;
    const float free = visible_size.height / scale_ui - static_cast<float>(kTopBand + kBottomBand);
    return free > 0.0f ? free : 0.0f;
}

void MorvekManager::set_board_size_for_mode() {
    column_count = game_mode_rules(mode).columns;
    const int32_t cell_size = kBoardWidth / static_cast<int32_t>(column_count);
    row_count = rows_for_screen(visible_size.height, scale_ui, cell_size);
}

bool MorvekManager::of_start(int32_t index) {
    start_level(static_cast<int64_t>(index) + 1, index == 0 ? 0 : score_current);
    return true;
}

void MorvekManager::start_level(int64_t level, int64_t score) {
    // Every new board takes its rows from the screen it is played on; only a resumed one keeps
    // the rows of the screen it was saved on.
    set_board_size_for_mode();
    score_current = score;
    score_start = score;
    game_level = level;
    il_combo = 0;
    screen_map =
        PF::create_matrix(static_cast<uint64_t>(row_count), static_cast<uint64_t>(column_count), 1);
    screen_symbol = PF::create_matrix(static_cast<uint64_t>(row_count),
                                      static_cast<uint64_t>(column_count), -1);
    of_create_screen_symbol_fun2();
    of_cal_total_time();
    of_save("continue");
    of_save("begin");
}

void MorvekManager::of_cal_total_time() {
    int64_t cells = 0;
    for (const auto& row : screen_map) {
        for (int32_t value : row) cells += value == 1 ? 1 : 0;
    }
    // Every step is stored in a 32-bit float so that no compiler keeps extra precision or
    // fuses the multiply and add: the truncated result depends on the last bit.
    volatile float s = static_cast<float>(game_level) * -0.1f;
    s = s + 3.5f;
    if (static_cast<double>(s) < 0.6) s = 0.6f;
    const float floor = game_mode_rules(mode).min_cell_seconds;
    if (s < floor) s = floor;
    volatile float total = s * static_cast<float>(cells);
    // Only levels no game reaches (far below 0) or boards no screen gives come near the
    // bound; converting a float beyond the 64-bit range would be undefined.
    const float bounded = total;
    time_total =
        bounded < static_cast<float>(kMaxSeconds) ? static_cast<int64_t>(bounded) : kMaxSeconds;
    time_left = time_total;
}

bool MorvekManager::of_add_score(int64_t points) {
    if (points < 1) return false;
    score_current += points;
    if (score_current <= score_max) return false;
    score_max = score_current;
    return true;
}

bool MorvekManager::is_passed() const {
    const size_t rows = std::min(screen_map.size(), screen_symbol.size());
    for (size_t r = 0; r < rows; ++r) {
        const size_t cols = std::min(screen_map[r].size(), screen_symbol[r].size());
        for (size_t c = 0; c < cols; ++c) {
            if (screen_map[r][c] == 1 && screen_symbol[r][c] >= 0) return false;
        }
    }
    return true;
}

bool MorvekManager::of_next() {
    // The last level a 32-bit index starts is played again rather than wrapping round.
    of_start(static_cast<int32_t>(std::clamp<int64_t>(game_level, INT32_MIN, INT32_MAX)));
    return true;
}

