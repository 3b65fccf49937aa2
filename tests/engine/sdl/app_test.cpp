// The program's application objects, driven on the headless backend.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/headless/headless_backend.h"
#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "game_entry.h"
#include "model/fresh_game.h"
#include "ui/pui.h"

#ifdef MORVEK_WITH_DESKTOP_HOST
#include "../../host/desktop/fake_presenter.h"
#include "host/desktop/desktop_host.h"
#endif

namespace {

// The game's application object for one test, ended even when an assertion stops it early.
class GameApplication {
public:
    explicit GameApplication(const app::GameContext& context)
        : application_(app::start_game_application(context)) {}
    ~GameApplication() { app::end_game_application(); }
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;
    engine::Application& operator*() const { return application_; }

private:
    engine::Application& application_;
};

// The desktop window carries the game's name, and the game starts on its loading panel.
TEST(GameEntry, OpensTheViewTitledAndLaunchesTheMenu) {
    engine::headless::HeadlessOptions options;
    options.resource_root = MORVEK_SOURCE_DIR "/resources";
    const FreshGame fresh_game;
    engine::headless::HeadlessBackend backend(options);
    const GameApplication game({options.resource_root, false});
    EXPECT_EQ(backend.view_attributes().title, "Morvek");
    EXPECT_EQ(backend.view_attributes().depth_bits, 24);
    ASSERT_TRUE((*game).did_finish_launching());
    backend.step_frame();
    EXPECT_NE(
        PUI::of_find_by_name(engine::Director::instance().running_scene(), "loadingbar_percent"),
        nullptr);
}

#ifdef MORVEK_WITH_DESKTOP_HOST
// The leaderboard shows what each mode has stored, damaged or missing records as 0.
TEST(GameEntry, LeaderboardShowsEveryModesStoredBest) {
    const FreshGame fresh_game;
    engine::headless::HeadlessBackend backend;
    engine::FileUtils::instance().set_writable_path(backend.writable_directory());
    std::ofstream(backend.writable_directory() + "llk_save_max_1") << "1250";
    std::ofstream(backend.writable_directory() + "llk_save_max_3") << "junk";
    host::DesktopHost desktop;
    host_test::FakePresenter presenter;
    desktop.set_presenter(&presenter);
    app::connect_desktop_host(desktop);
    desktop.call_void("of_goole_show");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text, "Best scores\nEasy: 1250\nMedium: 0\nHard: 0");
}
#endif

}  // namespace
