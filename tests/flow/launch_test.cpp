// Launch and the application's trips to the background and back, on the menu and in a game.
#include <gtest/gtest.h>

#include "engine/headless/recording_audio.h"
#include "launch_fixture.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "scenes/layer_menu.h"

namespace flow {
namespace {

using Kind = engine::headless::AudioCall::Kind;

class LifecycleTest : public LaunchTest {
protected:
    std::vector<Kind> music_calls() const {
        std::vector<Kind> kinds;
        for (const auto& call : backend->audio_calls()) {
            if (call.kind == Kind::pause_music || call.kind == Kind::resume_music) {
                kinds.push_back(call.kind);
            }
        }
        return kinds;
    }

    // Into a running level of mode 1 from the menu: the round-start offer, its play button,
    // the ready-go cue.
    void play_a_level() {
        launch_to_menu();
        tap("button_play1");
        backend->step_frame();
        ASSERT_NE(find("layer_game_current"), nullptr);
        backend->run_for(0.5);
        tap("button_play");
        backend->run_for(0.6);
        ASSERT_TRUE(dynamic_cast<LayerGame*>(find("layer_game_current"))->is_playing());
    }

    void away_and_back() {
        backend->go_background();
        backend->run_for(3.0);
        backend->go_foreground();
    }
};

TEST_F(LifecycleTest, EntryPointLogsOneLineAndReplacesTheApplication) {
    morvek_native_init(nullptr);
    MorvekApplication* first = morvek_native_application();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::debug);
    EXPECT_EQ(log.lines()[0].tag, "main");
    EXPECT_EQ(log.lines()[0].message, "morvek_native_init");

    morvek_native_init(nullptr);
    EXPECT_NE(morvek_native_application(), first);
    EXPECT_EQ(engine::Application::instance(), morvek_native_application());
}

TEST_F(LifecycleTest, LaunchAsksForTheSurfaceAndStartsLoading) {
    launch();
    const engine::ViewAttributes& a = backend->view_attributes();
    EXPECT_EQ(std::vector<int>({a.red_bits, a.green_bits, a.blue_bits, a.alpha_bits, a.depth_bits,
                                a.stencil_bits, a.samples}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
    EXPECT_EQ(a.title, "My Game") << "the headless backend has no view before launch";
    EXPECT_FLOAT_EQ(static_cast<float>(director().frame_interval()), 1.0f / 60.0f);
    backend->step_frame();
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_NE(find("loadingbar_percent"), nullptr);
    EXPECT_EQ(find("button_play1"), nullptr);
}

// In the background nothing advances: the loading panel waits where it was.
TEST_F(LifecycleTest, BackgroundStopsTheLoopAndPausesTheMusic) {
    launch_to_menu();
    backend->go_background();
    EXPECT_FALSE(director().is_loop_running());
    EXPECT_TRUE(backend->recorded_audio().is_music_paused());
    backend->run_for(10.0);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "") << "the 5 s on the menu are not up";
    backend->go_foreground();
    EXPECT_TRUE(director().is_loop_running());
    EXPECT_EQ(music_calls(), (std::vector<Kind>{Kind::pause_music, Kind::resume_music}));
    backend->run_for(5.0);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "1");
}

TEST_F(LifecycleTest, MusicSwitchedOffStaysPausedAfterTheReturn) {
    store("ib_music", "false");
    launch_to_menu();
    away_and_back();
    EXPECT_EQ(music_calls(), (std::vector<Kind>{Kind::pause_music}));
}

// The icon advertisement is shown exactly on a 1 from the host, asked again on every return.
TEST_F(LifecycleTest, ReturnRefreshesTheIconAd) {
    launch_to_menu();
    const std::pair<std::int64_t, bool> cases[] = {{1, true}, {0, false}, {2, false}, {1, true}};
    for (const auto& [answer, visible] : cases) {
        host.set_answer("of_iconad_can_play", answer);
        away_and_back();
        EXPECT_EQ(find("button_iconad")->is_visible(), visible) << answer;
    }
}

// A running level gets exactly one pause call 0.1 s after the return; the menu none.
TEST_F(LifecycleTest, ReturnPausesARunningLevelOnceAfterATenthOfASecond) {
    launch_to_menu();
    away_and_back();
    backend->run_for(1.0);
    EXPECT_EQ(host_count("of_pause_game"), 0);

    play_a_level();
    host.clear();
    away_and_back();
    backend->run_for(0.09);
    EXPECT_EQ(host_count("of_pause_game"), 0);
    backend->run_for(0.02);
    EXPECT_EQ(host_count("of_pause_game"), 1);
    backend->run_for(2.0);
    EXPECT_EQ(host_count("of_pause_game"), 1);
}

}  // namespace
}  // namespace flow
