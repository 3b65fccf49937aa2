// One player's evening through the real program: from launch and the menu into a mode, a level
// cleared to the next, back to the menu by the pause dialog and into the mode again where it
// was left, then a lost level left from the failure dialog, which starts the mode afresh.
#include "flow_driver.h"
#include "launch_fixture.h"

namespace flow {
namespace {

using GameStory = LaunchTest;

TEST_F(GameStory, MenuToLevelsAndBack) {
    launch_to_menu();
    ASSERT_TRUE(tap_button("button_play1"));
    step_frame();
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(g->game_level, 1);
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(play_level());
    step(5.5);
    LayerGame* second = game();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g->game_level, 2);
    const int64_t score = g->score_current;
    EXPECT_GT(score, 0);

    // Level 2: one link, then back to the menu through the pause dialog.
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(link_pair());
    step_frame();
    const std::string saved = stored("llk_save_continue_1_continue");
    ASSERT_TRUE(tap_button("button_pause"));
    ASSERT_TRUE(tap_button("button_home"));
    step_frame();
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_TRUE(find("button_play1")->is_visible_in_tree());
    EXPECT_EQ(g->dialog_count, 0);

    // The mode comes back at the start of level 2 with the points it had there.
    ASSERT_TRUE(tap_button("button_play1"));
    step_frame();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(g->game_level, 2);
    EXPECT_EQ(g->score_current, score);
    EXPECT_EQ(stored("llk_save_continue_1_continue"), saved);

    // Lost on time; home from the failure dialog gives the mode up.
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(run_out_of_time());
    step(0.7);
    ASSERT_TRUE(tap_button("button_home"));
    step_frame();
    EXPECT_EQ(director().scene_count(), 1u);
    ASSERT_TRUE(tap_button("button_play1"));
    step_frame();
    EXPECT_EQ(g->game_level, 1);
    EXPECT_EQ(g->score_current, 0);
}

}  // namespace
}  // namespace flow
