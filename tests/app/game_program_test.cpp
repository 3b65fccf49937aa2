// The morvek program started headless and played by its --play steps, as a new user's runs
// would go: the menu, a level of mode 1, and the next start resuming it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

RunResult run(const std::string& args) {
    const std::string command = "SDL_AUDIODRIVER=dummy " MORVEK_PROGRAM " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The lines the "state" step printed, without their "state " word.
std::vector<std::string> states(const std::string& output) {
    std::vector<std::string> lines;
    const std::regex line("^state (.*)$", std::regex::multiline);
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[1]);
    }
    return lines;
}

std::string field(const std::string& state, const std::string& name) {
    std::smatch m;
    return std::regex_search(state, m, std::regex("\\b" + name + " (\\S+)")) ? m[1].str() : "";
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::pair<int, int> png_size(const fs::path& path) {
    const std::string h = read(path);
    if (h.size() < 24 || h.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(h[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // One directory per test process: other builds may run these tests at the same time,
        // and the game holds its data directory.
        dir = fs::path(::testing::TempDir()) /
              ("morvek_game_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult play(const std::string& steps, const std::string& extra = {}) {
        return run("--headless --data-dir " + data.string() + " " + extra + " --play '" + steps +
                   "'");
    }

    fs::path dir;
    fs::path data;
};

// The menu is up once loading's 1.95 s are over; the round-start offer 0.5 s after a mode.
constexpr const char* kToLevel = "wait 2.5, tap button_play1, wait 0.6, tap button_play, wait 3";

TEST_F(GameProgram, PlaysALevelOfModeOneAndTheNextStartResumesIt) {
    const fs::path shot = dir / "level.png";
    // Seeded so that the hint's pairs clear level 1; then a few links into level 2.
    const RunResult first =
        play(std::string("seed 1, ") + kToLevel + ", link all, wait 6.5, state, tap button_play, " +
                 "wait 3, link 3, state",
             "--screenshot " + shot.string());
    ASSERT_EQ(first.code, 0) << first.output;
    const std::vector<std::string> seen = states(first.output);
    ASSERT_EQ(seen.size(), 2u) << first.output;
    EXPECT_EQ(field(seen[0], "scene"), "game");
    EXPECT_EQ(field(seen[0], "level"), "2") << seen[0];
    const std::string level_start_score = field(seen[0], "score");
    EXPECT_GT(std::stol(level_start_score), 0);
    EXPECT_GT(std::stol(field(seen[1], "score")), std::stol(level_start_score)) << seen[1];
    EXPECT_EQ(field(seen[1], "playing"), "1");
    EXPECT_EQ(png_size(shot), std::make_pair(480, 800));
    EXPECT_EQ(read(data / "llk_save_max_1"), level_start_score);
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("[warning]"), std::string::npos) << first.output;

    // Saved games hold the start of the latest level: level 2 with the score it began with.
    const RunResult second = play("wait 2.5, tap button_play1, wait 0.6, state");
    ASSERT_EQ(second.code, 0) << second.output;
    ASSERT_EQ(states(second.output).size(), 1u) << second.output;
    const std::string resumed = states(second.output)[0];
    EXPECT_EQ(field(resumed, "mode"), "1");
    EXPECT_EQ(field(resumed, "level"), "2") << resumed;
    EXPECT_EQ(field(resumed, "score"), level_start_score) << resumed;
}

TEST_F(GameProgram, StepsThatCannotBeCarriedOutSayWhich) {
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--play 'jump 3'", 2, "step 1: unknown step 'jump'"},
        {"--play 'wait 1, wait soon'", 2, "step 2: 'wait' wants seconds"},
        {"--play 'link some'", 2, "'link' wants a count or 'all'"},
        {"--play ','", 2, "at least one step"},
        {"--play 'wait 1' --view pic/ad_icon.png", 2, "--view"},
        {"--headless --play 'wait 2.5, tap button_nowhere'", 1, "no shown node 'button_nowhere'"},
        // On the loading panel the menu's buttons are not there yet.
        {"--headless --play 'tap button_play1'", 1, "no shown node 'button_play1'"},
    };
    for (const Case& c : cases) {
        const RunResult r = run("--data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
