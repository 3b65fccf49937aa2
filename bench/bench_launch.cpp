// The morvek program run as a new process, headless, timed from the moment it is spawned:
// - first frame: until the program reports, after its first frame is drawn and presented;
// - playable menu: on the real clock, until the menu's first mode button is shown (the
//   loading steps' own delays are 15 x 0.03 + 5 x 0.2 + 0.5 = 1.95 s of that);
// - peak memory: resident set at its highest in a level of mode 3 at 1080 x 1920, with the
//   share of it that the cached textures' pixels take.
// Each for the software and the accelerated renderer, on the real clock with every frame
// drawn. Targets: 250 ms, 1950 + 100 ms, 160 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kLoadingDelays = 15 * 0.03 + 5 * 0.2 + 0.5;

struct Run {
    double first_line_ms = -1;  // when the first line holding `marker` arrived
    std::string output;
    long child_peak_rss_kb = 0;
    int status = -1;
};

// Spawns the program with args, reading its standard output; stderr goes nowhere.
Run spawn(const std::vector<std::string>& args, const std::string& marker) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words = {MORVEK_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(n));
        if (run.first_line_ms < 0 && run.output.find(marker) != std::string::npos) {
            run.first_line_ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    close(out[0]);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.child_peak_rss_kb = usage.ru_maxrss;
    return run;
}

std::vector<std::string> base_args(bool software, const fs::path& data) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
    if (software) args.push_back("--software");
    return args;
}

fs::path fresh_data_dir(const char* name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("morvek_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

bool software_arg(const benchmark::State& state) {
    return state.range(0) == 0;
}

void label(benchmark::State& state) {
    state.SetLabel(software_arg(state) ? "software" : "accelerated");
}

// The first "state" line comes before the second frame: the first one has been drawn.
void BM_FirstFrame(benchmark::State& state) {
    const fs::path data = fresh_data_dir("first_frame");
    for (auto _ : state) {
        std::vector<std::string> args = base_args(software_arg(state), data);
        args.insert(args.end(), {"--real-time", "--play", "wait 0.001, state"});
        const Run run = spawn(args, "state ");
        if (run.first_line_ms < 0) {
            state.SkipWithError("the program printed no state");
            break;
        }
        state.SetIterationTime(run.first_line_ms / 1000.0);
    }
    state.counters["target_ms"] = 250;
    label(state);
    fs::remove_all(data);
}
BENCHMARK(BM_FirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlayableMenu(benchmark::State& state) {
    const fs::path data = fresh_data_dir("menu");
    for (auto _ : state) {
        std::vector<std::string> args = base_args(software_arg(state), data);
        args.insert(args.end(), {"--real-time", "--play", "until button_play1, state"});
        const Run run = spawn(args, "state ");
        if (run.first_line_ms < 0) {
            state.SkipWithError("the menu never came");
            break;
        }
        state.SetIterationTime(run.first_line_ms / 1000.0);
    }
    state.counters["delays_ms"] = kLoadingDelays * 1000;
    state.counters["target_ms"] = kLoadingDelays * 1000 + 100;
    label(state);
    fs::remove_all(data);
}
BENCHMARK(BM_PlayableMenu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A level of mode 3 at 1080 x 1920 with its effects running: ten links, then the memory
// line. The program's own figure and the kernel's for the whole child agree within a page.
void BM_PeakMemoryMode3Level(benchmark::State& state) {
    const fs::path data = fresh_data_dir("memory");
    for (auto _ : state) {
        std::vector<std::string> args = base_args(software_arg(state), data);
        args.insert(args.end(), {"--real-time", "--size", "1080x1920", "--play",
                                 "seed 1, until button_play3, tap button_play3, wait 0.6, "
                                 "tap button_play, wait 3, link 10, wait 1, memory"});
        const Run run = spawn(args, "memory ");
        std::smatch m;
        if (!std::regex_search(
                run.output, m,
                std::regex("peak_rss_kb (\\d+) texture_kb (\\d+) textures (\\d+)"))) {
            state.SkipWithError("no memory line");
            break;
        }
        const double rss_mb = std::stod(m[1]) / 1024;
        const double texture_mb = std::stod(m[2]) / 1024;
        state.counters["peak_rss_MB"] = std::max(rss_mb, run.child_peak_rss_kb / 1024.0);
        state.counters["texture_MB"] = texture_mb;
        state.counters["texture_share_pct"] = 100 * texture_mb / rss_mb;
        state.counters["textures"] = std::stod(m[3]);
        state.counters["target_MB"] = 160;
    }
    label(state);
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryMode3Level)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
