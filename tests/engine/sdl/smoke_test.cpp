// The morvek program run headless, as a person or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "storage/data_directory_lock.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = MORVEK_PROGRAM;
const std::string kSource = MORVEK_SOURCE_DIR;

struct RunResult {
    int code = -1;
    std::string output;
};

// env: extra VAR=value words (or "env -u VAR"); dir: where to start it, else here.
RunResult run(const std::string& args, const std::string& env = {}, const std::string& dir = {}) {
    std::string command = "SDL_AUDIODRIVER=dummy " + env + " " + kProgram + " " + args + " 2>&1";
    if (!dir.empty()) command = "cd '" + dir + "' && " + command;
#ifdef MORVEK_KEEP_LOADED
    command = "export LD_PRELOAD='" MORVEK_KEEP_LOADED "'; " + command;  // see keep_loaded.cpp
#endif
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Width and height from a PNG's header; 0 x 0 when it is no PNG.
std::pair<int, int> png_size(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

struct ViewCase {
    const char* name;
    std::string file;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name << " " << c.file;
}

class ViewSmokeTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewSmokeTest, HeadlessScreenshotOfTheRightSize) {
    const fs::path shot = fs::path(::testing::TempDir()) / (std::string(GetParam().name) + ".png");
    fs::remove(shot);
    const RunResult r = run("--headless --size 240x400 --view " + GetParam().file +
                            " --screenshot " + shot.string() + " --after 0.5");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::make_pair(240, 400)) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ViewSmokeTest,
    ::testing::Values(ViewCase{"layout", "csb_ui1/panel_menu.csb"},
                      ViewCase{"atlas", kSource + "/resources/tex/ui_tex.plist"},
                      ViewCase{"emitter", "particle/particle_yuanhua_exp0.plist"},
                      ViewCase{"skeleton",
                               kSource + "/tests/engine/fixtures/effects_skeleton.json"},
                      ViewCase{"picture", "background/background_menu.jpg"},
                      ViewCase{"font", "fonts/font_title.fnt"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MorvekProgram, HelpListsEveryOption) {
    const RunResult r = run("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--size", "--data-dir", "--resources", "--headless", "--screenshot",
                               "--after", "--frames", "--software", "--demo-ads", "--view"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}

TEST(MorvekProgram, BadCommandLinesSayWhy) {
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

TEST(MorvekProgram, NoViewRunsTheGame) {
    const fs::path shot = fs::path(::testing::TempDir()) / "game.png";
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / "morvek_data" / "new";
    fs::remove_all(data.parent_path());
    const RunResult r = run("--headless --software --frames 3 --data-dir " + data.string() +
                            " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(data)) << "saves would fail in a directory never made";
    EXPECT_EQ(png_size(shot), std::make_pair(480, 800));
    EXPECT_NE(r.output.find("software"), std::string::npos) << r.output;
}

TEST(MorvekProgram, SecondGameOnOneDataDirectorySaysSoAndExits) {
    // One directory per test process: other builds may run this test at the same time.
    const fs::path data =
        fs::path(::testing::TempDir()) / ("morvek_data_locked_" + std::to_string(getpid()));
    fs::remove_all(data);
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
    fs::remove_all(data);
}

TEST(MorvekProgram, TinyWindowIsRaisedToTheMinimum) {
    const fs::path shot = fs::path(::testing::TempDir()) / "tiny.png";
    const RunResult r =
        run("--headless --size 10x10 --view background/background_menu.jpg --screenshot " +
            shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(png_size(shot), std::make_pair(120, 200));
}

// Where a window cannot be shown, SDL would fall back to drawing offscreen and the program
// would run unseen until killed.
TEST(MorvekProgram, NoDisplayFailsAndSaysHowToRunHeadless) {
    const RunResult r = run("--frames 2 --view background/background_menu.jpg",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                            "XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// A driver that cannot open would warn if the program tried.
TEST(MorvekProgram, HeadlessOpensNoSoundDevice) {
    const RunResult r = run("--headless --frames 2 --view background/background_menu.jpg",
                            "SDL_AUDIODRIVER=no_such_driver");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("audio"), std::string::npos) << r.output;
}

TEST(MorvekProgram, RelativePathsAreTheCallersOwn) {
    const fs::path here = fs::path(::testing::TempDir()) / "morvek_caller";
    fs::remove_all(here);
    fs::create_directories(here);
    fs::copy_file(kSource + "/resources/pic/ad_icon.png", here / "mine.png");
    const RunResult r =
        run("--headless --view mine.png --screenshot out.png --data-dir saves", {}, here.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_GT(png_size(here / "out.png").first, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(here / "saves")) << r.output;
}

}  // namespace
