// The morvek program run headless, as a person or a script would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/program_runner.h"
#include "storage/data_directory_lock.h"

namespace {

namespace fs = std::filesystem;

using morvek_testing::png_size;
using morvek_testing::RunResult;

const std::string kSource = MORVEK_SOURCE_DIR;

// The name serves as test name and screenshot file name, so it must be unique and made of plain
// letters.
struct ViewCase {
    const char* name;
    std::string file;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name << " " << c.file;
}

class ViewSmokeTest : public morvek_testing::ProgramRunner,
                      public ::testing::WithParamInterface<ViewCase> {};

using MorvekProgram = morvek_testing::ProgramRunner;

TEST_P(ViewSmokeTest, HeadlessScreenshotOfTheRightSize) {
    const fs::path shot = dir / (std::string(GetParam().name) + ".png");
    const RunResult r = run("--headless --size 240x400 --view " + GetParam().file +
                            " --screenshot " + shot.string() + " --after 0.5");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::make_pair(240, 400)) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(home / ".local/share/morvek")) << "the viewer saves nothing";
    EXPECT_TRUE(fs::is_empty(tmp)) << "a board view's scratch saves go with it";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ViewSmokeTest,
    ::testing::Values(ViewCase{"layout", "csb_ui1/panel_menu.csb"},
                      ViewCase{"atlas", kSource + "/resources/tex/ui_tex.plist"},
                      ViewCase{"emitter", "particle/particle_yuanhua_exp0.plist"},
                      ViewCase{"skeleton",
                               kSource + "/tests/engine/fixtures/effects_skeleton.json"},
                      ViewCase{"picture", "background/background_menu.jpg"},
                      ViewCase{"font", "fonts/font_title.fnt"}, ViewCase{"board", "board:2"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MorvekProgram, HelpListsEveryOption) {
    const RunResult r = run("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option :
         {"--size", "--data-dir", "--resources", "--headless", "--screenshot", "--after",
          "--frames", "--software", "--demo-ads", "--view", "--verbose", "--version"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}

TEST_F(MorvekProgram, VersionIsTheBuildsOwn) {
    const RunResult r = run("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output.rfind("morvek " MORVEK_VERSION "\n", 0), 0u) << r.output;
}

// A run says nothing but warnings and errors unless asked: the host's analytics and the
// renderer's name are debug and information lines.
TEST_F(MorvekProgram, QuietUnlessVerbose) {
    const std::string args =
        "--headless --software --frames 3 --data-dir " + (dir / "data").string();
    const RunResult quiet = run(args);
    EXPECT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    const RunResult verbose = run(args + " --verbose");
    EXPECT_EQ(verbose.code, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("[info]"), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("software"), std::string::npos) << verbose.output;
}

TEST_F(MorvekProgram, BadCommandLinesSayWhy) {
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--size 0x800", 2, "--size"},
        {"--size big", 2, "--size"},
        {"--after -1 --headless", 2, "--after"},
        {"--frames 0", 2, "--frames"},
        {"--view", 2, "needs a value"},
        {"--bogus", 2, "unknown option"},
        {"--headless --view no/such.csb --frames 2", 1, "no such file"},
        {"--headless --view " + kSource + "/CMakeLists.txt --frames 2", 1, "cannot tell"},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(MorvekProgram, NoViewRunsTheGame) {
    const fs::path shot = dir / "game.png";
    const fs::path data = dir / "data" / "new";
    const RunResult r = run("--headless --software --frames 3 --data-dir " + data.string() +
                            " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(data)) << "saves would fail in a directory never made";
    EXPECT_TRUE(fs::is_empty(tmp)) << "a headless run leaves nothing behind";
    EXPECT_EQ(png_size(shot), std::make_pair(480, 800));
}

TEST_F(MorvekProgram, SecondGameOnOneDataDirectorySaysSoAndExits) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const std::string args = "--headless --software --frames 2 --data-dir " + data.string();
    {
        DataDirectoryLock running(data.string());
        ASSERT_TRUE(running.held());
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("already running on the data directory"), std::string::npos)
            << r.output;
        // The viewer saves nothing and needs no lock.
        EXPECT_EQ(run(args + " --view background/background_menu.jpg").code, 0);
    }
    const RunResult r = run(args);
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(MorvekProgram, TinyWindowIsRaisedToTheMinimum) {
    const fs::path shot = dir / "tiny.png";
    const RunResult r =
        run("--headless --size 10x10 --view background/background_menu.jpg --screenshot " +
            shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::make_pair(120, 200));
}

// Where a window cannot be shown, SDL would fall back to drawing offscreen and the program
// would run unseen until killed.
// Nor does a Wayland that cannot be there complain (its library would, about
// XDG_RUNTIME_DIR).
TEST_F(MorvekProgram, NoDisplayFailsAndSaysHowToRunHeadless) {
    for (const char* runtime : {"XDG_RUNTIME_DIR=/nonexistent", "-u XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(runtime);
        const RunResult r =
            run("--frames 2 --view background/background_menu.jpg",
                std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + runtime);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    }
}

// A driver that cannot open would warn if the program tried.
TEST_F(MorvekProgram, HeadlessOpensNoSoundDevice) {
    const RunResult r = run("--headless --frames 2 --view background/background_menu.jpg",
                            "SDL_AUDIODRIVER=no_such_driver");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("audio"), std::string::npos) << r.output;
}

TEST_F(MorvekProgram, RelativePathsAreTheCallersOwn) {
    const fs::path here = dir / "caller";
    fs::create_directories(here);
    fs::copy_file(kSource + "/resources/pic/ad_icon.png", here / "mine.png");
    const RunResult view =
        run("--headless --view mine.png --screenshot out.png", {}, here.string());
    EXPECT_EQ(view.code, 0) << view.output;
    EXPECT_GT(png_size(here / "out.png").first, 0) << view.output;
    const RunResult game = run("--headless --frames 2 --data-dir saves", {}, here.string());
    EXPECT_EQ(game.code, 0) << game.output;
    EXPECT_TRUE(fs::is_directory(here / "saves")) << game.output;
}

}  // namespace
