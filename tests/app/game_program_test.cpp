// The morvek program started headless and played by its --play steps, as a new user's runs
// would go: the menu, a level of mode 1, and the next start resuming it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using morvek_testing::png_size;
using morvek_testing::read_file;
using morvek_testing::RunResult;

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

// The software renderer: the GL driver's own allocations would fail the leak checker. The
// game holds its data directory, so each test has one of its own.
class GameProgram : public morvek_testing::ProgramRunner {
protected:
    // env: words for env(1) before the program, e.g. "-u HOME".
    RunResult run(const std::string& args, const std::string& env = {}) const {
        return ProgramRunner::run("--software " + args, env.empty() ? "" : "env " + env);
    }

    RunResult play(const std::string& steps, const std::string& extra = {}) const {
        return run("--headless --data-dir " + data.string() + " " + extra + " --play '" + steps +
                   "'");
    }

    const fs::path data = dir / "data";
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
    EXPECT_EQ(read_file(data / "llk_save_max_1"), level_start_score);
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

// A retry from the pause dialog, and the next start resuming the mode, show the board the
// level was dealt: the same picture at the same moment of the round.
TEST_F(GameProgram, RetriedAndResumedLevelsShowTheDealtBoard) {
    const fs::path dealt = dir / "dealt.png", retried = dir / "retried.png",
                   resumed = dir / "resumed.png";
    const RunResult r = play(std::string("seed 3, ") + kToLevel + ", shot " + dealt.string() +
                             ", tap button_pause, wait 1, tap button_retry, wait 0.6, " +
                             "tap button_play, wait 3, shot " + retried.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const RunResult again =
        play("wait 2.5, tap button_play1, wait 0.6, tap button_play, wait 3, shot " +
             resumed.string());
    ASSERT_EQ(again.code, 0) << again.output;
    ASSERT_GT(read_file(dealt).size(), 1000u);
    EXPECT_TRUE(read_file(retried) == read_file(dealt))
        << "the retried board differs from the dealt one";
    EXPECT_TRUE(read_file(resumed) == read_file(dealt))
        << "the resumed board differs from the dealt one";
}

// The rule: the game keeps the portrait view it started with, and a resized window shows all
// of it, drawn at the window's pixels to fit and centred between black bars; taps are mapped
// into it. So the smallest window and a landscape one leave every button where the layout
// put it.
TEST_F(GameProgram, ResizedWindowMidLevelKeepsTheLevelPlayable) {
    const fs::path shot = dir / "wide.png";
    const RunResult r = play(std::string("seed 1, ") + kToLevel +
                                 ", link 1, state, size 120x200, tap button_pause, wait 0.5, "
                                 "tap button_close, link 2, size 800x480, wait 0.5, link 2, state",
                             "--screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<std::string> seen = states(r.output);
    ASSERT_EQ(seen.size(), 2u) << r.output;
    EXPECT_EQ(field(seen[1], "playing"), "1") << seen[1];
    EXPECT_EQ(field(seen[1], "level"), "1");
    EXPECT_GT(std::stol(field(seen[1], "score")), std::stol(field(seen[0], "score")));
    EXPECT_EQ(png_size(shot), std::make_pair(800, 480)) << "screenshots are of the window";
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
}

// A landscape window at start gets a portrait view of the design's proportions between bars,
// never a menu cut off at the top.
TEST_F(GameProgram, LandscapeWindowShowsAPortraitView) {
    const fs::path shot = dir / "landscape.png";
    const RunResult r = play(std::string(kToLevel) + ", link 2, state",
                             "--size 1280x720 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(states(r.output).size(), 1u) << r.output;
    EXPECT_EQ(field(states(r.output)[0], "playing"), "1") << r.output;
    EXPECT_EQ(png_size(shot), std::make_pair(1280, 720)) << "the window, bars included";
}

// Nothing can be stored: the game still plays, and says so once.
TEST_F(GameProgram, DataDirectoryThatCannotBeMadePlaysWithOneWarning) {
    std::ofstream(dir / "a_file") << "not a directory";
    const RunResult r = run("--headless --data-dir " + (dir / "a_file" / "saves").string() +
                            " --play 'seed 1, " + kToLevel + ", link all, wait 6.5, state'");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(states(r.output).size(), 1u) << r.output;
    EXPECT_EQ(field(states(r.output)[0], "level"), "2") << r.output;
    std::size_t warnings = 0;
    for (std::size_t at = r.output.find("[warning]"); at != std::string::npos;
         at = r.output.find("[warning]", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 1u) << r.output;
    EXPECT_NE(r.output.find("a_file/saves"), std::string::npos) << r.output;
}

// A damaged saved game is made up for by the other slot; with both damaged, and damaged
// settings, a fresh game at level 1, music and sound on.
TEST_F(GameProgram, DamagedFilesGiveAFreshGame) {
    ASSERT_EQ(play(std::string("seed 1, ") + kToLevel + ", link all, wait 6.5").code, 0);
    const std::string saved = read_file(data / "llk_save_continue_1_continue");
    ASSERT_GT(saved.size(), 100u);
    struct Case {
        const char* name;
        std::string save;
    };
    const Case cases[] = {
        {"cut short", saved.substr(0, saved.size() * 6 / 10)},
        {"bytes", std::string("[game_level]\x01\xff[game_level][row_count]-7\xfe[row_count]") +
                      std::string(200, '\xfe')},
        {"huge board",
         "[game_level]4[game_level][row_count]100000000[row_count]"
         "[column_count]100000000[column_count][screen_map]1[screen_map]"},
    };
    const std::string begin = read_file(data / "llk_save_continue_1_begin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The begin slot, intact, holds the same start: the level resumes from it.
        std::ofstream(data / "llk_save_continue_1_continue", std::ios::binary) << c.save;
        std::ofstream(data / "llk_save_continue_1_begin", std::ios::binary) << begin;
        const RunResult resumed = play("wait 2.5, tap button_play1, wait 0.6, state");
        ASSERT_EQ(states(resumed.output).size(), 1u) << resumed.output;
        EXPECT_EQ(field(states(resumed.output)[0], "level"), "2") << resumed.output;
        EXPECT_EQ(read_file(data / "llk_save_continue_1_continue"), begin);

        std::ofstream(data / "llk_save_continue_1_continue", std::ios::binary) << c.save;
        std::ofstream(data / "llk_save_continue_1_begin", std::ios::binary) << c.save;
        std::ofstream(data / "ib_music", std::ios::binary) << "\xff\xfe\x00garbage";
        std::ofstream(data / "ib_sound", std::ios::binary) << "";
        std::ofstream(data / "llk_save_max_1", std::ios::binary) << "lots";
        // The switches show "on" (tapping them works), and the mode starts afresh.
        const RunResult r = play(
            "wait 2.5, tap button_music1, tap button_sound1, tap button_play1, wait 0.6, state");
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_EQ(states(r.output).size(), 1u) << r.output;
        const std::string fresh = states(r.output)[0];
        EXPECT_EQ(field(fresh, "level"), "1") << fresh;
        EXPECT_EQ(field(fresh, "score"), "0") << fresh;
        EXPECT_EQ(field(fresh, "best"), "0") << fresh;
        EXPECT_EQ(read_file(data / "ib_music"), "false");
    }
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
        {"--play 'link some'", 2, "'link' wants a count from 0 to 100000 or 'all'"},
        {"--play 'size 0x10'", 2, "'size' wants WIDTHxHEIGHT"},
        {"--play 'key f12'", 2, "'key' wants a key name (back, backspace, tab"},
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

// Lines of the output that start with word.
std::vector<std::string> lines_of(const std::string& output, const std::string& word) {
    std::vector<std::string> lines;
    const std::regex line("^" + word + " (.*)$", std::regex::multiline);
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[it->size() - 1]);
    }
    return lines;
}

// The autoplay plays whole levels through the scenes, with every extra, and what it says it
// began is what the data directory holds.
TEST_F(GameProgram, AutoplayPlaysLevelsAndTheirStartsAreSaved) {
    const RunResult r = run("--headless --data-dir " + data.string() +
                            " --autoplay --extras --levels 8 --seed 4");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<std::string> ends = lines_of(r.output, "level");
    ASSERT_GE(ends.size(), 8u) << r.output;
    for (const std::string& end : ends) {
        EXPECT_TRUE(std::regex_search(end, std::regex("^mode [123] level [0-9]+ score [0-9]+ "
                                                      "best [0-9]+ time_left [0-9]+ outcome "
                                                      "(won|time-up|no-move|paused) then "
                                                      "(next|retry|home)")))
            << end;
    }
    ASSERT_EQ(lines_of(r.output, "autoplay").size(), 1u) << r.output;
    EXPECT_NE(r.output.find("autoplay levels " + std::to_string(ends.size()) + " "),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
    // The last level begun in each mode is the one its saved game holds, unless that level
    // was lost and left for home, which starts the mode again at level 1.
    std::map<std::string, std::string> last_begun;
    for (const std::string& line : lines_of(r.output, "(begin|level)")) {
        const std::string outcome = field(line, "outcome");
        const bool lost = outcome == "time-up" || outcome == "no-move";
        if (outcome.empty()) {
            last_begun[field(line, "mode")] = field(line, "level");
        } else if (lost && field(line, "then") == "home") {
            last_begun[field(line, "mode")] = "1";
        }
    }
    ASSERT_FALSE(last_begun.empty());
    for (const auto& [mode, level] : last_begun) {
        const std::string saved = read_file(data / ("llk_save_continue_" + mode + "_continue"));
        EXPECT_NE(saved.find("[game_level]" + level + "[game_level]"), std::string::npos)
            << "mode " << mode << " level " << level;
    }
}

// Saves that fail for a stretch of levels: the game plays on and warns once.
TEST_F(GameProgram, AutoplayThroughFailingSavesWarnsOnce) {
    const RunResult r = run("--headless --data-dir " + data.string() +
                            " --autoplay --levels 6 --seed 2 --fault failing-writes:2-4");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_GE(lines_of(r.output, "level").size(), 6u) << r.output;
    EXPECT_NE(r.output.find("fault over after level 4, 1 storage warning\n"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

// The start a mode resumes after a run, by what the run's lines say: the last level begun,
// the next one after a won level, level 1 after a lost level left for home.
std::string resume_of(const std::string& output, const std::string& mode) {
    std::string start;
    for (const std::string& line : lines_of(output, "(begin|level)")) {
        if (field(line, "mode") != mode) continue;
        const std::string outcome = field(line, "outcome");
        if (outcome.empty()) {
            start = "level " + field(line, "level") + " score " + field(line, "score");
        } else if (outcome == "won") {
            start = "level " + std::to_string(std::stol(field(line, "level")) + 1) + " score " +
                    field(line, "score");
        } else if (outcome != "paused" && field(line, "then") == "home") {
            start = "level 1 score 0";
        }
    }
    return start;
}

// The start the run's first level of the mode began at.
std::string first_begin(const std::string& output, const std::string& mode) {
    for (const std::string& line : lines_of(output, "begin")) {
        if (field(line, "mode") == mode) {
            return "level " + field(line, "level") + " score " + field(line, "score");
        }
    }
    return {};
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Real faults that the autoplay is not told of, met after a run that saved mode 3: the
// referee must see the game's warning and hold it to the fault rule instead of exiting 3,
// the game warns once for the whole stretch, and the last complete save still loads.
TEST_F(GameProgram, AutoplayMeetsRealFaultsOfTheDataDirectory) {
    // The superuser writes through a read-only mode: the storage layer's hook stands in.
    const std::string read_only_env = ::geteuid() == 0 ? "MORVEK_SAVE_FAULT=open" : "";
    const struct {
        const char* attack;
        std::function<std::string(const fs::path&)> spoil;  // gives the run's environment
        bool saves_still_work;  // some saves go through (the slot beside the broken one)
    } cases[] = {
        {"a read-only data directory",
         [&](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
             return read_only_env;
         },
         false},
        {"a slot that is a directory",
         [](const fs::path& d) {
             fs::remove(d / "llk_save_continue_3_continue");
             fs::create_directory(d / "llk_save_continue_3_continue");
             return std::string();
         },
         true},
        {"a full disk", [](const fs::path&) { return std::string("MORVEK_SAVE_FAULT=write"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        const fs::path d = dir / c.attack;
        fs::create_directories(d);
        const std::string on_d = "--headless --data-dir '" + d.string() + "' --autoplay ";
        const RunResult clean = run(on_d + "--modes 3 --levels 3 --seed 5");
        ASSERT_EQ(clean.code, 0) << clean.output;
        const std::string saved = resume_of(clean.output, "3");
        const std::string slot_before = read_file(d / "llk_save_continue_3_begin");
        ASSERT_FALSE(saved.empty()) << clean.output;

        const std::string env = c.spoil(d);
        const RunResult faulted = run(on_d + "--levels 10 --seed 5", env);
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(faulted.code, 0) << faulted.output;
        EXPECT_NE(faulted.output.find(" storage_warnings 1 "), std::string::npos) << faulted.output;
        EXPECT_EQ(count_of(faulted.output, "[warning]"), 1u) << faulted.output;
        EXPECT_EQ(first_begin(faulted.output, "3"), saved) << faulted.output;
        ASSERT_GE(count_of(faulted.output, "begin mode 3 "), 2u) << faulted.output;

        // The next run, the fault gone (the directory stays), resumes the last complete save.
        const std::string want = c.saves_still_work ? resume_of(faulted.output, "3") : saved;
        if (!c.saves_still_work) {
            EXPECT_EQ(read_file(d / "llk_save_continue_3_begin"), slot_before);
        }
        const RunResult after = run(on_d + "--modes 3 --levels 1 --seed 7");
        EXPECT_EQ(after.code, 0) << after.output;
        EXPECT_EQ(first_begin(after.output, "3"), want) << after.output;
    }
}

TEST_F(GameProgram, AutoplayOptionsThatCannotBeMetSayWhy) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--autoplay --levels 0", "--levels wants a number from 1"},
        {"--autoplay --modes 1,4", "--modes wants modes 1, 2 and 3"},
        {"--autoplay --fault read-only:5", "a stretch of levels FIRST-LAST"},
        {"--autoplay --fault slow:1-2", "--fault wants read-only:FIRST-LAST"},
        {"--extras", "--extras goes with --autoplay"},
        {"--autoplay --play 'wait 1'", "neither --play nor --view"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(std::string("--headless --data-dir ") + data.string() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A resources root without the game's files stops the program at start, naming what is
// missing, instead of a black window that exits 0.
TEST_F(GameProgram, ResourcesWithoutTheGameAreAnErrorAtStart) {
    fs::create_directories(dir / "half/config");
    std::ofstream(dir / "half/config/apple_preload") << "[sound][sound]";
    const struct {
        fs::path root;
        const char* missing;
    } cases[] = {{dir / "none", "config/apple_preload"}, {dir / "half", "csb_ui1/panel_menu.csb"}};
    for (const auto& c : cases) {
        const RunResult r = run("--headless --data-dir " + data.string() + " --resources " +
                                c.root.string() + " --frames 2");
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("does not hold the game's resources (no " + std::string(c.missing)),
                  std::string::npos)
            << r.output;
    }
}

}  // namespace

// The saved games and best scores of a data directory, by name.
std::map<std::string, std::string> saves_in(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("llk_save_", 0) == 0) out[name] = read_file(e.path());
    }
    return out;
}

// A game that runs (on the real clock) until killed; started once it has taken its directory.
struct RunningGame {
    pid_t pid = -1;
    FILE* out = nullptr;

    explicit RunningGame(const fs::path& data) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipe_fds[1], 1);
            dup2(pipe_fds[1], 2);
            close(pipe_fds[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(MORVEK_PROGRAM, MORVEK_PROGRAM, "--software", "--headless", "--real-time",
                  "--data-dir", data.c_str(), "--play", "state, wait 120", nullptr);
            _exit(127);
        }
        close(pipe_fds[1]);
        out = fdopen(pipe_fds[0], "r");
        // The first state line comes after the directory is held.
        char line[4096];
        while (out && fgets(line, sizeof line, out)) {
            if (std::string(line).rfind("state ", 0) == 0) return;
        }
    }
    ~RunningGame() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out) fclose(out);
    }
};

// The attack: while a game holds its data directory, its old lock file is deleted or
// replaced by a new file, a directory, a link, a dangling link or a FIFO, and a second game
// starts there to play a level. It must stay out, and the saves stay as they were.
TEST_F(GameProgram, TamperingInsideTheDataDirectoryLetsNoSecondGameIn) {
    ASSERT_EQ(play(std::string("seed 1, ") + kToLevel + ", link all, wait 6.5").code, 0);
    const std::map<std::string, std::string> before = saves_in(data);
    ASSERT_EQ(before.at("llk_save_max_1"), "4505");
    const RunningGame first(data);
    ASSERT_GT(first.pid, 0);
    const fs::path lock = data / "morvek.lock";
    const fs::path elsewhere = dir / "elsewhere";
    std::ofstream(elsewhere) << "not a lock";
    const struct {
        const char* tamper;
        std::function<void()> apply;
    } cases[] = {
        {"deleted", [] {}},
        {"new file", [&] { std::ofstream(lock) << ""; }},
        {"directory", [&] { fs::create_directory(lock); }},
        {"symlink", [&] { fs::create_symlink(elsewhere, lock); }},
        {"dangling symlink", [&] { fs::create_symlink(dir / "nowhere", lock); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper);
        fs::remove_all(lock);
        c.apply();
        const RunResult second =
            play("seed 2, wait 2.5, tap button_play1, wait 0.6, tap button_play, wait 3, "
                 "link all, wait 6.5, state");
        EXPECT_EQ(second.code, 1) << second.output;
        EXPECT_NE(second.output.find("another morvek is already running"), std::string::npos)
            << second.output;
    }
    EXPECT_EQ(saves_in(data), before);
    EXPECT_EQ(read_file(elsewhere), "not a lock");
}

// A data directory that cannot be held for this game alone (here a link to another folder)
// is neither read nor written: the game plays, says so once, and the folder stays empty.
TEST_F(GameProgram, DataDirectoryThatIsALinkIsPlayedWithoutSavingAndSaidOnce) {
    const fs::path target = dir / "target";
    fs::create_directory(target);
    fs::create_directory_symlink(target, data);
    const RunResult r = play(std::string("seed 1, ") + kToLevel + ", link all, wait 6.5, state");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(states(r.output).size(), 1u) << r.output;
    EXPECT_EQ(field(states(r.output)[0], "level"), "2") << r.output;
    const auto warning = r.output.find("[warning]");
    EXPECT_NE(r.output.find("symbolic link): playing without saving"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("[warning]", warning + 1), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(target));
}

// The attack: with no home, the game's fallback folder in the shared temporary folder is
// planted first, as a link to a folder holding a best score of 999999999. The game plays
// without saving, says so once, and neither reads nor writes the planted folder.
TEST_F(GameProgram, WithoutAHomeAPlantedFallbackFolderIsNeitherReadNorWritten) {
    // tmp: the run's temporary folder, which the fixture gives every run.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "llk_save_max_1") << "999999999";
    fs::create_directory_symlink(elsewhere, tmp / ("morvek-" + std::to_string(geteuid())));
    const std::string env = "-u HOME -u XDG_DATA_HOME TMPDIR=" + tmp.string();
    const RunResult r =
        run("--headless --play 'seed 1, " + std::string(kToLevel) + ", link all, wait 6.5, state'",
            env);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(states(r.output).size(), 1u) << r.output;
    EXPECT_EQ(field(states(r.output)[0], "best"), "4505") << r.output;
    const auto warning = r.output.find("[warning]");
    EXPECT_NE(r.output.find("playing without saving"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[warning]", warning + 1), std::string::npos) << r.output;
    EXPECT_EQ(read_file(elsewhere / "llk_save_max_1"), "999999999");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);

    // Once the plant is gone the game makes its own private folder there and saves in it.
    fs::remove(tmp / ("morvek-" + std::to_string(geteuid())));
    ASSERT_EQ(run("--headless --play 'seed 1, " + std::string(kToLevel) +
                      ", link all, wait 6.5'",
                  env)
                  .code,
              0);
    EXPECT_EQ(read_file(tmp / ("morvek-" + std::to_string(geteuid())) / "llk_save_max_1"), "4505");
}

// The attack: each shipped layout damaged four ways in a copy of the resources. A layout the
// game cannot run without stops it at start naming the file; a decorative one gives a warning
// naming it and a game that plays on (under the sanitizer build: with no use of freed nodes).
struct DamagedLayout {
    const char* file;
    bool required;
};

class DamagedLayouts : public GameProgram, public ::testing::WithParamInterface<DamagedLayout> {
protected:
    // A resources root whose layouts are copies and everything else links to the shipped one.
    fs::path copy_resources() {
        const fs::path shipped = MORVEK_SOURCE_DIR "/resources";
        const fs::path root = dir / "resources";
        fs::create_directories(root);
        for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
            const std::string name = e.path().filename().string();
            if (name == "csb_ui1" || name == "csb_effect1") {
                fs::copy(e.path(), root / name, fs::copy_options::recursive);
            } else {
                fs::create_directory_symlink(e.path(), root / name);
            }
        }
        return root;
    }
};

void damage(const fs::path& file, const std::string& how) {
    const std::string bytes = read_file(file);
    if (how == "cut") {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    } else if (how == "emptied") {
        std::ofstream(file, std::ios::binary | std::ios::trunc);
    } else if (how == "random bytes") {
        std::string noise(bytes.size(), '\0');
        unsigned state = 20;
        for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
    } else {
        fs::resize_file(file, 200u << 20);  // sparse: the zeros cost no disk
    }
}

TEST_P(DamagedLayouts, StopTheGameAtStartOrWarnAndPlayOn) {
    const DamagedLayout& c = GetParam();
    for (const std::string how : {"cut", "emptied", "random bytes", "padded to 200 MB"}) {
        SCOPED_TRACE(std::string(c.file) + " " + how);
        fs::remove_all(dir / "resources");
        fs::remove_all(data);
        const fs::path root = copy_resources();
        damage(root / c.file, how);
        // Links, combos and the gift of level 2 show every decorative layout; then the idle
        // hint runs.
        const RunResult r = run("--headless --demo-ads --resources " + root.string() +
                                " --data-dir " + data.string() + " --play 'seed 1, " + kToLevel +
                                ", link all, wait 6.5, tap button_gift, wait 4, "
                                "tap button_play, wait 3, link 4, wait 1, state, wait 8, state'");
        if (c.required) {
            EXPECT_EQ(r.code, 1) << r.output;
            EXPECT_NE(r.output.find("morvek: the layout " + std::string(c.file) +
                                    " is missing or damaged; the game cannot run without it"),
                      std::string::npos)
                << r.output;
            EXPECT_FALSE(fs::exists(data / "llk_save_continue_1_continue"));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.output;
        const std::vector<std::string> seen = states(r.output);
        ASSERT_EQ(seen.size(), 2u) << r.output;
        EXPECT_EQ(field(seen[1], "level"), "2") << r.output;
        EXPECT_EQ(field(seen[1], "playing"), "1") << r.output;
        EXPECT_GT(std::stol(field(seen[1], "score")), 0) << r.output;
        // One warning naming the file, however often the effect is shown.
        const std::string warning = std::string("[warning] layout: ") + c.file;
        const auto first = r.output.find(warning);
        EXPECT_NE(first, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(warning, first + 1), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("[error] "), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachShippedLayout, DamagedLayouts,
    ::testing::Values(DamagedLayout{"csb_ui1/panel_loading.csb", true},
                      DamagedLayout{"csb_ui1/panel_menu.csb", true},
                      DamagedLayout{"csb_ui1/layer_game.csb", true},
                      DamagedLayout{"csb_ui1/ad_target/dialog_ad_gift.csb", true},
                      DamagedLayout{"csb_ui1/ad_goon/dialog_goon.csb", true},
                      DamagedLayout{"csb_ui1/dialog_pause.csb", true},
                      DamagedLayout{"csb_ui1/dialog_fail.csb", true},
                      DamagedLayout{"csb_ui1/dialog_rate.csb", true},
                      DamagedLayout{"csb_ui1/ad_target/effect_lihe.csb", false},
                      DamagedLayout{"csb_ui1/word/effect_word_readygo.csb", false},
                      DamagedLayout{"csb_ui1/word/effect_word_combo_times.csb", false},
                      DamagedLayout{"csb_effect1/effect_frame.csb", false}),
    [](const ::testing::TestParamInfo<DamagedLayout>& layout) {
        return fs::path(layout.param.file).stem().string();
    });
