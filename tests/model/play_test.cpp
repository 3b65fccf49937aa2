// The rules of play as the model answers them: a link, the countdown, the time bonus.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/morvek_manager.h"
#include "model_test_support.h"

namespace {

using Outcome = LinkResult::Outcome;

// A 3 x 3 board: row 0 is "0 1 0", row 1 "2 1 2" and row 2 empty. The 1s are neighbours,
// the 2s link through row 2, and the 0s are blocked until the 1s and 2s are gone.
const IntMatrix kSymbols = {{0, 1, 0}, {2, 1, 2}, {-1, -1, -1}};

void set_small_board(MorvekManager& m) {
    set_empty_board(m, 3, 3);
    m.screen_symbol = kSymbols;
}

TEST(MorvekManagerLink, OutcomesAndTheCombo) {
    struct Case {
        const char* what;
        CellPoint a, b;
        Outcome outcome;
        int64_t combo_after;
    };
    const std::vector<Case> cases = {
        {"neighbours", {0, 1}, {1, 1}, Outcome::linked, 4},
        {"round the top", {1, 0}, {1, 2}, Outcome::linked, 4},
        {"different symbols", {0, 0}, {1, 1}, Outcome::different_symbols, 0},
        {"blocked", {0, 0}, {0, 2}, Outcome::no_path, 0},
        {"the same cell", {0, 1}, {0, 1}, Outcome::not_a_pair, 3},
        {"off the board", {3, 1}, {0, 1}, Outcome::not_a_pair, 3},
        {"outside the counts", {0, 1}, {0, 3}, Outcome::not_a_pair, 3},
    };
    for (const Case& c : cases) {
        MorvekManager m;
        set_small_board(m);
        m.il_combo = 3;
        const LinkResult r = m.of_link(c.a, c.b);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(m.il_combo, c.combo_after) << c.what;
        if (!r.linked()) {
            EXPECT_EQ(m.screen_symbol, kSymbols) << c.what;
            EXPECT_EQ(m.score_current, 0) << c.what;
            EXPECT_TRUE(r.path.empty()) << c.what;
        }
    }
}

TEST(MorvekManagerLink, ClearsScoresAndSaysWhenTheBoardIsEmpty) {
    MorvekManager m;
    set_small_board(m);
    m.score_max = 25;
    LinkResult r = m.of_link({0, 1}, {1, 1});
    ASSERT_TRUE(r.linked());
    // The path runs from b back to a.
    EXPECT_EQ(r.path, (std::vector<CellPoint>{{1, 1}, {0, 1}}));
    EXPECT_EQ(r.symbol, 1);
    EXPECT_EQ(r.combo, 1);
    EXPECT_EQ(r.points, 10);
    EXPECT_EQ(m.score_current, 20);
    // 10 stays below the best of 25; 20 too.
    EXPECT_EQ(r.at_best, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(m.screen_symbol[0][1], -1);
    EXPECT_EQ(m.screen_symbol[1][1], -1);
    EXPECT_FALSE(r.cleared);

    r = m.of_link({1, 0}, {1, 2});
    ASSERT_TRUE(r.linked());
    EXPECT_EQ(r.points, 15);
    // 35 passes 25 (a new best, matched by itself), 50 too.
    EXPECT_EQ(r.at_best, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(m.score_max, 50);
    EXPECT_FALSE(r.cleared);
    r = m.of_link({0, 0}, {0, 2});
    ASSERT_TRUE(r.linked());
    EXPECT_EQ(r.combo, 3);
    EXPECT_TRUE(r.cleared);
    EXPECT_TRUE(m.is_passed());
}

TEST(MorvekManagerLink, TheFirstCellsPointsCanReachTheBestAlone) {
    MorvekManager m;
    set_small_board(m);
    m.score_current = 80;
    m.score_max = 100;
    m.il_combo = 2;  // 20 points a cell
    const LinkResult r = m.of_link({0, 1}, {1, 1});
    EXPECT_EQ(r.at_best, (std::array<bool, 2>{true, true}));
    set_small_board(m);
    m.score_current = 75;
    m.score_max = 100;
    m.il_combo = 1;  // 15 a cell: 90, then 105
    EXPECT_EQ(m.of_link({0, 1}, {1, 1}).at_best, (std::array<bool, 2>{false, true}));
}

TEST(MorvekManagerCountdown, TicksWarnsAndStopsAtZero) {
    MorvekManager m;
    EXPECT_EQ(m.of_tick_second(), CountdownTick::untimed);
    EXPECT_FALSE(m.of_time_is_up());
    m.time_total = 12;
    m.time_left = 12;
    EXPECT_EQ(m.of_tick_second(), CountdownTick::counting);
    EXPECT_EQ(m.of_tick_second(), CountdownTick::warning);
    EXPECT_EQ(m.time_left, 10);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.of_tick_second(), CountdownTick::counting);
    EXPECT_FALSE(m.of_time_is_up());
    EXPECT_EQ(m.of_tick_second(), CountdownTick::time_up);
    EXPECT_TRUE(m.of_time_is_up());
    EXPECT_EQ(m.of_tick_second(), CountdownTick::time_up);
    EXPECT_EQ(m.time_left, 0);
}

TEST(MorvekManagerCountdown, OffersGiveTimeBack) {
    MorvekManager m;
    m.time_total = 100;
    m.time_left = 90;
    m.of_continue_time(30);
    EXPECT_EQ(m.time_left, 100);
    m.of_gift_time(30);
    EXPECT_EQ(m.time_total, 130);
    EXPECT_EQ(m.time_left, 130);
}

TEST(MorvekManagerBonus, TimeLeftTimes2000OverTheTotalFromOneHundred) {
    struct Case {
        int64_t total, left, bonus;
    };
    for (const Case c : {Case{0, 0, 0}, Case{100, 100, 2000}, Case{100, 5, 100},
                         Case{100, 4, 0}, Case{300, 15, 100}, Case{300, 14, 0}}) {
        MorvekManager m;
        m.mode = "!";  // no storage
        m.time_total = c.total;
        m.time_left = c.left;
        m.score_current = 7;
        EXPECT_EQ(m.of_time_bonus(), c.bonus) << c.total << " " << c.left;
        EXPECT_EQ(m.score_current, 7 + c.bonus);
    }
}

TEST(MorvekManagerRecord, ClaimedOncePerMode) {
    MorvekManager m;
    EXPECT_TRUE(m.of_claim_new_record());
    EXPECT_FALSE(m.of_claim_new_record());
    EXPECT_TRUE(m.is_new_record);
}

}  // namespace
