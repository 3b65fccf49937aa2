// The menu from launch: loading panel and preloading, the main menu, its buttons and keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/texture_cache.h"
#include "engine/headless/recording_audio.h"
#include "engine/core/key_codes.h"
#include "engine/widgets/loading_bar.h"
#include "launch_fixture.h"
#include "model/morvek_manager.h"
#include "scenes/layer_menu.h"

namespace flow {
namespace {

using Kind = engine::headless::AudioCall::Kind;

constexpr double kTick = 0.01;

struct Loading {
    std::vector<float> percents;  // each value the bar took, in order
    std::vector<double> at;       // engine clock when it took it
    double menu_at = -1;          // when the menu's buttons appeared
};

class MenuTest : public LaunchTest {
protected:
    engine::LoadingBar* bar() const {
        return dynamic_cast<engine::LoadingBar*>(find("loadingbar_percent"));
    }

    // Steps of 10 ms from launch, noting every change of the bar, until the menu is up.
    Loading watch_loading(double limit = 5.0) {
        Loading seen;
        launch();
        while (director().clock() < limit) {
            backend->step(kTick);
            if (engine::LoadingBar* b = bar();
                b && find("loadingbar_percent")->is_visible_in_tree()) {
                if (seen.percents.empty() || seen.percents.back() != b->percent()) {
                    seen.percents.push_back(b->percent());
                    seen.at.push_back(director().clock());
                }
            }
            if (find("button_play1")) {
                seen.menu_at = director().clock();
                break;
            }
        }
        return seen;
    }

    std::vector<std::string> preloaded() const {
        std::vector<std::string> files;
        for (const auto& call : backend->audio_calls()) {
            if (call.kind == Kind::preload_effect) files.push_back(call.name);
        }
        return files;
    }

    std::vector<std::string> effects() { return backend->recorded_audio().effects_played(); }
};

// Three sounds and two atlases: 0, 20, 40, 60, 80, 100 one step apart, sounds first; the menu
// half a second after the last step. Spaces, tabs and empty lines do not count.
TEST_F(MenuTest, LoadingBarCountsEveryItemAndTheMenuFollows) {
    use_preload_list(
        "[sound]\n combo0 \n\n\tcombo1\r\nmusic_menu\n[sound]\n"
        "[picture]\ntex/map_tex\n\ntex/symbol_tex\n[picture]\n");
    const Loading seen = watch_loading();

    EXPECT_EQ(seen.percents, (std::vector<float>{0, 20, 40, 60, 80, 100}));
    ASSERT_EQ(seen.at.size(), 6u);
    const double gaps[] = {0.03, 0.03, 0.03, 0.2, 0.2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(seen.at[i + 1] - seen.at[i], gaps[i], kTick + 1e-6) << "step " << i;
    }
    EXPECT_NEAR(seen.menu_at - seen.at[5], 0.5, kTick + 1e-6);
    EXPECT_EQ(preloaded(), (std::vector<std::string>{"music/combo0.mp3", "music/combo1.mp3",
                                                     "music/music_menu.mp3"}));
    EXPECT_FALSE(find("loadingbar_percent")->is_visible_in_tree());
    EXPECT_EQ(backend->recorded_audio().current_music(), "music/music_menu.mp3");
}

// The shipped list: everything it names exists, and the menu is up when its steps are done.
TEST_F(MenuTest, ShippedListPreloadsWithoutAWarning) {
    const Loading seen = watch_loading();
    EXPECT_EQ(seen.percents.front(), 0);
    EXPECT_EQ(seen.percents.back(), 100);
    EXPECT_NEAR(seen.menu_at, shipped_preload_seconds(), 0.1);
    EXPECT_EQ(preloaded().size(), 15u);
}

// At 60 frames a second no step loses the part of a frame its delay overshot: the menu is up
// on the first frame at or past the sum of the delays.
TEST_F(MenuTest, MenuComesWhenTheDelaysAreOverFrameByFrame) {
    launch();
    while (!find("button_play1") && director().clock() < 5) backend->step_frame();
    EXPECT_GE(director().clock(), shipped_preload_seconds() - 1e-6);
    EXPECT_LT(director().clock(), shipped_preload_seconds() + 1.0 / 60);
}

// The first frame decodes only what the loading panel shows; the large atlases come in the
// preload's steps behind the bar.
TEST_F(MenuTest, FirstFrameDecodesOnlyWhatItShows) {
    launch();
    backend->step_frame();
    const engine::TextureCache& textures = engine::TextureCache::instance();
    EXPECT_NE(textures.find("tex/loading_tex.png"), nullptr);
    for (const char* later : {"tex/ui_tex.png", "tex/particle_tex.png", "tex/map_tex.png",
                              "tex/effect_tex.png", "background/background_menu.jpg"}) {
        EXPECT_EQ(textures.find(later), nullptr) << later;
    }
    backend->run_for(shipped_preload_seconds() + 0.05);
    ASSERT_NE(find("button_play1"), nullptr);
    for (const char* preloaded : {"tex/ui_tex.png", "tex/particle_tex.png", "tex/map_tex.png"}) {
        EXPECT_NE(textures.find(preloaded), nullptr) << preloaded;
    }
}

struct BadList {
    const char* name;
    std::optional<std::string> list;
    const char* warning;  // a word the log line holds
    double menu_at;       // seconds after launch
};

void PrintTo(const BadList& list, std::ostream* out) {
    *out << list.name;
}

class BadPreloadTest : public MenuTest, public ::testing::WithParamInterface<BadList> {};

// The menu still comes, and the log says what was wrong with the list.
TEST_P(BadPreloadTest, MenuStillComesWithAWarning) {
    warnings_expected = true;
    use_preload_list(GetParam().list);
    const Loading seen = watch_loading();
    EXPECT_NEAR(seen.menu_at, GetParam().menu_at, 2 * kTick);
    EXPECT_TRUE(log.contains(GetParam().warning)) << ::testing::PrintToString(log.warnings());
    EXPECT_EQ(log.warnings().size(), 1u) << ::testing::PrintToString(log.warnings());
    EXPECT_NE(find("button_play1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadPreloadTest,
    ::testing::Values(BadList{"Missing", std::nullopt, "apple_preload", 0.5},
                      BadList{"Empty", "", "apple_preload", 0.5},
                      BadList{"Damaged", "[sound]\ncombo0\n[picture\n\x01\xff", "apple_preload",
                              0.5},
                      BadList{"MissingSound", "[sound]\nno_such_sound\ncombo0\n[sound]\n",
                              "music/no_such_sound.mp3", 0.56},
                      BadList{"MissingAtlas", "[picture]\ntex/no_such_atlas\n[picture]\n",
                              "tex/no_such_atlas.plist", 0.7}),
    [](const auto& p) { return std::string(p.param.name); });

// Each mode button sets the model up for its mode and pushes one game scene over the menu.
TEST_F(MenuTest, ModeButtonsPushAGameOfTheirMode) {
    launch_to_menu();
    for (const char* mode : {"1", "2", "3"}) {
        SCOPED_TRACE(mode);
        host.clear();
        backend->recorded_audio().clear_calls();
        tap((std::string("button_play") + mode).c_str());
        EXPECT_EQ(g->mode, mode);
        EXPECT_EQ(effects(), (std::vector<std::string>{"music/combo0.mp3"}));
        EXPECT_EQ(host_count("of_google_submit_without_login"), 1);
        for (const host::HostCall& call : host.calls()) {
            if (call.method == "of_google_submit_without_login") {
                EXPECT_EQ(call.longs, (std::vector<std::int64_t>{0, g->score_max}));
            }
        }
        backend->step_frame();
        EXPECT_EQ(director().scene_count(), 2u);
        EXPECT_NE(find("layer_game_current"), nullptr);
        director().pop_scene();
        backend->step_frame();
        ASSERT_EQ(director().scene_count(), 1u);
    }
}

// Two fingers lifting off two mode buttons in one frame start one game, not two stacked ones
// built for different modes.
TEST_F(MenuTest, TwoModeButtonsInOneFrameStartOneGame) {
    launch_to_menu();
    tap("button_play1");
    tap("button_play3");
    backend->step_frame();
    EXPECT_EQ(director().scene_count(), 2u);
    EXPECT_EQ(g->mode, "1");
}

TEST_F(MenuTest, BackKeyAsksTheHostToExitBeforeAndAfterAGame) {
    launch_to_menu();
    for (engine::KeyCode key : {engine::KeyCode::back, engine::KeyCode::backspace}) {
        host.clear();
        backend->key(key);
        EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_exit"}));
    }
    tap("button_play2");
    backend->step_frame();
    host.clear();
    director().pop_scene();
    backend->step_frame();
    backend->key(engine::KeyCode::back);
    EXPECT_EQ(host_count("of_exit"), 1);
    host.clear();
    backend->key(engine::KeyCode::enter);
    EXPECT_EQ(host_count("of_exit"), 0);
}

// The switches write through at once and the next launch reads them back.
TEST_F(MenuTest, SwitchesAreStoredAndReadBackAtTheNextLaunch) {
    launch_to_menu();
    backend->recorded_audio().clear_calls();
    tap("button_music1");
    EXPECT_EQ(stored("ib_music"), "false");
    EXPECT_FALSE(backend->recorded_audio().is_background_music_playing());
    EXPECT_EQ(effects(), (std::vector<std::string>{"music/combo0.mp3"}));
    backend->step_frame();
    backend->recorded_audio().clear_calls();
    tap("button_sound1");
    EXPECT_EQ(stored("ib_sound"), "false");
    EXPECT_TRUE(effects().empty()) << "the press that turns sound off is silent";
    EXPECT_FALSE(find("button_music1")->is_visible());
    EXPECT_TRUE(find("button_music2")->is_visible());

    launch_to_menu();
    EXPECT_FALSE(g->is_music_on);
    EXPECT_FALSE(g->is_sound_on);
    EXPECT_TRUE(find("button_sound2")->is_visible());
    EXPECT_FALSE(find("button_sound1")->is_visible());
    EXPECT_EQ(backend->recorded_audio().current_music(), "") << "music is off";

    backend->recorded_audio().clear_calls();
    tap("button_sound2");
    EXPECT_EQ(effects(), (std::vector<std::string>{"music/combo0.mp3"}));
    backend->step_frame();
    tap("button_music2");
    EXPECT_EQ(stored("ib_music"), "true");
    EXPECT_EQ(stored("ib_sound"), "true");
    EXPECT_EQ(backend->recorded_audio().current_music(), "music/music_menu.mp3");
    EXPECT_TRUE(backend->recorded_audio().is_background_music_playing());
}

// Switched in the pause dialog, the settings show on the menu it returns to, and the menu's
// switch then turns them back on.
TEST_F(MenuTest, SwitchesShowTheSettingsWhenTheMenuShowsAgain) {
    launch_to_menu();
    tap("button_play1");
    backend->run_for(0.6);
    tap("button_play");
    backend->run_for(0.6);
    tap("button_pause");
    backend->step_frame();
    tap("button_music");
    tap("button_sound");
    EXPECT_EQ(stored("ib_music"), "false");
    tap("button_home");
    backend->step_frame();
    ASSERT_EQ(director().scene_count(), 1u);
    for (const char* on : {"button_music1", "button_sound1"}) {
        EXPECT_FALSE(find(on)->is_visible()) << on;
    }
    for (const char* off : {"button_music2", "button_sound2"}) {
        EXPECT_TRUE(find(off)->is_visible()) << off;
    }
    tap("button_music2");
    EXPECT_TRUE(g->is_music_on);
    EXPECT_TRUE(find("button_music1")->is_visible());
    EXPECT_EQ(stored("ib_music"), "true");
}

TEST_F(MenuTest, RateAndLeaderboardGoToTheHost) {
    launch_to_menu();
    backend->run_for(1.0);  // the buttons have grown in
    host.clear();
    tap("button_rate");
    backend->step_frame();
    tap("button_rank");
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_rate", "of_goole_show"}));
}

// The icon advertisement shows only on a 1 from the host, and lies left of the screen.
TEST_F(MenuTest, IconAdFollowsTheHostsAnswer) {
    host.set_answer("of_iconad_can_play", 1);
    launch_to_menu();
    engine::Node* icon = find("button_iconad");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->is_visible());
    EXPECT_LT(icon->convert_to_world_space({}).x, 0);

    host.set_answer("of_iconad_can_play", 2);
    launch_to_menu();
    EXPECT_FALSE(find("button_iconad")->is_visible());
}

// The in-layout advertisement covers the loading panel's area while loading, and goes with it.
TEST_F(MenuTest, LoadingAdShownWhileLoadingOnly) {
    host.set_answer("of_oriad_can_play", 1);
    launch();
    ASSERT_EQ(host_count("of_oriad_play"), 1);
    for (const host::HostCall& call : host.calls()) {
        if (call.method == "of_oriad_play") {
            EXPECT_EQ(call.longs, (std::vector<std::int64_t>{80, 85, 320, 50}));
        }
    }
    backend->run_for(shipped_preload_seconds() + 0.05);
    EXPECT_EQ(host_count("of_oriad_hide"), 1);
}

// The run counter goes up once per launch, 5 s after the menu is shown; time under a game
// does not count.
TEST_F(MenuTest, RunCounterRisesOncePerLaunchAfterFiveSecondsOnTheMenu) {
    launch_to_menu();
    backend->run_for(4.0);
    tap("button_play1");
    backend->step_frame();
    backend->run_for(20.0);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "");
    director().pop_scene();
    backend->step_frame();
    backend->run_for(0.9);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "");
    backend->run_for(0.2);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "1");
    backend->run_for(30.0);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "1");

    launch_to_menu();
    backend->run_for(5.0);
    EXPECT_EQ(stored(LayerMenu::kRunCounterKey), "2");
}

// A damaged counter reads as atol reads it; one at the top stays there.
TEST_F(MenuTest, DamagedRunCounter) {
    const std::pair<std::string, std::string> cases[] = {
        {"41abc", "42"},
        {"junk", "1"},
        {"-3", "-2"},
        {"9223372036854775807", "9223372036854775807"}};
    for (const auto& [before, after] : cases) {
        store(LayerMenu::kRunCounterKey, before);
        launch_to_menu();
        backend->run_for(5.0);
        EXPECT_EQ(stored(LayerMenu::kRunCounterKey), after) << before;
    }
}

}  // namespace
}  // namespace flow
