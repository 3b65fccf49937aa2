// Loads arbitrary bytes as a saved game; the files come from memory, nothing touches disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/morvek_manager.h"
#include "storage/app_services.h"

namespace {

// Feeds the input to the model as a saved game and traps when an accepted load breaks a limit. The
// services object answers the model's file reads from memory, and the entry point installs it,
// fills in the document and loads. After a successful load it checks the counters and the board,
// then runs path search, scoring and the next level on the same values.
class MemoryServices : public AppServices {
public:
    std::string document;
    // Emptied while the model saves: with no directory, saves write nothing.
    std::string directory = "/fuzz/";

    std::string writable_directory() override { return directory; }
    bool read_file(const std::string& path, std::string& out) override {
        out = path == "/fuzz/llk_save_continue_2_continue" ? document : "77";
        return true;
    }
    void play_effect(const std::string&) override {}
    void play_background_music(const std::string&) override {}
    Size visible_size() override { return {480.0f, 800.0f}; }
    double wall_clock_seconds() override { return 0.0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryServices services;
    AppServices::install(&services);
    services.document.assign(reinterpret_cast<const char*>(data), size);
    MorvekManager m;
    m.mode = "2";
    if (m.of_load("continue")) {
        // What the board code and the scenes rely on after a load.
        using M = MorvekManager;
        if (m.row_count < 0 || m.row_count > M::kMaxRows) __builtin_trap();
        if (m.game_level < 0 || m.game_level > M::kMaxLevel) __builtin_trap();
        if (m.score_current < 0 || m.score_current > M::kMaxScore) __builtin_trap();
        if (m.il_combo < 0 || m.il_combo > M::kMaxCombo) __builtin_trap();
        // Together these hold 0 <= time_left <= time_total <= kMaxSeconds.
        if (m.time_left < 0 || m.time_left > m.time_total || m.time_total > M::kMaxSeconds) {
            __builtin_trap();
        }
        int cells_of_id[60] = {};
        if (m.screen_map.size() != static_cast<size_t>(m.row_count)) __builtin_trap();
        if (m.screen_symbol.size() != m.screen_map.size()) __builtin_trap();
        for (size_t r = 0; r < m.screen_map.size(); ++r) {
            // A negative column_count becomes a huge size_t here, which no row's size matches, so
            // it traps as soon as there is a row.
            const auto columns = static_cast<size_t>(m.column_count);
            if (m.screen_map[r].size() != columns || m.screen_symbol[r].size() != columns) {
                __builtin_trap();
            }
            for (size_t c = 0; c < columns; ++c) {
                if (m.screen_map[r][c] != 1 || m.screen_symbol[r][c] < 0) continue;
                // Ids index the 60 counters, so a larger one has to trap before the increment.
                if (m.screen_symbol[r][c] > 59) __builtin_trap();
                ++cells_of_id[m.screen_symbol[r][c]];
            }
        }
        for (int cells : cells_of_id) {
            // Each id must fill an even number of cells: three cells of symbol 7 leave
            // cells_of_id[7] at 3, and 3 % 2 traps.
            if (cells % 2 != 0) __builtin_trap();
        }
        // The board code searches a loaded board at once.
        m.is_passed();
        const std::vector<CellPoint> hint = m.of_find_next();
        if (hint.size() == 2) m.of_find_path(hint[0], hint[1]);
        const auto last_row = static_cast<int32_t>(m.row_count) - 1;
        const auto last_column = static_cast<int32_t>(m.column_count) - 1;
        // With no rows last_row is -1, so the search also meets an end point off the board.
        m.of_find_path({0, 0}, {last_row, last_column});
        // Scoring and the next level on the loaded values.
        m.of_add_score(10 * (M::kMaxCombo + 1) + 2000);
        m.symbol_images.assign(M::kSymbolImages, "f.png");
        m.symbol_kind_count = 30;
        services.directory.clear();
        m.of_next();
        // services outlives this call, so the directory is put back for the next input.
        services.directory = "/fuzz/";
        // A load may leave level 0, but after of_next the level is at least 1 and the clock is
        // full.
        if (m.game_level < 1 || m.game_level > M::kMaxLevel) __builtin_trap();
        if (m.time_left != m.time_total || m.time_total > M::kMaxSeconds) __builtin_trap();
    }
    return 0;
}
