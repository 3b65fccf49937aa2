/*
 * Checks the game model's numbers and rules: default values, time allowance, board size per mode,
 * level starts, scoring and the test for a cleared board. Apart from the two tests on the global
 * g, the tests build their own MorvekManager, so no state passes between them. Table tests build a
 * new model for each row, or for each mode within a row, set its inputs and compare the outcome
 * with literal numbers. Where board size matters, the screen size is set before of_init_model,
 * because the row count depends on it.
 */
#include "model/morvek_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/fresh_game.h"
#include "model_test_support.h"

namespace {

// Nothing here creates g, so it must already exist. The defaults are read from a new local object
// instead, because another test in the same process may have changed g.
TEST(MorvekManagerGlobal, ExistsBeforeMainWithConstructorDefaults) {
    ASSERT_NE(g, nullptr);
    const MorvekManager fresh;
    EXPECT_EQ(fresh.mode, "");
    EXPECT_EQ(fresh.game_level, 1);
    EXPECT_EQ(fresh.score_target, 0);
    EXPECT_EQ(fresh.score_max, 0);
    EXPECT_EQ(fresh.score_current, 0);
    EXPECT_FALSE(fresh.is_new_record);
    EXPECT_TRUE(fresh.symbol_images.empty());
    EXPECT_TRUE(fresh.screen_map.empty());
    EXPECT_TRUE(fresh.screen_symbol.empty());
}

// A flow test that played a game leaves none of it to the next one.
TEST(MorvekManagerGlobal, ResetGivesTheFreshGameInPlace) {
    const FreshGame fresh_after;
    // Comparing this pointer after reset shows that the object is restored where it stands, so
    // pointers to it that are held elsewhere stay usable.
    MorvekManager* const before = g;
    g->visible_size = {480, 800};
    g->of_init_model("2");
    g->of_start(0);
    g->of_add_score(50);
    g->is_sound_on = false;
    g->dialog_count = 2;
    g->reset();
    EXPECT_EQ(g, before);
    const MorvekManager fresh;
    EXPECT_EQ(g->mode, fresh.mode);
    EXPECT_EQ(g->game_level, fresh.game_level);
    EXPECT_EQ(g->score_current, fresh.score_current);
    EXPECT_EQ(g->row_count, fresh.row_count);
    EXPECT_TRUE(g->screen_map.empty());
    EXPECT_TRUE(g->symbol_images.empty());
    EXPECT_EQ(g->is_sound_on, fresh.is_sound_on);
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(g->visible_size.width, 0.0f);
}

// The cells field is the number of cells with map value 1, and seconds is the result expected in
// both time_total and time_left.
struct TimeCase {
    std::string mode;
    int64_t level;
    int32_t cells;
    int64_t seconds;
};

// Expected values follow the 32-bit float steps; 87 and 142 are the documented examples.
TEST(MorvekManagerTime, AllowanceFollowsFloatStepsAndModeFloors) {
    // The rows fit 3.5 s per cell less 0.1 s per level, down to a floor of 0.6, 1.0 or 1.2 s for
    // modes "1", "2" and "3", with the product cut to whole seconds. Level 1 with 42 cells gives
    // 3.4 * 42 = 142.8, so 142. Exact arithmetic would give 1.1 * 80 = 88 at level 24, but the
    // float steps end just below that, so 87.
    const std::vector<TimeCase> cases = {
        {"1", 1, 42, 142},
        {"2", 24, 80, 87},
        {"1", 24, 80, 87},
        {"3", 24, 80, 96},
        {"1", 10, 70, 175},
        {"2", 13, 100, 219},
        {"3", 5, 88, 264},
        {"1", 28, 42, 29},
        {"1", 29, 42, 25},
        {"1", 60, 42, 25},
        {"2", 25, 80, 80},
        {"2", 40, 80, 80},
        {"3", 22, 130, 169},
        {"3", 23, 130, 156},
        {"3", 30, 130, 156},
        {"1", 1, 0, 0},
        // Any other mode text has the floor of mode "1".
        {"", 60, 42, 25},
        {"22", 60, 42, 25},
        {"32", 60, 42, 25},
        {"x", 60, 42, 25},
        // Levels no game sets: the allowance grows, then stops at the bound rather than
        // converting a float beyond 64 bits.
        {"1", -2000, 42, 8547},
        {"1", -30000, 42, MorvekManager::kMaxSeconds},
        {"1", -1'000'000'000'000'000'000, 100, MorvekManager::kMaxSeconds},
        {"1", INT64_MIN, 42, MorvekManager::kMaxSeconds},
        {"3", INT64_MAX, 42, 50},
    };
    for (const auto& c : cases) {
        MorvekManager m;
        m.mode = c.mode;
        m.game_level = c.level;
        // Only cells of map value 1 count; a 0 cell and a 2 cell are added to show it.
        m.screen_map = {std::vector<int32_t>(static_cast<size_t>(c.cells), 1), {0, 2}};
        // No row expects -7, so the last check fails if the call leaves time_left unwritten.
        m.time_left = -7;
        m.of_cal_total_time();
        EXPECT_EQ(m.time_total, c.seconds) << "mode '" << c.mode << "' level " << c.level;
        EXPECT_EQ(m.time_left, c.seconds);
    }
}

// One visible area, with the row counts expected for modes "1", "2" and "3" in that order.
struct RowsCase {
    float width, height;
    int64_t rows1, rows2, rows3;
};

TEST(MorvekManagerInitModel, RowsFitTheVisibleHeight) {
    // Proportions decide the count: 720x1280 and 1080x1920 are both 9:16 and expect the same rows.
    // At a height of 800, the wider 600 gives 5 rows in mode "1" where 480 gives 7.
    const std::vector<RowsCase> cases = {
        {480, 800, 7, 10, 13},
        {720, 1280, 8, 11, 14},
        {1080, 1920, 8, 11, 14},
        {1080, 2340, 11, 14, 18},
        {600, 800, 5, 7, 9},
        // Too small for one row: one row all the same.
        {480, 200, 1, 1, 1},
        {480, 260, 1, 1, 1},
        {0, 0, 1, 1, 1},
        // Taller than any phone: capped.
        {100, 100000, 64, 64, 64},
    };
    for (const auto& c : cases) {
        const int64_t expected[] = {c.rows1, c.rows2, c.rows3};
        const char* modes[] = {"1", "2", "3"};
        const int64_t columns[] = {6, 8, 10};
        for (int i = 0; i < 3; ++i) {
            MorvekManager m;
            set_screen(m, c.width, c.height);
            m.of_init_model(modes[i]);
            EXPECT_EQ(m.row_count, expected[i]) << c.width << "x" << c.height << " mode " << i + 1;
            EXPECT_EQ(m.column_count, columns[i]);
            EXPECT_EQ(m.screen_map.size(), static_cast<size_t>(expected[i]));
        }
    }
}

TEST(MorvekManagerInitModel, ModeTableAndFreshLevelOne) {
    const std::vector<std::tuple<std::string, int64_t, int64_t>> cases = {
        {"1", 6, 20}, {"2", 8, 30}, {"3", 10, 60}, {"", 6, 20}, {"23", 6, 20}, {"0", 6, 20},
    };
    for (const auto& [mode, columns, kinds] : cases) {
        MorvekManager m;
        set_screen(m, 480, 800);
        // These leftovers from an earlier game must be gone after of_init_model, which is why they
        // are set to values that differ from the defaults.
        m.score_current = 55;
        m.score_target = 9;
        m.is_new_record = true;
        m.of_init_model(mode);
        // Unknown mode text is stored unchanged, although the columns and symbol kinds then come
        // from mode "1".
        EXPECT_EQ(m.mode, mode);
        EXPECT_EQ(m.column_count, columns) << mode;
        EXPECT_EQ(m.symbol_kind_count, kinds) << mode;
        EXPECT_EQ(m.game_level, 1);
        EXPECT_EQ(m.score_current, 0);
        EXPECT_EQ(m.score_target, 0);
        EXPECT_EQ(m.score_max, 0);
        EXPECT_FALSE(m.is_new_record);
        // The list has 60 entries in every mode, even where fewer kinds are in play. The assert
        // stops the test before front() and back() could be called on an empty list.
        ASSERT_EQ(m.symbol_images.size(), 60u);
        EXPECT_EQ(m.symbol_images.front(), "f0.png");
        EXPECT_EQ(m.symbol_images.back(), "f59.png");
        // A board without symbols counts as passed, so false here proves that of_init_model has
        // already placed some.
        EXPECT_FALSE(m.is_passed());
        EXPECT_EQ(m.time_left, m.time_total);
    }
}

TEST(MorvekManagerStart, ResetsBoardComboAndScoreForANewGame) {
    MorvekManager m;
    set_screen(m, 480, 800);
    m.of_init_model("2");
    m.score_current = 40;
    m.il_combo = 6;
    // The argument is one less than the level that starts: 3 starts level 4. The score of 40
    // carries over, while the combo is cleared.
    ASSERT_TRUE(m.of_start(3));
    EXPECT_EQ(m.game_level, 4);
    EXPECT_EQ(m.score_current, 40);
    EXPECT_EQ(m.il_combo, 0);
    ASSERT_EQ(m.screen_map.size(), 10u);
    for (size_t r = 0; r < 10; ++r) {
        EXPECT_EQ(m.screen_map[r], std::vector<int32_t>(8, 1));
        ASSERT_EQ(m.screen_symbol[r].size(), 8u);
        for (int32_t id : m.screen_symbol[r]) EXPECT_GE(id, 0);
    }
    // 80 cells at level 4: 3.1 s each.
    EXPECT_EQ(m.time_total, 248);
    EXPECT_EQ(m.time_left, 248);

    // Starting from 0 means a new game, so this is the call that also clears the score. The later
    // of_next moves on to level 2 and keeps the 12 points.
    ASSERT_TRUE(m.of_start(0));
    EXPECT_EQ(m.game_level, 1);
    EXPECT_EQ(m.score_current, 0);

    m.score_current = 12;
    ASSERT_TRUE(m.of_next());
    EXPECT_EQ(m.game_level, 2);
    EXPECT_EQ(m.score_current, 12);
}

TEST(MorvekManagerScore, RaisesBestOnlyWhenPassed) {
    MorvekManager m;
    m.score_max = 100;
    m.score_current = 90;
    // The return value tells whether the best score was raised. Zero and negative amounts are
    // ignored, so 90 stays 90.
    EXPECT_FALSE(m.of_add_score(0));
    EXPECT_FALSE(m.of_add_score(-5));
    EXPECT_EQ(m.score_current, 90);
    // Reaching 100 only equals the best score and is no record; the next 5 points make 105 and
    // raise it.
    EXPECT_FALSE(m.of_add_score(10));
    EXPECT_EQ(m.score_current, 100);
    EXPECT_EQ(m.score_max, 100);
    EXPECT_TRUE(m.of_add_score(5));
    EXPECT_EQ(m.score_current, 105);
    EXPECT_EQ(m.score_max, 105);
}

TEST(MorvekManagerPassed, CountsOnlySymbolsOnPlayableCells) {
    struct Case {
        IntMatrix map, symbols;
        bool passed;
    };
    // A symbol blocks passing only if its id is 0 or more and its map value is 1. In the fourth
    // row, 5 and 7 lie on map values 0 and 2, and -1 and -3 both mean empty, so the board is
    // passed.
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{{1, 1}}, {{-1, -1}}, true},
        {{{1, 1}}, {{-1, 0}}, false},
        {{{0, 2}, {1, 1}}, {{5, 7}, {-1, -3}}, true},
        {{{0, 1}}, {{5, 59}}, false},
        // Ragged maps are read only where both hold a cell.
        {{{1}}, {{-1, 4}}, true},
    };
    for (const auto& c : cases) {
        MorvekManager m;
        m.screen_map = c.map;
        m.screen_symbol = c.symbols;
        EXPECT_EQ(m.is_passed(), c.passed);
    }
}

}  // namespace
