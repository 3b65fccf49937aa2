// The kill test: the program plays by itself on one data directory and is killed with
// SIGKILL, at a random instant or the moment a save creates its temporary file, then started
// again. After every kill the directory must hold complete saved games of the last level begun
// or the one a save was writing, best scores that never fell and the switches as last set;
// after every restart no temporary file of a killed run may be left.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <tuple>

#include "data_dir.h"
#include "model/game_modes.h"
#include "program_run.h"
#include "soak.h"
#include "storage/file_replace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The pid in a temporary file's name, "<key>.tmp.<pid>.<n>".
long temp_pid(const std::string& name) {
    const auto mark = name.rfind(".tmp.");
    return mark == std::string::npos ? -1 : std::atol(name.c_str() + mark + 5);
}

// A switch and the values it may hold: the last one set, and the one before while its save
// may not have happened.
struct SwitchKnowledge {
    bool value = true;
    std::optional<bool> previous;
    bool allows(bool stored) const { return stored == value || (previous && *previous == stored); }
};

// What each saved-game slot of a mode may hold after a kill. A level start writes both slots,
// "continue" then "begin", and the autoplay's lines tell when one is due (a won level, a lost
// one left home) and when it is done (the next level begins). In between, a slot holds the old
// start or the new. A retry or a resume only reads a slot, so it changes nothing.
struct SlotKnowledge {
    std::vector<SavedStart> cont;
    std::vector<SavedStart> begin;
    bool due = false;

    void on_line(const std::string& line) {
        SaveKnowledge step;
        step.on_line(line);
        if (starts_with(line, "begin")) {
            // A mode chosen with nothing stored has just written its first start.
            if (due || (cont.empty() && begin.empty())) cont = begin = {*step.begun};
            due = false;
        } else if (step.pending) {
            due = true;
            for (auto* slot : {&cont, &begin}) {
                if (std::find(slot->begin(), slot->end(), *step.pending) == slot->end()) {
                    slot->push_back(*step.pending);
                }
            }
        }
    }
    // Never saved: nothing, or the first level's start a mode's first choice is writing.
    bool allows(const std::vector<SavedStart>& slot, const std::optional<SavedStart>& held) const {
        if (slot.empty()) return !held || *held == SavedStart{1, 0};
        return held && std::find(slot.begin(), slot.end(), *held) != slot.end();
    }
    // What is stored now is all the next run starts from.
    void stored(const std::optional<SavedStart>& c, const std::optional<SavedStart>& b) {
        cont = c ? std::vector<SavedStart>{*c} : std::vector<SavedStart>{};
        begin = b ? std::vector<SavedStart>{*b} : std::vector<SavedStart>{};
        due = false;
    }
};

class KillTest {
public:
    explicit KillTest(const SoakOptions& options)
        : options_(options), dir_(options.work_dir + "/data"), random_(options.seed) {}

    int run() {
        fs::create_directories(dir_);
        transcript_.open(options_.work_dir + "/kill.out");
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ < 0 || inotify_add_watch(inotify_, dir_.c_str(), IN_CREATE) < 0) {
            std::printf("kill test: cannot watch %s\n", dir_.c_str());
            return 2;
        }
        std::printf("kill test: %ld kills, about %.0f%% aimed at saves, in %s\n", options_.kills,
                    options_.save_share * 100, dir_.c_str());
        const auto started = Clock::now();
        for (long k = 0; k < options_.kills; ++k) {
            if (!cycle(k)) return 1;
            if ((k + 1) % 100 == 0) {
                std::printf("kill test: %ld kills, %ld inside saves, %.0f s\n", k + 1,
                            inside_saves_, seconds_since(started));
                std::fflush(stdout);
            }
        }
        ::close(inotify_);
        std::printf("kill test: %ld kills: %ld aimed at a save (%ld of them left its temporary "
                    "file, so came before its rename), %ld at random instants; %ld levels "
                    "begun, %ld level ends; %ld saved games checked, %ld restarts checked for "
                    "temporary files; %.0f s\n",
                    options_.kills, aimed_, inside_saves_, options_.kills - aimed_, begins_, ends_,
                    slots_checked_, restarts_checked_, seconds_since(started));
        std::printf("kill test: every check held\n");
        return 0;
    }

private:
    bool fail(const std::string& what) {
        std::string said;
        for (std::size_t i = seen_.size() > 12 ? seen_.size() - 12 : 0; i < seen_.size(); ++i) {
            said += "  " + seen_[i] + "\n";
        }
        std::printf("kill test FAILED: %s\n  the run's last lines:\n%s  files kept in %s\n",
                    what.c_str(), said.c_str(), options_.work_dir.c_str());
        return false;
    }

    void drain_inotify(bool& temp_created) {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && is_temp_file_name(e->name)) temp_created = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    void note(const std::string& line) {
        if (starts_with(line, "begin")) ++begins_;
        if (starts_with(line, "level")) ++ends_;
        if (starts_with(line, "begin") || starts_with(line, "level")) {
            saves_[field(line, "mode")].on_line(line);
        } else if (starts_with(line, "switch")) {
            std::istringstream in(line);
            std::string word, which;
            int value = 1;
            in >> word >> which >> value;
            SwitchKnowledge& s = switches_[which];
            s.previous = s.value;
            s.value = value != 0;
        }
    }

    bool cycle(long k) {
        const std::uint32_t seed = options_.seed + static_cast<std::uint32_t>(k);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const bool aim_at_save = unit(random_) < options_.save_share;
        // A random instant from the start; or, from an armed moment on, the next save.
        const double deadline = aim_at_save ? 0.05 + 0.6 * unit(random_) : 0.02 + 1.5 * unit(random_);
        const std::vector<std::string> args = {"--headless", "--software", "--data-dir", dir_, "--autoplay",
                                               "--extras", "--levels", "1000000", "--seed",
                                               std::to_string(seed)};
        bool created = false;
        drain_inotify(created);
        ProgramRun run(options_.program, args, options_.work_dir + "/kill.err");
        if (!run.started()) return fail("cannot start " + options_.program);
        const auto started = Clock::now();
        std::vector<std::string> lines;
        std::vector<std::string>& seen = seen_;
        seen.clear();
        bool first_line_seen = false;
        bool killed = false;
        bool open = true;
        while (!killed && open) {
            pollfd fds[2] = {{run.output_fd(), POLLIN, 0}, {inotify_, POLLIN, 0}};
            ::poll(fds, 2, 2);
            lines.clear();
            open = run.read_lines(lines);
            for (const std::string& line : lines) note(line);
            seen.insert(seen.end(), lines.begin(), lines.end());
            if (!lines.empty() && !first_line_seen) {
                first_line_seen = true;
                if (!check_restart(run.pid())) return false;
            }
            created = false;
            drain_inotify(created);
            const double t = seconds_since(started);
            const bool due = aim_at_save ? (t >= deadline && created) || t >= deadline + 3.0
                                         : t >= deadline;
            if (due) {
                // Half of the aimed kills wait a little, so that they fall at every step of the
                // save: the write, the flush, the rename and the directory's sync.
                if (aim_at_save && created && unit(random_) < 0.5) {
                    const auto until = Clock::now() + std::chrono::microseconds(
                                                          static_cast<long>(unit(random_) * 1500));
                    while (Clock::now() < until) {
                    }
                }
                run.kill_now();
                killed = true;
                if (aim_at_save && created) ++aimed_;
            }
        }
        const int code = run.wait();
        if (!killed || code != 128 + 9) {
            lines.clear();
            run.read_lines(lines);
            seen.insert(seen.end(), lines.begin(), lines.end());
            return fail("run " + std::to_string(k) + " (seed " + std::to_string(seed) +
                        ") ended by itself with " + std::to_string(code) + "; its log: " +
                        options_.work_dir + "/kill.err");
        }
        lines.clear();
        run.read_lines(lines);
        for (const std::string& line : lines) note(line);
        seen.insert(seen.end(), lines.begin(), lines.end());
        transcript_ << "run " << k << " pid " << run.pid() << " seed " << seed
                    << (aim_at_save ? " aimed at a save" : " at a random instant") << "\n";
        for (const std::string& line : seen) transcript_ << "  " << line << "\n";
        transcript_.flush();
        return check_after_kill(k, run.pid());
    }

    // The new run has removed what killed runs left before it saves anything of its own.
    bool check_restart(long pid) {
        ++restarts_checked_;
        for (const std::string& name : read_data_dir(dir_).temp_files) {
            if (temp_pid(name) != pid) return fail("a killed run's temporary file is left: " + name);
        }
        return true;
    }

    bool check_after_kill(long k, long pid) {
        const DataState state = read_data_dir(dir_);
        for (const std::string& name : state.temp_files) {
            if (temp_pid(name) == pid) ++inside_saves_;
        }
        const std::string after = "after kill " + std::to_string(k) + ": ";
        if (std::string e = damaged_slots(state); !e.empty()) return fail(after + e);
        for (const std::string& mode : game_mode_ids()) {
            SlotKnowledge& known = saves_[mode];
            const std::optional<SavedStart>& cont = state.slots.at(mode + " continue").start;
            const std::optional<SavedStart>& begin = state.slots.at(mode + " begin").start;
            slots_checked_ += 2;
            for (const auto& [name, held, allowed] :
                 {std::tuple{"continue", cont, &known.cont}, std::tuple{"begin", begin, &known.begin}}) {
                if (known.allows(*allowed, held)) continue;
                std::string may;
                for (const SavedStart& a : *allowed) may += (may.empty() ? "" : " or ") + describe(a);
                return fail(after + "mode " + mode + " " + name + " holds " + describe(held) +
                            ", it may hold " + (may.empty() ? "nothing or level 1 score 0" : may));
            }
            known.stored(cont, begin);
            int64_t& floor = best_floor_[mode];
            if (state.best.at(mode) < floor) {
                return fail(after + "best score of mode " + mode + " fell from " +
                            std::to_string(floor) + " to " + std::to_string(state.best.at(mode)));
            }
            floor = state.best.at(mode);
        }
        for (const char* which : {"music", "sound"}) {
            SwitchKnowledge& s = switches_[which];
            const bool stored = (std::string(which) == "music" ? state.music : state.sound).value_or(true);
            if (!s.allows(stored)) return fail(after + "switch " + which + " lost its value");
            // What is stored is what the next run starts from.
            s.value = stored;
            s.previous.reset();
        }
        return true;
    }

    const SoakOptions& options_;
    std::string dir_;
    std::mt19937 random_;
    int inotify_ = -1;
    std::map<std::string, SlotKnowledge> saves_;
    std::map<std::string, SwitchKnowledge> switches_;
    std::map<std::string, int64_t> best_floor_;
    std::vector<std::string> seen_;  // the current run's output
    std::ofstream transcript_;       // every run's output
    long aimed_ = 0;
    long inside_saves_ = 0;
    long begins_ = 0;
    long ends_ = 0;
    long slots_checked_ = 0;
    long restarts_checked_ = 0;
};

}  // namespace

int run_kill_test(const SoakOptions& options) {
    return KillTest(options).run();
}
