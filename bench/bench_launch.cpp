// The morvek program run as a new process, timed from the moment it is spawned, beside the
// floor program (bench/floor.cpp: an SDL2 window presenting one frame) run the same way:
// - first frame: until the program reports, after its first frame is drawn and presented;
//   headless and in a window, on the software and the accelerated renderer;
// - playable menu: on the real clock, until the menu's first mode button is shown (the
//   loading steps' own delays are 15 x 0.03 + 5 x 0.2 + 0.5 = 1.95 s of that), alone and
//   with two busy cores beside it;
// - peak memory: resident set at its highest in a level of mode 3 at 1080 x 1920, with the
//   share of it that the cached textures' pixels take, and the textures held at the first
//   frame and on the menu.
// On the real clock with every frame drawn. Targets: first frame 1.5 x the floor's, the
// menu 1950 + 30 ms, memory 160 MB (in a window: the floor's, the textures and 20 MB).
// The window cases need a display (DISPLAY); scripts/perf-report starts one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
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

// Spawns a program with args, reading its standard output; stderr goes nowhere.
Run spawn(const char* program, const std::vector<std::string>& args, const std::string& marker) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words = {program};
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

Run spawn(const std::vector<std::string>& args, const std::string& marker) {
    return spawn(MORVEK_PROGRAM, args, marker);
}

// The second argument of a benchmark, when it has one: 1 in a window (on the display that
// DISPLAY names), 0 headless.
bool window_arg(const benchmark::State& state) {
    return state.range(1) == 1;
}

std::vector<std::string> base_args(bool software, const fs::path& data, bool window = false) {
    std::vector<std::string> args = {"--data-dir", data.string()};
    if (!window) args.push_back("--headless");
    if (software) args.push_back("--software");
    return args;
}

bool display_missing(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return false;
    state.SkipWithError("no display (DISPLAY is not set)");
    return true;
}

// Two threads that spin on their own cores for as long as they live: a busy machine.
class BusyCores {
public:
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                volatile std::uint64_t n = 0;
                while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
            });
        }
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

fs::path fresh_data_dir(const char* name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("morvek_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

bool software_arg(const benchmark::State& state) {
    return state.range(0) == 0;
}

void label(benchmark::State& state, bool window = false) {
    state.SetLabel(std::string(software_arg(state) ? "software" : "accelerated") +
                   (window ? ", in a window" : ""));
}

// The first "state" line comes before the second frame: the first one has been drawn.
void BM_FirstFrame(benchmark::State& state) {
    if (window_arg(state) && display_missing(state)) return;
    const fs::path data = fresh_data_dir("first_frame");
    for (auto _ : state) {
        std::vector<std::string> args = base_args(software_arg(state), data, window_arg(state));
        args.insert(args.end(), {"--real-time", "--play", "wait 0.001, state"});
        const Run run = spawn(args, "state ");
        if (run.first_line_ms < 0) {
            state.SkipWithError("the program printed no state");
            break;
        }
        state.SetIterationTime(run.first_line_ms / 1000.0);
    }
    state.counters["target_ms"] = 250;
    label(state, window_arg(state));
    fs::remove_all(data);
}
BENCHMARK(BM_FirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor program's first frame, the same way: what any SDL2 program pays to show one.
void BM_FloorFirstFrame(benchmark::State& state) {
    if (window_arg(state) && display_missing(state)) return;
    for (auto _ : state) {
        std::vector<std::string> args;
        if (!window_arg(state)) args.push_back("--headless");
        if (software_arg(state)) args.push_back("--software");
        const Run run = spawn(FLOOR_PROGRAM, args, "state ");
        if (run.first_line_ms < 0) {
            state.SkipWithError("the floor program printed no state");
            break;
        }
        state.SetIterationTime(run.first_line_ms / 1000.0);
    }
    label(state, window_arg(state));
}
BENCHMARK(BM_FloorFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The second argument: that many cores kept busy beside the program.
void BM_PlayableMenu(benchmark::State& state) {
    const fs::path data = fresh_data_dir("menu");
    const BusyCores busy(static_cast<int>(state.range(1)));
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
    state.counters["target_ms"] = kLoadingDelays * 1000 + 30;
    state.SetLabel(std::string(software_arg(state) ? "software" : "accelerated") +
                   (state.range(1) ? ", two busy cores beside it" : ""));
    fs::remove_all(data);
}
BENCHMARK(BM_PlayableMenu)
    ->ArgsProduct({{0, 1}, {0, 2}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of the floor program at 1080 x 1920, in MB.
double floor_peak_mb(bool software, bool window) {
    std::vector<std::string> args = {"--size", "1080x1920"};
    if (!window) args.push_back("--headless");
    if (software) args.push_back("--software");
    const Run run = spawn(FLOOR_PROGRAM, args, "memory ");
    return run.child_peak_rss_kb / 1024.0;
}

// A level of mode 3 at 1080 x 1920 with its effects running: ten links, then the memory
// line. The program's own figure and the kernel's for the whole child agree within a page.
// Memory lines at the first frame and on the menu give the textures each of them holds.
// In a window the floor program's peak, the textures and 20 MB are the target.
void BM_PeakMemoryMode3Level(benchmark::State& state) {
    if (window_arg(state) && display_missing(state)) return;
    const fs::path data = fresh_data_dir("memory");
    for (auto _ : state) {
        std::vector<std::string> args = base_args(software_arg(state), data, window_arg(state));
        args.insert(args.end(), {"--real-time", "--size", "1080x1920", "--play",
                                 "seed 1, wait 0.001, memory, until button_play3, memory, "
                                 "tap button_play3, wait 0.6, tap button_play, wait 3, link 10, "
                                 "wait 1, memory"});
        const Run run = spawn(args, "memory ");
        const std::regex line("peak_rss_kb (\\d+) texture_kb (\\d+) textures (\\d+)");
        std::vector<std::smatch> lines;
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line);
             it != std::sregex_iterator(); ++it) {
            lines.push_back(*it);
        }
        if (lines.size() != 3) {
            state.SkipWithError("not three memory lines");
            break;
        }
        const std::smatch& m = lines[2];
        const double rss_mb = std::stod(m[1]) / 1024;
        const double texture_mb = std::stod(m[2]) / 1024;
        state.counters["peak_rss_MB"] = std::max(rss_mb, run.child_peak_rss_kb / 1024.0);
        state.counters["texture_MB"] = texture_mb;
        state.counters["first_frame_texture_MB"] = std::stod(lines[0][2]) / 1024;
        state.counters["menu_texture_MB"] = std::stod(lines[1][2]) / 1024;
        state.counters["texture_share_pct"] = 100 * texture_mb / rss_mb;
        state.counters["textures"] = std::stod(m[3]);
        const double floor_mb = floor_peak_mb(software_arg(state), window_arg(state));
        state.counters["floor_MB"] = floor_mb;
        state.counters["target_MB"] = window_arg(state) ? floor_mb + texture_mb + 20 : 160;
    }
    label(state, window_arg(state));
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryMode3Level)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The autoplay at full speed on the virtual clock, headless: the share of its run that its
// own checks (the referee after every frame, and of every hint) take. Target: 25 %.
void BM_AutoplayChecks(benchmark::State& state) {
    const fs::path data = fresh_data_dir("autoplay");
    for (auto _ : state) {
        fs::remove_all(data);
        const Run run = spawn({"--headless", "--data-dir", data.string(), "--autoplay", "--levels",
                               "20", "--seed", "1"},
                              "autoplay levels ");
        std::smatch m;
        if (!std::regex_search(
                run.output, m,
                std::regex("wall_seconds ([0-9.e+-]+) check_seconds ([0-9.e+-]+)"))) {
            state.SkipWithError("no autoplay summary");
            break;
        }
        const double wall = std::stod(m[1]);
        const double checks = std::stod(m[2]);
        state.SetIterationTime(wall);
        state.counters["run_s"] = wall;
        state.counters["checks_s"] = checks;
        state.counters["checks_pct"] = wall > 0 ? 100 * checks / wall : 0;
    }
    fs::remove_all(data);
}
BENCHMARK(BM_AutoplayChecks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
