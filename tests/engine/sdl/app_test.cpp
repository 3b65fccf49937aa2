// The program's application objects, driven on the headless backend.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/headless/headless_backend.h"
#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"
#include "game_entry.h"
#include "ui/pui.h"

#ifdef MORVEK_WITH_DESKTOP_HOST
#include "../../host/desktop/fake_presenter.h"
#include "host/desktop/desktop_host.h"
#endif

namespace {

// The desktop window carries the game's name, and the game starts on its loading panel.
TEST(GameEntry, OpensTheViewTitledAndLaunchesTheMenu) {
    engine::headless::HeadlessOptions options;
    options.resource_root = MORVEK_SOURCE_DIR "/resources";
    engine::headless::HeadlessBackend backend(options);
    engine::Application& game = app::start_game_application({options.resource_root, false});
    EXPECT_EQ(backend.view_attributes().title, "Morvek");
    EXPECT_EQ(backend.view_attributes().depth_bits, 24);
    ASSERT_TRUE(game.did_finish_launching());
    backend.step_frame();
    EXPECT_NE(
        PUI::of_find_by_name(engine::Director::instance().running_scene(), "loadingbar_percent"),
        nullptr);
    app::end_game_application();
}

#ifdef MORVEK_WITH_DESKTOP_HOST
// The leaderboard shows what each mode has stored, damaged or missing records as 0.
TEST(GameEntry, LeaderboardShowsEveryModesStoredBest) {
    engine::headless::HeadlessBackend backend;
    engine::FileUtils::instance().set_writable_path(backend.writable_dir());
    std::ofstream(backend.writable_dir() + "llk_save_max_1") << "1250";
    std::ofstream(backend.writable_dir() + "llk_save_max_3") << "junk";
    host::DesktopHost desktop;
    host_test::FakePresenter presenter;
    desktop.set_presenter(&presenter);
    app::connect_desktop_host(desktop);
    desktop.call_void("of_goole_show");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text, "Best scores\n6 columns: 1250\n8 columns: 0\n10 columns: 0");
}
#endif

}  // namespace
