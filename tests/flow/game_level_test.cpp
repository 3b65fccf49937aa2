// A level of the game scene from its creation to the next level's scene, with the timings a
// player sees: the offer, the ready-go cue, the countdown, the success sequence.
#include "flow_fixture.h"

namespace flow {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTolerance = kFrame / 2;

using GameLevel = FlowTest;

TEST_F(GameLevel, PlayedByTapsToTheNextLevelsScene) {
    LayerGame* first = open_game("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_resume_game", "of_umeng_start"}));
    EXPECT_EQ(host.calls()[1].longs, std::vector<int64_t>{1001});
    EXPECT_EQ(backend->recorded_audio().current_music(), "music/music_menu.mp3");

    ASSERT_TRUE(start_round());
    EXPECT_TRUE(first->is_started());
    const int64_t level = g->game_level;
    const int64_t score_before = g->score_current;

    // The last link decides the round within the tap.
    while (!g->is_passed()) {
        ASSERT_TRUE(link_pair());
        if (!g->is_passed()) step_frame();
    }
    EXPECT_TRUE(first->is_over());
    EXPECT_FALSE(first->is_playing());
    EXPECT_GT(g->score_current, score_before);
    EXPECT_TRUE(played("music/sound_cheers.mp3"));
    host.clear();

    // Label 2.0 s after success, first request 2.5 s later, second and the next scene 1.0 s
    // after that.
    EXPECT_NEAR(seconds_until([&] { return played("music/sound_succ.mp3"); }), 2.0, kTolerance);
    EXPECT_NEAR(seconds_until([&] { return host_count("of_show_full_ad_0_succ") == 1; }), 2.5,
                kTolerance);
    EXPECT_EQ(game(), first);
    EXPECT_NEAR(seconds_until([&] { return host_count("of_show_full_ad_1_succ") == 1; }), 1.0,
                kTolerance);
    step_frame();
    LayerGame* next = game();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(director().scene_count(), 2u);
    EXPECT_EQ(g->game_level, level + 1);
    EXPECT_FALSE(next->is_started() || next->is_playing() || next->is_over());
    EXPECT_NE(
        stored("llk_save_continue_1_continue").find("[game_level]" + std::to_string(level + 1)),
        std::string::npos);
    EXPECT_EQ(stored("llk_save_continue_1_continue"), stored("llk_save_continue_1_begin"));
    // The new scene reports its level start like the first.
    EXPECT_EQ(host_count("of_umeng_start"), 1);

    // And the next level starts as the first did.
    ASSERT_TRUE(start_round());
    EXPECT_TRUE(next->is_playing());
}

// The step timings of one level, each measured from the step before it.
TEST_F(GameLevel, FollowsTheTimingTable) {
    host.set_answer("of_oriad_can_play", 0);
    choose_mode("2");
    director().run_with_scene(engine::Scene::create());
    step_frame();
    director().push_scene(LayerGame::createScene());
    EXPECT_NEAR(seconds_until([] { return find("node_ad_gift") != nullptr; }), 0.5, kTolerance);
    LayerGame* layer = game();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->is_playing());

    ASSERT_TRUE(tap_button("button_play"));
    EXPECT_EQ(find("node_ad_gift"), nullptr);
    EXPECT_TRUE(played("music/sound_readygo.mp3"));
    EXPECT_NEAR(seconds_until([&] { return layer->is_playing(); }), 0.5, kTolerance);

    const int64_t total = g->time_left;
    EXPECT_NEAR(seconds_until([&] { return g->time_left == total - 1; }), 2.0, kTolerance);
    EXPECT_NEAR(seconds_until([&] { return g->time_left == total - 2; }), 1.0, kTolerance);
    EXPECT_NEAR(seconds_until([&] { return g->time_left == total - 3; }), 1.0, kTolerance);

    // The pause dialog asks for its second advertisement 3.0 s after it opens.
    ASSERT_TRUE(tap_button("button_pause"));
    EXPECT_EQ(host_count("of_show_full_ad_0"), 1);
    EXPECT_NEAR(seconds_until([&] { return host_count("of_show_full_ad_1") == 1; }), 3.0,
                kTolerance);
    ASSERT_TRUE(tap_button("button_close"));
    EXPECT_TRUE(layer->is_playing());

    // A board without a move: the notice at the fifth idle tick, the failure dialog 5.9 s on.
    fill_without_moves();
    ASSERT_TRUE(g->of_find_next().empty());
    EXPECT_GT(seconds_until([&] { return played("music/sound_gameover.mp3"); }), 0.0);
    EXPECT_TRUE(layer->is_over());
    EXPECT_TRUE(layer->is_playing());
    EXPECT_NEAR(seconds_until([] { return find("dialog_fail") != nullptr; }), 5.9, kTolerance);
    EXPECT_TRUE(layer->is_fail_shown());
}

// Every frame presented while one level's scene gives way to the next (a cleared level, a
// retry) shows a whole screen: the old scene as it stood, then the new one, never an empty one
// in between.
TEST_F(GameLevel, NoFrameBetweenTwoLevelScenesIsEmpty) {
    const double screen = static_cast<double>(view_size.width) * view_size.height;
    auto watch_until_replaced = [&](LayerGame* old_layer, double limit) {
        int frames = 0;
        const double start = director().clock();
        while (director().clock() - start < limit) {
            const std::uint64_t before = backend->submitted_frames();
            step_frame();
            if (backend->submitted_frames() == before) continue;
            ++frames;
            EXPECT_GE(director().draw_list().filled_pixels(), screen)
                << "frame " << frames << " at " << director().clock() - start << " s";
            if (game() && game() != old_layer) return true;
        }
        return false;
    };
    LayerGame* first = open_game("1");
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(play_level());
    EXPECT_TRUE(watch_until_replaced(first, 8.0)) << "no next level";

    LayerGame* second = game();
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(tap_button("button_pause"));
    ASSERT_TRUE(tap_button("button_retry"));
    EXPECT_TRUE(watch_until_replaced(second, 1.0)) << "no retried level";
}

}  // namespace
}  // namespace flow
