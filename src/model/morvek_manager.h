#pragma once
// The game model: one instance for the whole run, reached through the global `g`.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cell_point.h"
#include "model/fpoint.h"
#include "model/level_state.h"
#include "text/pf.h"

// What of_link did with two cells.
struct LinkResult {
    enum class Outcome {
        not_a_pair,         // the same cell, or one of them off the board or empty: nothing
        different_symbols,  // the combo is broken
        no_path,            // equal symbols that do not link: the combo is broken
        linked,             // both cells are cleared and scored
    };
    Outcome outcome = Outcome::not_a_pair;
    // From b back to a, both included.
    std::vector<CellPoint> path;
    int32_t symbol = -1;
    // Scored for each of the two cells, a's first.
    int64_t points = 0;
    // The combo after the link.
    int64_t combo = 0;
    // After each cell's points: the score stands at the best score.
    std::array<bool, 2> at_best{};
    bool cleared = false;

    bool linked() const { return outcome == Outcome::linked; }
};

// What one second of the countdown did.
enum class CountdownTick {
    untimed,  // nothing counts
    counting,
    warning,  // ten seconds left
    time_up,  // it just reached 0
};

struct ScreenSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The level in play is the LevelState it derives from.
class MorvekManager : public LevelState {
public:
    MorvekManager();
    ~MorvekManager();
    MorvekManager(const MorvekManager&) = delete;
    MorvekManager& operator=(const MorvekManager&) = delete;

    // Back to the state after static initialisation, in place: `g` keeps pointing here.
    // Each test that plays a game starts from this.
    void reset();

    // Mode setup: the mode's row of game_modes() (the first row's rules for a text no row
    // has); loads its best score and saved game, or starts level 1.
    void of_init_model(std::string mode_text);
    // Starts level index + 1 on a new board; index 0 also resets the score. Always true.
    bool of_start(int32_t index);
    void of_cal_total_time();
    // True exactly when this call raised the best score; points below 1 change nothing.
    bool of_add_score(int64_t points);
    bool is_passed() const;
    bool of_next();
    // Back to the start of the level in play: the one the "begin" slot (else "continue") holds,
    // or, when neither holds it, a new board of the same level with full time and the score
    // the level began with. Always false.
    bool of_retry();

    // Play. Linking a (selected first) with b: the rules of a tap on b while a is selected.
    LinkResult of_link(CellPoint a, CellPoint b);
    // A timed level whose time has run out takes no more taps.
    bool of_time_is_up() const;
    // The cell can be selected: playable and holding a symbol.
    bool of_can_select(CellPoint cell) const;
    // One second off a timed level's clock, never below 0.
    CountdownTick of_tick_second();
    // The bonus for the time left when the level is cleared: added when it is 100 or more;
    // 0 otherwise. The best score is stored when the round ends (of_keep_best).
    int64_t of_time_bonus();
    // An offer's extra seconds: a gift adds to the level's time, a continue refills what was
    // used up to the level's time.
    void of_gift_time(int64_t seconds);
    void of_continue_time(int64_t seconds);
    // The score stands at the best score (new points raised it or matched it).
    bool of_at_best() const { return !(score_max > score_current); }
    // The level reached the best score for the first time this mode: true once.
    bool of_claim_new_record();
    // The switches, stored at once.
    void set_sound_on(bool on);
    void set_music_on(bool on);
    // Open dialogs, counted by the dialogs themselves.
    void dialog_opened();
    void dialog_closed();
    void pause_dialog_opened();

    // Board generation.
    void of_create_screen_symbol_fun2();
    using FPoint = ::FPoint;
    // First empty playable neighbour: up a row, down a row, right, left; (0, 0) when none.
    FPoint of_find_space_around(FPoint point) const;
    // The next pair to fill (2 points), or the 0 or 1 frontier cells left. Changes nothing.
    std::vector<FPoint> of_create_screen_symbol_fun2_new_pos() const;

    // Path from b back to a, both included; empty when they do not link.
    std::vector<CellPoint> of_find_path(CellPoint a, CellPoint b) const;
    // Two equal, linking cells, or empty when no move is left.
    std::vector<CellPoint> of_find_next() const;
    std::vector<CellPoint> of_find_next_near(int32_t row, int32_t column, bool& enclosed) const;

    // Storage and sound. Saved games and best scores live under the keys game_modes.h names,
    // the mode and slot texts used as they are. A
    // mode or slot text holding anything but letters, digits, "_" and "-", or longer than
    // 32 bytes, has no storage: its loads find nothing and its saves are dropped. A damaged
    // saved game (saved_game.h says what that is) loads nothing and leaves the model as it was.
    void of_save(const std::string& slot);
    bool of_load(const std::string& slot);
    // The mode's saved game at launch: "continue", or when that is damaged or missing the
    // "begin" slot (the same level's start), which then goes to "continue" too. False when
    // neither loads.
    bool of_resume();
    void of_save_max();
    // A round has ended (cleared, time up, no move, left): stores the best score at once when
    // it beats the stored one, so that nothing after it, a kill included, can lose it.
    void of_keep_best();
    void of_load_max();
    void of_save_clear(const std::string& slot);
    void of_init_app_data();
    void play_sound(const std::string& name);
    void play_music(const std::string& name);

    // Design units between the status bar and the bottom band of the visible screen: the
    // height a board has; 0 before the screen metrics are set.
    float board_free_height() const;

    // Board area width, bands and design size in design units.
    static constexpr int32_t kBoardWidth = 452;
    static constexpr int32_t kTopBand = 120;
    static constexpr int32_t kBottomBand = 90;
    static constexpr float kDesignWidth = 480.0f;
    static constexpr float kDesignHeight = 800.0f;
    static constexpr int32_t kSymbolImages = 60;
    // Largest board any screen gives; a board outside this is never made, and a saved game
    // claiming one is damaged.
    static constexpr int64_t kMaxRows = 64;
    static constexpr int64_t kMaxColumns = 32;
    // What a game can reach; a saved game holding more is damaged. Levels: of_start takes a
    // 32-bit index and starts level index + 1, and of_next stays at the last one. Combo: it restarts with every level, so at most
    // one link per pair of the largest board. Time: the largest board at 3.5 s a cell is
    // 7,168 s; a bound far above it keeps the time bonus (time left x 2000) far from
    // overflow. Score: a level of the largest board scores under 5.3 million with its
    // bonus, so 2^31 levels stay below 1.2e16; the bound leaves room for any points added.
    static constexpr int64_t kMaxLevel = int64_t{1} << 31;
    static constexpr int64_t kMaxCombo = kMaxRows * kMaxColumns / 2;
    static constexpr int64_t kMaxSeconds = 100'000;
    static constexpr int64_t kMaxScore = 100'000'000'000'000'000;

    const LevelState& level_state() const { return *this; }

    std::string mode;
    std::vector<std::string> symbol_images;
    int64_t symbol_kind_count = 0;
    int64_t score_max = 0;
    // The score the level in play began with: what a retry goes back to.
    int64_t score_start = 0;
    bool is_new_record = false;
    bool is_sound_on = true;
    bool is_music_on = true;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float scale_ui = 1.0f;
    ScreenSize visible_size;
    int32_t dialog_count = 0;
    int32_t pause_dialog_count = 0;

private:
    MorvekManager& operator=(MorvekManager&&) = default;

    // Columns from the mode and rows from the visible height, at least one row.
    void set_board_size_for_mode();
    // Deals a new board for the level with its full time and saves it in both slots.
    void start_level(int64_t level, int64_t score);
    // A saved level's start becomes the level in play.
    void apply_start(LevelState&& start);
};

// The one model instance, never replaced. Set before main, the object built by a dynamic
// initialiser: use it from main on, never from another static initialiser.
extern MorvekManager* g;
