// Screenshots of the game scene for looking at: with MORVEK_SHOTS_DIR=dir, the SDL backend
// draws the scenes offscreen at phone, tall and wide sizes and writes "<scene>_<w>x<h>.png"
// into dir (docs/art keeps the 480 x 800 ones). Without it every test skips; the layout rules
// themselves are checked headless (game_layout_test.cpp).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "flow_driver.h"
#include "host/recording_host.h"
#include "scratch_dir.h"

namespace flow {
namespace {

namespace fs = std::filesystem;

struct ScreenCase {
    const char* name;
    engine::Size size;
};

class GameShots : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        const char* dir = std::getenv("MORVEK_SHOTS_DIR");
        if (!dir) GTEST_SKIP() << "MORVEK_SHOTS_DIR not set";
        shots_dir = dir;
        std::srand(7);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        data_dir = scratch.path();
        engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
        engine::sdl::SdlOptions options;
        options.window_size = GetParam().size;
        options.hidden = true;
        // Accelerated where there is one: llvmpipe draws these frames far faster.
        options.software = false;
        options.virtual_clock = true;
        options.audio = false;
        options.writable_directory = data_dir.string();
        backend = std::make_unique<engine::sdl::SdlBackend>(options);
        engine::FileUtils::instance().set_writable_path(options.writable_directory);
        if (!backend->ok() || !director().create_view("shots")) GTEST_SKIP() << "no SDL video";
        installed = std::make_unique<host::ScopedInstall>(host);
        host.set_answer("of_gift_ad_can_play", 1);
        preload_resources();
    }

    void TearDown() override {
        for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        installed.reset();
        backend.reset();
        g->dialog_count = 0;
        g->pause_dialog_count = 0;
    }

    void shoot(const std::string& scene) {
        const engine::Size s = GetParam().size;
        const std::string file = shots_dir + "/" + scene + "_" +
                                 std::to_string(static_cast<int>(s.width)) + "x" +
                                 std::to_string(static_cast<int>(s.height)) + ".png";
        EXPECT_TRUE(backend->screenshot(file)) << file;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    host::RecordingHost host;
    std::unique_ptr<host::ScopedInstall> installed;
    const morvek_testing::ScratchDir scratch{"morvek-shots-"};
    fs::path data_dir;
    std::string shots_dir;
};

TEST_P(GameShots, PlayAndPause) {
    choose_mode("1");
    push_game();
    ASSERT_TRUE(start_round());
    // Let the symbols land, link a few pairs, then catch one link in flight: the path effect
    // and the points flying to the score. (A wide window's board of one row may have none.)
    step(2.0);
    for (int i = 0; i < 4 && link_pair(); ++i) step(i < 3 ? 0.3 : 0.12);
    shoot("game_play");

    step(1.0);
    if (!tap_button("button_pause")) return;  // the wide board may be cleared by now
    step(0.6);
    shoot("dialog_pause");
}

TEST_P(GameShots, RoundStartOfferWithTheGift) {
    choose_mode("2");
    g->of_start(1);
    push_game();
    step(1.1);
    shoot("offer_gift");
}

TEST_P(GameShots, ContinueOfferAndFailure) {
    host.set_answer("of_vedio_can_play", 1);
    choose_mode("1");
    push_game();
    ASSERT_TRUE(start_round());
    step(2.5);
    ASSERT_TRUE(run_out_of_time());
    step(0.6);
    shoot("offer_continue");
    ASSERT_TRUE(tap_button("button_close"));
    step(0.8);
    shoot("dialog_fail");
}

TEST_P(GameShots, FireworksOfAClearedLevel) {
    choose_mode("1");
    push_game();
    ASSERT_TRUE(start_round());
    step(2.0);
    // At a player's pace, so that the combo labels do not pile up.
    while (!g->is_passed()) {
        ASSERT_TRUE(link_pair());
        if (!g->is_passed()) step(0.25);
    }
    step(1.3);  // three of the four fireworks have burst
    shoot("fireworks");
    step(1.2);
    // The success label stands in the middle of the screen.
    shoot("success");
}

TEST_P(GameShots, NoMovesNotice) {
    choose_mode("1");
    push_game();
    ASSERT_TRUE(start_round());
    step(2.0);
    fill_without_moves();
    // The idle check finds no pair within a few ticks; the title has dropped 2.9 s later.
    for (int frame = 0; frame < 600 && !game()->is_over(); ++frame) step_frame();
    ASSERT_TRUE(game()->is_over());
    step(3.2);
    shoot("no_moves");
}

INSTANTIATE_TEST_SUITE_P(Screens, GameShots,
                         ::testing::Values(ScreenCase{"phone", {480, 800}},
                                           ScreenCase{"tall", {1080, 1920}},
                                           ScreenCase{"wide", {1280, 720}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                             return p.param.name;
                         });

}  // namespace
}  // namespace flow
