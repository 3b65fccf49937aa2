// The table of modes: the game's three, and a fourth planted in it that plays through the
// model alone.
#include "model/game_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../storage/fake_services.h"
#include "model/morvek_manager.h"
#include "model_test_support.h"

namespace {

TEST(GameModes, TheGamesThreeAndTheirKeys) {
    EXPECT_EQ(game_mode_ids(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(game_mode_list(), "1, 2 and 3");
    EXPECT_EQ(game_mode_list("board:", " or "), "board:1, board:2 or board:3");
    EXPECT_EQ(find_game_mode("4"), nullptr);
    EXPECT_EQ(&game_mode_rules("4"), &game_modes().front());
    EXPECT_EQ(best_score_key("2"), "llk_save_max_2");
    EXPECT_EQ(saved_game_key("3", "begin"), "llk_save_continue_3_begin");
}

// A row planted in the table for one test, taken out again whatever happens.
class PlantedMode {
public:
    explicit PlantedMode(GameMode mode) { game_modes().push_back(std::move(mode)); }
    ~PlantedMode() { game_modes().pop_back(); }
    PlantedMode(const PlantedMode&) = delete;
    PlantedMode& operator=(const PlantedMode&) = delete;
};

TEST(GameModes, AFourthRowGeneratesLinksTimesAndSaves) {
    FakeServices services;
    const PlantedMode planted({"4", "Huge", 12, 40, 1.5f});
    MorvekManager m;
    set_screen(m, 480, 800);
    m.of_init_model("4");
    // 452 / 12 gives 37-unit cells: 15 rows between the bands of an 800-high screen.
    EXPECT_EQ(m.column_count, 12);
    EXPECT_EQ(m.row_count, 15);
    EXPECT_EQ(m.symbol_kind_count, 40);
    // The kinds are a window of 40 ids, from where the level's draw starts.
    std::set<int32_t> kinds;
    for (const auto& row : m.screen_symbol) {
        ASSERT_EQ(row.size(), 12u);
        for (int32_t id : row) {
            EXPECT_GE(id, 0);
            kinds.insert(id);
        }
    }
    EXPECT_LE(kinds.size(), 40u);
    EXPECT_GT(kinds.size(), 20u);
    // 180 cells at level 1: 3.4 s each.
    EXPECT_EQ(m.time_total, 612);
    EXPECT_TRUE(services.has("llk_save_continue_4_continue"));
    EXPECT_TRUE(services.has("llk_save_continue_4_begin"));

    const std::vector<CellPoint> pair = m.of_find_next();
    ASSERT_EQ(pair.size(), 2u);
    const LinkResult link = m.of_link(pair[0], pair[1]);
    ASSERT_TRUE(link.linked());
    EXPECT_EQ(m.score_current, 20);
    EXPECT_EQ(m.of_tick_second(), CountdownTick::counting);
    EXPECT_EQ(m.time_left, 611);
    m.of_save("continue");
    m.of_save_max();

    MorvekManager resumed;
    set_screen(resumed, 480, 800);
    resumed.of_init_model("4");
    EXPECT_EQ(resumed.score_current, 20);
    EXPECT_EQ(resumed.score_max, 20);
    EXPECT_EQ(resumed.time_left, 611);
    EXPECT_EQ(resumed.column_count, 12);

    // Its floor: at level 30 a cell would get 0.6 s; the row says 1.5.
    resumed.game_level = 30;
    resumed.of_cal_total_time();
    EXPECT_EQ(resumed.time_total, 270);
}

}  // namespace
