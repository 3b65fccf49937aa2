#include "soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <poll.h>

#include "data_dir.h"
#include "full_disk.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// One screen size with its own data directory, played in runs one after another.
struct Track {
    std::string size;
    std::string dir;
    // Per mode, the best score stored after this directory's latest run; a lower one later is a
    // failure.
    std::map<std::string, int64_t> best_floor;
    long runs = 0;
};

struct Totals {
    long runs = 0;
    long levels = 0;
    std::map<std::string, long> outcomes;
    std::map<std::string, long> mode_levels;
    long resumes_checked = 0;
    long damaged = 0;
    long fresh_after_damage = 0;
    long other_slot_after_damage = 0;
    long fault_runs = 0;
    long storage_warnings = 0;
    std::string full_disk = "not asked for";
    // The first run's "first" value and the latest run's "last" value, so growth across the whole
    // soak can be seen; the peak is the highest of all runs.
    long rss_first = 0;
    long rss_last = 0;
    long rss_peak = 0;
};

// What one run printed.
struct RunReport {
    // Where each mode was first begun in the run, the only begin that shows what was loaded from
    // the directory.
    std::map<std::string, SavedStart> first_begin;
    std::map<std::string, SaveKnowledge> saves;
    std::map<std::string, bool> last_switch;
    std::map<std::string, long> outcomes;
    std::map<std::string, long> mode_levels;
    long levels = 0;
    // Stays empty when the run printed no closing line, which run_once treats as a failure even if
    // the exit code is 0.
    std::string summary;
    std::string failure;
};

// Sorts the lines by their first word and skips other kinds. Order matters: SaveKnowledge follows
// the lines as printed, and for switches the last one wins.
RunReport read_report(const std::vector<std::string>& lines) {
    RunReport r;
    for (const std::string& line : lines) {
        if (starts_with(line, "begin")) {
            const std::string mode = field(line, "mode");
            const SavedStart start{number(line, "level"), number(line, "score")};
            // emplace does not overwrite, so later levels of the same mode leave the first start
            // in place.
            r.first_begin.emplace(mode, start);
            r.saves[mode].on_line(line);
        } else if (starts_with(line, "level")) {
            r.saves[field(line, "mode")].on_line(line);
            ++r.levels;
            ++r.outcomes[field(line, "outcome")];
            ++r.mode_levels[field(line, "mode")];
        } else if (starts_with(line, "switch")) {
            // A line such as "switch music 0" records music as off.
            std::istringstream in(line);
            std::string word, which;
            int value = 1;
            in >> word >> which >> value;
            r.last_switch[which] = value != 0;
        } else if (starts_with(line, "autoplay")) {
            // The same first word opens both the failure and the summary, so the failure is told
            // apart by its longer prefix.
            if (line.rfind("autoplay FAILED", 0) == 0) {
                r.failure = line;
            } else {
                r.summary = line;
            }
        }
    }
    return r;
}

// Keeps a sliding window of the last `count` lines; a file that cannot be opened gives an empty
// string.
std::string tail_of(const std::string& path, std::size_t count) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (lines.size() > count) lines.erase(lines.begin());
    }
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out;
}

class Soak {
public:
    explicit Soak(const SoakOptions& options) : options_(options) {}

    int run() {
        const auto started = std::chrono::steady_clock::now();
        for (const std::string& size : options_.sizes) {
            Track t;
            t.size = size;
            t.dir = options_.work_dir + "/data-" + size;
            fs::create_directories(t.dir);
            tracks_.push_back(t);
        }
        std::printf("soak: %ld levels, %ld a run, sizes", options_.levels, options_.per_run);
        for (const std::string& s : options_.sizes) std::printf(" %s", s.c_str());
        std::printf(", in %s\n", options_.work_dir.c_str());
        long r = 0;
        for (; totals_.levels < options_.levels; ++r) {
            if (!run_once(r, tracks_[static_cast<std::size_t>(r) % tracks_.size()])) return 1;
        }
        if (options_.full_disk && !full_disk_run(r, tracks_.front())) return 1;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        print_totals(wall);
        return 0;
    }

private:
    // Returns false so that a check can report and leave run_once in one statement; run() then
    // returns 1.
    bool fail(const std::string& what, const std::string& log = {}) {
        std::printf("soak FAILED: %s\n%s  files kept in %s\n", what.c_str(), log.c_str(),
                    options_.work_dir.c_str());
        return false;
    }

    bool run_once(long r, Track& track) {
        const std::uint32_t seed = options_.seed + static_cast<std::uint32_t>(r);
        const bool extras = r % 2 == 1;
        std::string fault;
        const long a = std::max(1L, options_.per_run / 4);
        const long b = std::max(a, options_.per_run / 2);
        // Cadences prime to the number of sizes, so that every size meets both faults.
        if (r % 5 == 3) fault = "failing-writes:" + std::to_string(a) + "-" + std::to_string(b);
        if (r % 7 == 5) fault = "read-only:" + std::to_string(a) + "-" + std::to_string(b);

        DataState before = read_data_dir(track.dir);
        if (std::string e = damaged_slots(before); !e.empty()) return fail("before run: " + e);
        if (!before.temp_files.empty())
            return fail("a temporary file is left: " + before.temp_files[0]);
        // Now and then a saved game is spoiled between runs: that mode, the one the run plays
        // first, must resume from its other slot, or start afresh when that one does not load.
        std::optional<std::string> damaged_mode;
        const std::string first_mode = std::to_string(seed % 3 + 1);
        if (r % 5 == 2 && before.slots[first_mode + " continue"].start) {
            damage_slot(track.dir, first_mode, "continue", static_cast<unsigned>(r));
            damaged_mode = first_mode;
            ++totals_.damaged;
        }

        // Nothing is drawn: the software renderer spares the GL driver's start and its leaks.
        std::vector<std::string> args = {
            "--headless", "--software",        "--size",
            track.size,   "--data-dir",        track.dir,
            "--autoplay", "--levels",          std::to_string(options_.per_run),
            "--seed",     std::to_string(seed)};
        if (extras) args.push_back("--extras");
        if (!fault.empty()) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        const std::string err = options_.work_dir + "/run-" + std::to_string(r) + ".err";
        const auto started = std::chrono::steady_clock::now();
        ProgramRun run(options_.program, args, err);
        if (!run.started()) return fail("cannot start " + options_.program);
        const std::vector<std::string> lines = run.all_lines();
        const int code = run.wait();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const RunReport report = read_report(lines);
        std::string out_tail;
        for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) {
            out_tail += "  " + lines[i] + "\n";
        }
        if (code != 0) {
            return fail("run " + std::to_string(r) + " exited with " + std::to_string(code) +
                            (report.failure.empty() ? "" : ": " + report.failure),
                        out_tail + tail_of(err, 8));
        }
        if (report.summary.empty()) return fail("run " + std::to_string(r) + " gave no summary");

        // Each mode resumes the level its saved game holds, or its other slot's where it was
        // spoiled, or starts afresh.
        for (const auto& [mode, start] : report.first_begin) {
            const bool spoiled = damaged_mode && *damaged_mode == mode;
            std::optional<SavedStart> want =
                before.slots[mode + (spoiled ? " begin" : " continue")].start;
            if (spoiled) ++(want ? totals_.other_slot_after_damage : totals_.fresh_after_damage);
            if (!want) want = SavedStart{1, 0};
            if (!(start == *want)) {
                return fail("run " + std::to_string(r) + ": mode " + mode + " began at " +
                            describe(start) + ", its saved game held " + describe(want));
            }
            if (!spoiled && before.slots[mode + " continue"].start) {
                ++totals_.resumes_checked;
            }
        }
        if (damaged_mode && !report.first_begin.count(*damaged_mode)) {
            return fail("run " + std::to_string(r) + " never played mode " + *damaged_mode);
        }

        DataState after = read_data_dir(track.dir);
        if (std::string e = damaged_slots(after); !e.empty()) {
            return fail("after run " + std::to_string(r) + ": " + e);
        }
        if (!after.temp_files.empty())
            return fail("a temporary file is left: " + after.temp_files[0]);
        for (const auto& [mode, known] : report.saves) {
            if (!fault.empty()) continue;  // saves failed for a while: the referee checked them
            for (const char* slot : {"continue", "begin"}) {
                const auto& saved = after.slots[mode + " " + slot].start;
                if (!saved || !(*saved == *known.newest())) {
                    return fail("after run " + std::to_string(r) + ": mode " + mode + " " + slot +
                                " holds " + describe(saved) + ", the last start written was " +
                                describe(known.newest()));
                }
            }
        }
        for (const auto& [mode, best] : after.best) {
            int64_t& floor = track.best_floor[mode];
            if (best < floor) {
                return fail("best score of mode " + mode + " fell from " + std::to_string(floor) +
                            " to " + std::to_string(best));
            }
            floor = best;
        }
        if (fault.empty()) {
            for (const auto& [which, on] : report.last_switch) {
                const std::optional<bool>& stored = which == "music" ? after.music : after.sound;
                if (stored.value_or(true) != on) return fail("switch " + which + " not kept");
            }
        }

        ++track.runs;
        ++totals_.runs;
        totals_.levels += report.levels;
        for (const auto& [o, n] : report.outcomes) totals_.outcomes[o] += n;
        for (const auto& [m, n] : report.mode_levels) totals_.mode_levels[m] += n;
        if (!fault.empty()) ++totals_.fault_runs;
        totals_.storage_warnings += number(report.summary, "storage_warnings");
        const long first = number(report.summary, "first");
        const long last = number(report.summary, "last");
        const long peak = number(report.summary, "peak");
        if (totals_.runs == 1) totals_.rss_first = first;
        totals_.rss_last = last;
        totals_.rss_peak = std::max(totals_.rss_peak, peak);
        std::printf("run %ld %s seed %u%s%s%s: %ld levels, won %ld; rss %ld/%ld/%ld KB; %.1f s\n",
                    r, track.size.c_str(), seed, extras ? " extras" : "",
                    fault.empty() ? "" : (" fault " + fault).c_str(),
                    damaged_mode ? (" damaged mode " + *damaged_mode).c_str() : "", report.levels,
                    report.outcomes.count("won") ? report.outcomes.at("won") : 0, first, last, peak,
                    wall);
        std::fflush(stdout);
        return true;
    }

    // A run on a real full disk, unknown to the autoplay: a tmpfs holding a copy of a track's
    // data directory and one file that fills it, removed half way. The game warns once and
    // plays on, the referee holds it to the fault rule, the saved games that were there load
    // as they were, and saves work again once the space is back.
    bool full_disk_run(long r, const Track& from) {
        const std::string dir = options_.work_dir + "/data-full-disk";
        FullDisk disk(dir, 1L << 20);
        if (!disk.ok()) {
            totals_.full_disk = "skipped (" + disk.reason() + ")";
            std::printf("run %ld full disk: skipped, %s\n", r, disk.reason().c_str());
            return true;
        }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(from.dir, ec)) {
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), fs::path(dir) / entry.path().filename(), ec);
        }
        const DataState before = read_data_dir(dir);
        if (!disk.fill()) return fail("run " + std::to_string(r) + ": the tmpfs did not fill");

        const std::uint32_t seed = options_.seed + static_cast<std::uint32_t>(r);
        const std::vector<std::string> args = {"--headless", "--software",
                                               "--size",     from.size,
                                               "--data-dir", dir,
                                               "--autoplay", "--extras",
                                               "--levels",   std::to_string(options_.per_run),
                                               "--seed",     std::to_string(seed)};
        const std::string err = options_.work_dir + "/run-" + std::to_string(r) + ".err";
        ProgramRun run(options_.program, args, err);
        if (!run.started()) return fail("cannot start " + options_.program);
        // Lines read once the space is back were written after it came back; the first of
        // them may still follow a save made on the full disk.
        std::vector<std::string> lines;
        std::size_t freed_at = 0;
        long levels = 0;
        pollfd p{run.output_fd(), POLLIN, 0};
        for (bool more = true; more;) {
            const std::size_t seen = lines.size();
            more = run.read_lines(lines);
            for (std::size_t i = seen; i < lines.size(); ++i)
                levels += starts_with(lines[i], "level");
            if (!freed_at && levels >= std::max(1L, options_.per_run / 2)) {
                disk.free();
                run.read_lines(lines);
                freed_at = lines.size() + 1;
            }
            if (more) ::poll(&p, 1, 1000);
        }
        const int code = run.wait();
        const RunReport report = read_report(lines);
        const std::string where = "run " + std::to_string(r) + " on a full disk";
        std::string out_tail;
        for (std::size_t i = lines.size() > 16 ? lines.size() - 16 : 0; i < lines.size(); ++i) {
            out_tail += "  " + lines[i] + "\n";
        }
        if (code != 0) {
            return fail(where + " exited with " + std::to_string(code) +
                            (report.failure.empty() ? "" : ": " + report.failure),
                        out_tail + tail_of(err, 8));
        }
        const long warnings = number(report.summary, "storage_warnings");
        if (warnings != 1) {
            return fail(where + ": " + std::to_string(warnings) + " storage warnings, not one",
                        tail_of(err, 8));
        }
        for (const auto& [mode, start] : report.first_begin) {
            const std::optional<SavedStart> want = before.slots.at(mode + " continue").start;
            if (!(start == want.value_or(SavedStart{1, 0}))) {
                return fail(where + ": mode " + mode + " began at " + describe(start) +
                            ", its saved game held " + describe(want));
            }
        }
        const DataState after = read_data_dir(dir);
        if (std::string e = damaged_slots(after); !e.empty()) return fail(where + ": " + e);
        if (!after.temp_files.empty()) return fail(where + ": a temporary file is left");
        std::map<std::string, SaveKnowledge> since_freed;
        for (std::size_t i = freed_at; freed_at && i < lines.size(); ++i) {
            if (starts_with(lines[i], "begin") || starts_with(lines[i], "level")) {
                since_freed[field(lines[i], "mode")].on_line(lines[i]);
            }
        }
        long saved_again = 0;
        for (const auto& [mode, known] : since_freed) {
            if (!known.newest()) continue;
            for (const char* slot : {"continue", "begin"}) {
                const auto& saved = after.slots.at(mode + " " + slot).start;
                if (!saved || !(*saved == *known.newest())) {
                    return fail(where + ": once freed, mode " + mode + " " + slot + " holds " +
                                describe(saved) + ", the last start written was " +
                                describe(known.newest()));
                }
            }
            ++saved_again;
        }
        for (const auto& [mode, best] : after.best) {
            if (best < before.best.at(mode))
                return fail(where + ": best score of mode " + mode + " fell");
        }
        totals_.full_disk = "1 run, " + std::to_string(report.levels) + " levels, 1 warning, " +
                            std::to_string(saved_again) + " modes saved again once freed";
        std::printf(
            "run %ld %s seed %u extras full disk until level %ld: %ld levels, 1 storage "
            "warning, %ld modes saved again once freed\n",
            r, from.size.c_str(), seed, std::max(1L, options_.per_run / 2), report.levels,
            saved_again);
        return true;
    }

    void print_totals(double wall) const {
        std::printf("soak: %ld runs (restarts on %zu data directories), %ld levels:", totals_.runs,
                    tracks_.size(), totals_.levels);
        for (const auto& [o, n] : totals_.outcomes) std::printf(" %s %ld", o.c_str(), n);
        std::printf("; by mode:");
        for (const auto& [m, n] : totals_.mode_levels) std::printf(" %s: %ld", m.c_str(), n);
        std::printf(
            "\nsoak: resumes checked %ld, spoiled saved games %ld (resumed from the other slot "
            "%ld, fresh games %ld), runs with failing saves %ld (storage warnings %ld)\n",
            totals_.resumes_checked, totals_.damaged, totals_.other_slot_after_damage,
            totals_.fresh_after_damage, totals_.fault_runs, totals_.storage_warnings);
        std::printf("soak: on a real full disk: %s\n", totals_.full_disk.c_str());
        std::printf("soak: resident memory first %ld KB, last %ld KB, peak %ld KB; %.0f s\n",
                    totals_.rss_first, totals_.rss_last, totals_.rss_peak, wall);
        std::printf("soak: every check held\n");
    }

    // Held by reference, so the options must outlive the soak.
    const SoakOptions& options_;
    std::vector<Track> tracks_;
    Totals totals_;
};

}  // namespace

int run_soak(const SoakOptions& options) {
    return Soak(options).run();
}
