// How a level is lost: time up with or without a continue by video, no move left, and the
// failure dialog's retry and home.
#include "flow_fixture.h"

namespace flow {
namespace {

using GameEnd = FlowTest;

// Starts the round and lets its time run out (a few seconds, not the whole allowance).
LayerGame* play_until_time_up(FlowTest& t, int64_t seconds_left = 3) {
    LayerGame* layer = t.open_game("1");
    start_round();
    g->time_left = seconds_left;
    step(2.0 + static_cast<double>(seconds_left - 1));
    return layer;
}

TEST_F(GameEnd, TimeUpWithoutAVideoOpensTheFailureDialog) {
    for (bool method_missing : {false, true}) {
        SCOPED_TRACE(method_missing ? "host lacks the check" : "host answers 0");
        if (method_missing) host.set_missing("of_vedio_can_play");
        LayerGame* layer = play_until_time_up(*this);
        EXPECT_EQ(g->time_left, 0);
        EXPECT_TRUE(layer->is_over());
        EXPECT_FALSE(layer->is_playing());
        EXPECT_EQ(find("node_dialog_goon"), nullptr);
        EXPECT_TRUE(is_visible("dialog_fail"));
        EXPECT_TRUE(played("music/sound_fail.mp3"));
        // The countdown goes on ticking but counts nothing.
        step(3.0);
        EXPECT_EQ(g->time_left, 0);
        ASSERT_TRUE(tap_button("button_home"));
        step_frame();
        clear_sounds();
    }
}

TEST_F(GameEnd, ContinueByVideoAddsTimeAndWarnsAgainAtTen) {
    host.set_answer("of_vedio_can_play", 1);
    LayerGame* layer = play_until_time_up(*this, 11);
    EXPECT_EQ(times_played("music/sound_time_out.mp3"), 1);
    ASSERT_TRUE(is_visible("node_dialog_goon"));
    for (const char* hidden : {"sp_rate_first", "sp_goon_rate", "button_rate"}) {
        EXPECT_FALSE(is_visible(hidden)) << hidden;
    }
    EXPECT_EQ(find("dialog_fail"), nullptr);
    EXPECT_TRUE(layer->is_over());
    EXPECT_FALSE(layer->is_playing());

    host.clear();
    ASSERT_TRUE(tap_button("button_video"));
    EXPECT_EQ(find("node_dialog_goon"), nullptr);
    EXPECT_TRUE(layer->is_playing());
    EXPECT_FALSE(layer->is_over());
    EXPECT_EQ(g->time_left, std::min<int64_t>(g->time_total, 30));
    ASSERT_GE(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].method, "of_vedio_play");
    EXPECT_EQ(host.calls()[1].method, "of_umeng_use");
    EXPECT_EQ(host.calls()[1].text, "video");
    EXPECT_EQ(host.calls()[1].longs, (std::vector<int64_t>{1, 1}));
    EXPECT_TRUE(played("music/sound_award.mp3"));

    // The board is as it was and takes taps again; the warning sounds on the next pass.
    ASSERT_TRUE(link_pair());
    clear_sounds();
    step(static_cast<double>(g->time_left - 10) + 0.01);
    EXPECT_EQ(g->time_left, 10);
    EXPECT_EQ(times_played("music/sound_time_out.mp3"), 1);

    // A second time-up offers the continue again; declining it fails the level.
    step(10.0);
    ASSERT_TRUE(is_visible("node_dialog_goon"));
    ASSERT_TRUE(tap_button("button_close"));
    EXPECT_EQ(find("node_dialog_goon"), nullptr);
    EXPECT_TRUE(is_visible("dialog_fail"));
    EXPECT_TRUE(layer->is_fail_shown());
}

TEST_F(GameEnd, ContinueGivesAtMostTheLevelsAllowance) {
    host.set_answer("of_vedio_can_play", 1);
    for (int64_t total : {20, 100}) {
        LayerGame* layer = open_game("1");
        start_round();
        g->time_total = total;
        ASSERT_TRUE(run_out_of_time());
        ASSERT_TRUE(tap_button("button_video"));
        EXPECT_EQ(g->time_left, std::min<int64_t>(total, 30)) << total;
        EXPECT_TRUE(layer->is_playing());
        director().pop_scene();
        step_frame();
    }
}

TEST_F(GameEnd, FailureRetryPlaysTheLevelAgainFromItsStart) {
    open_game("1");
    const IntMatrix start_board = g->screen_symbol;
    start_round();
    ASSERT_TRUE(link_pair());
    step_frame();
    ASSERT_TRUE(run_out_of_time());
    LayerGame* failed = game();
    ASSERT_TRUE(is_visible("button_retry"));
    host.clear();
    clear_sounds();
    ASSERT_TRUE(tap_button("button_retry"));
    EXPECT_TRUE(played("music/combo0.mp3"));
    // Only the pause dialog's retry reports a failure.
    EXPECT_EQ(host_count("of_umeng_fail"), 0);
    step_frame();
    LayerGame* again = game();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, failed);
    // The board the level was dealt, not its mirror image.
    EXPECT_EQ(g->screen_symbol, start_board);
    EXPECT_EQ(g->time_left, g->time_total);
}

TEST_F(GameEnd, FailureHomeStartsTheModeAfreshAndLeaves) {
    // A mode resumed at level 2 with points gives them up when left from the failure dialog.
    choose_mode("3");
    g->score_current = 500;
    g->of_next();
    push_game();
    ASSERT_EQ(g->game_level, 2);
    start_round();
    ASSERT_TRUE(run_out_of_time());
    ASSERT_TRUE(tap_button("button_home"));
    step_frame();
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_EQ(g->game_level, 1);
    EXPECT_EQ(g->score_current, 0);
    const std::string saved = stored("llk_save_continue_3_continue");
    EXPECT_NE(saved.find("[game_level]1[game_level]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[score_current]0[score_current]"), std::string::npos) << saved;
    EXPECT_EQ(backend->recorded_audio().current_music(), "music/music_menu.mp3");
}

TEST_F(GameEnd, NoMoveAndTimeUpTogetherOpenOneFailureDialog) {
    LayerGame* layer = open_game("1");
    start_round();
    fill_without_moves();
    ASSERT_GT(seconds_until([&] { return played("music/sound_gameover.mp3"); }, 10.0), 0.0);
    EXPECT_TRUE(layer->is_over());
    // Touches still reach the board during the notice; no link is possible.
    EXPECT_TRUE(layer->is_playing());
    g->time_left = 2;
    step(6.0);
    ASSERT_TRUE(is_visible("dialog_fail"));
    int dialogs = 0;
    for (engine::Node* child : layer->children()) dialogs += child->name() == "dialog_fail";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(times_played("music/sound_fail.mp3"), 1);
    EXPECT_EQ(find("node_dialog_goon"), nullptr);
}

TEST_F(GameEnd, UntimedLevelNeverRunsOutButStillFindsNoMove) {
    LayerGame* layer = open_game("1");
    ASSERT_TRUE(start_round());
    g->time_total = 0;
    g->time_left = 0;
    step(4.0);
    EXPECT_EQ(g->time_left, 0);
    EXPECT_TRUE(layer->is_playing());
    EXPECT_FALSE(layer->is_over());
    fill_without_moves();
    EXPECT_GT(seconds_until([&] { return played("music/sound_gameover.mp3"); }, 8.0), 0.0);
    EXPECT_TRUE(layer->is_over());
    EXPECT_EQ(g->time_left, 0);
}

// A record reached in a round is stored the moment the round ends, however it ends: a kill
// right after (nothing else runs) keeps it. The stored best of 5 is beaten by the first link.
struct RoundEnd {
    const char* how;
    bool video;  // the host offers a continue by video
    void (*end)(LayerGame&);
};

const RoundEnd kRoundEnds[] = {
    // Too little time left for a bonus, so nothing but the round's end stores the record.
    {"cleared late", false,
     [](LayerGame&) {
         g->time_left = 1;
         ASSERT_TRUE(play_level());
     }},
    {"time up", false, [](LayerGame&) { ASSERT_TRUE(run_out_of_time()); }},
    {"time up with a continue offered", true, [](LayerGame&) { ASSERT_TRUE(run_out_of_time()); }},
    {"no move left", false,
     [](LayerGame& layer) {
         fill_without_moves();
         while (!layer.is_over()) step_frame();
     }},
    {"left from the pause menu", false,
     [](LayerGame&) {
         ASSERT_TRUE(tap_button("button_pause"));
         ASSERT_TRUE(tap_button("button_home"));
     }},
    {"retried from the pause menu", false,
     [](LayerGame&) {
         ASSERT_TRUE(tap_button("button_pause"));
         ASSERT_TRUE(tap_button("button_retry"));
     }},
};

TEST_F(GameEnd, ARecordIsStoredTheMomentTheRoundEnds) {
    for (const RoundEnd& round : kRoundEnds) {
        SCOPED_TRACE(round.how);
        host.set_answer("of_vedio_can_play", round.video ? 1 : 0);
        LayerGame* layer = open_game("1");
        g->score_max = 5;
        g->of_save_max();
        ASSERT_TRUE(start_round());
        ASSERT_TRUE(link_pair());
        step_frame();
        ASSERT_GT(g->score_current, 5);
        EXPECT_EQ(stored("llk_save_max_1"), "5") << "stored before the round ended";
        round.end(*layer);
        const int64_t best = g->score_max;
        EXPECT_EQ(stored("llk_save_max_1"), std::to_string(best));
        EXPECT_GT(best, 5);
        step_frame();
        while (director().scene_count() > 1) {
            director().pop_scene();
            step_frame();
        }
    }
}

}  // namespace
}  // namespace flow
