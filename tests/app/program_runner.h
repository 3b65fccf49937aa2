#pragma once
// The morvek program run as a person or a script runs it: a command line, an environment,
// a directory to start in, and what it printed and returned.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "scratch_dir.h"

namespace morvek_testing {

struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; 0 x 0 when it is no PNG.
inline std::pair<int, int> png_size(const std::filesystem::path& path) {
    const std::string h = read_file(path).substr(0, 24);
    if (h.size() < 24 || h.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(h[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

// Each test gets a scratch directory of its own, which holds the program's home, data home
// and temporary directory: a run without --data-dir never reaches the real player's saved
// games, and what a run leaves behind is there to see.
class ProgramRunner : public ::testing::Test {
protected:
    ProgramRunner() : home(dir / "home"), tmp(dir / "tmp") {
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(tmp);
    }

    // env: extra VAR=value words (or "env -u VAR ..."); cwd: where to start it, else in the
    // test's directory.
    RunResult run(const std::string& args, const std::string& env = {},
                  const std::string& cwd = {}) const {
        const std::string start = cwd.empty() ? dir.path() : cwd;
        std::string command = "cd '" + start + "' && HOME='" + home.string() + "' XDG_DATA_HOME='" +
                              (home / ".local/share").string() + "' TMPDIR='" + tmp.string() +
                              "' SDL_AUDIODRIVER=dummy " + env + " " MORVEK_PROGRAM " " + args +
                              " 2>&1";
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

    ScratchDir dir{"morvek-program-"};
    std::filesystem::path home;
    std::filesystem::path tmp;
};

}  // namespace morvek_testing
