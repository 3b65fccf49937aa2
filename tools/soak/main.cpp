// morvek_soak: plays many levels of every mode through the game model, as the board panel
// and the game scene drive it, and checks the model's invariants after every step.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_checks.h"
#include "model/morvek_manager.h"
#include "soak_services.h"

namespace {

struct Screen {
    std::string name;
    float width = 0;
    float height = 0;
    // Rows of modes "1", "2", "3" on this screen; 0 when not known in advance.
    std::array<int64_t, 3> rows{};
};

const std::vector<Screen>& known_screens() {
    static const std::vector<Screen> screens = {
        {"480x800", 480, 800, {7, 10, 13}},     {"720x1280", 720, 1280, {8, 11, 14}},
        {"1080x1920", 1080, 1920, {8, 11, 14}}, {"1080x2340", 1080, 2340, {11, 14, 18}},
        {"tiny", 240, 150, {1, 1, 2}},
    };
    return screens;
}

struct Options {
    int64_t levels = 100;
    uint32_t seed = 1;
    std::vector<std::string> modes = {"1", "2", "3"};
    std::vector<Screen> screens = known_screens();
};

struct Counts {
    int64_t levels = 0;
    int64_t cleared = 0;
    int64_t links = 0;
    int64_t no_move = 0;
    int64_t retries = 0;
    int64_t restarts = 0;
    int64_t resumes = 0;
    int64_t damaged = 0;
    int64_t best_lags = 0;

    void add(const Counts& o) {
        levels += o.levels;
        cleared += o.cleared;
        links += o.links;
        no_move += o.no_move;
        retries += o.retries;
        restarts += o.restarts;
        resumes += o.resumes;
        damaged += o.damaged;
        best_lags += o.best_lags;
    }
};

// The level's start state as both saved-game slots hold it.
struct StartState {
    int64_t game_level = 0;
    int64_t row_count = 0;
    int64_t column_count = 0;
    int64_t score_target = 0;
    int64_t score_current = 0;
    int64_t il_combo = 0;
    int64_t time_total = 0;
    int64_t time_left = 0;
    IntMatrix screen_map;
    IntMatrix screen_symbol;
};

StartState state_of(const MorvekManager& m) {
    return {m.game_level, m.row_count,  m.column_count, m.score_target, m.score_current,
            m.il_combo,   m.time_total, m.time_left,    m.screen_map,   m.screen_symbol};
}

int mode_index(const std::string& mode) {
    return mode == "2" ? 1 : mode == "3" ? 2 : 0;
}

// Seconds per playable cell, in the float steps the game uses.
int64_t expected_allowance(const std::string& mode, int64_t level, const IntMatrix& map) {
    int64_t cells = 0;
    for (const auto& row : map) {
        for (int32_t v : row) cells += (v == 1);
    }
    volatile float s = static_cast<float>(level) * -0.1f;
    s = s + 3.5f;
    float per_cell = s;
    if (static_cast<double>(per_cell) < 0.6) per_cell = 0.6f;
    if (mode == "2" && per_cell < 1.0f) per_cell = 1.0f;
    if (mode == "3" && per_cell < 1.2f) per_cell = 1.2f;
    volatile float total = per_cell * static_cast<float>(cells);
    return static_cast<int64_t>(total);
}

long max_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One mode on one screen: plays `levels` level ends (cleared or without a move).
class SoakRun {
public:
    SoakRun(SoakServices& services, const Options& options, const std::string& mode,
            const Screen& screen, uint32_t seed)
        : services_(services),
          options_(options),
          mode_(mode),
          screen_(screen),
          seed_(seed),
          rng_(seed) {}

    Counts run() {
        g->of_init_app_data();
        expect(g->visible_size.width == screen_.width && g->scale_ui == g->scale_x,
               "metrics not taken from the screen");
        g->of_init_model(mode_);
        expect(g->game_level == 1 && g->score_current == 0 && g->score_max == 0,
               "a first start is not a fresh level 1");
        const int64_t want_rows = screen_.rows[static_cast<size_t>(mode_index(mode_))];
        expect(want_rows == 0 || g->row_count == want_rows,
               "row_count " + std::to_string(g->row_count) + ", expected " +
                   std::to_string(want_rows));
        on_new_board();
        while (counts_.levels < options_.levels) play_level();
        return counts_;
    }

private:
    void expect(bool ok, const std::string& what) {
        if (ok) return;
        std::fprintf(stderr,
                     "FAIL seed %u (run seed %u) mode %s screen %s level %lld step %lld: %s\n"
                     "  files kept in %s\n",
                     options_.seed, seed_, mode_.c_str(), screen_.name.c_str(),
                     static_cast<long long>(g->game_level), static_cast<long long>(step_),
                     what.c_str(), services_.dir().c_str());
        std::fflush(stderr);
        std::exit(1);
    }
    void expect_empty(const std::string& fault) { expect(fault.empty(), fault); }

    bool one_in(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_) == 0; }

    // After of_start: both slots hold this board as it is in memory.
    void on_new_board() {
        start_ = state_of(*g);
        last_score_ = g->score_current;
        check_level_start();
        const MorvekManager& m = *g;
        expect(m.il_combo == 0, "combo not reset by a new level");
        if (m.row_count >= 2) {
            bool full = true;
            for (const auto& row : m.screen_symbol) {
                for (int32_t id : row) full = full && id >= 0;
            }
            expect(full, "a fresh board of two or more rows is not full");
        }
        expect_empty(check_symbol_window(m.screen_map, m.screen_symbol, m.symbol_kind_count));
        check_slot("continue");
        check_slot("begin");
    }

    void check_level_start() {
        const MorvekManager& m = *g;
        expect(m.time_left == m.time_total, "time_left differs from time_total at level start");
        const int64_t want = expected_allowance(mode_, m.game_level, m.screen_map);
        expect(m.time_total == want, "time_total " + std::to_string(m.time_total) +
                                         ", allowance is " + std::to_string(want));
        check_step();
    }

    // A slot read back gives the start state with its rows reversed.
    void check_slot(const std::string& slot) {
        MorvekManager probe;
        probe.mode = mode_;
        expect(probe.of_load(slot), "slot " + slot + " does not load");
        expect_same_start(probe, true, "slot " + slot);
    }

    void expect_same_start(const MorvekManager& m, bool rows_reversed, const std::string& what) {
        const StartState& s = start_;
        expect(m.game_level == s.game_level && m.row_count == s.row_count &&
                   m.column_count == s.column_count && m.score_target == s.score_target &&
                   m.score_current == s.score_current && m.il_combo == s.il_combo &&
                   m.time_total == s.time_total && m.time_left == s.time_left,
               what + ": scalars differ from the level's start");
        const IntMatrix map = rows_reversed ? mirrored(s.screen_map) : s.screen_map;
        const IntMatrix symbols = rows_reversed ? mirrored(s.screen_symbol) : s.screen_symbol;
        expect(m.screen_map == map && m.screen_symbol == symbols,
               what + ": maps differ from the level's start" +
                   (rows_reversed ? " (rows reversed)" : ""));
    }

    void check_step() {
        ++step_;
        const MorvekManager& m = *g;
        expect_empty(check_shape(m.screen_map, m.screen_symbol, m.row_count, m.column_count));
        expect_empty(check_pairs(m.screen_map, m.screen_symbol));
        expect(m.is_passed() == board_cleared(m.screen_map, m.screen_symbol),
               "is_passed does not match the board");
        expect(m.score_current >= last_score_, "score went down within a game");
        last_score_ = m.score_current;
        if (m.score_max < m.score_current) {
            // A level cleared with a bonus below 100 stores no best; a later load takes the
            // stored best back, below the score it restores, until the score passes it again.
            expect(loaded_ && m.score_max == stored_best(),
                   "best score below the current score, and not the stored best after a load");
        }
        expect(m.time_left >= 0 && m.time_left <= m.time_total, "time_left out of range");
    }

    int64_t stored_best() const {
        MorvekManager probe;
        probe.mode = mode_;
        probe.of_load_max();
        return probe.score_max;
    }

    // A load (retry or resume) just put back the stored best score.
    void on_loaded() {
        loaded_ = true;
        if (g->score_max < g->score_current) ++counts_.best_lags;
    }

    void play_level() {
        const int64_t resume_at =
            one_in(10) ? std::uniform_int_distribution<int64_t>(0, 20)(rng_) : -1;
        if (one_in(20)) damage_a_file();
        int64_t links = 0;
        while (!g->is_passed()) {
            if (links == resume_at) resume();
            const std::vector<CellPoint> hint = g->of_find_next();
            if (hint.empty()) {
                expect(!any_pair_links(g->screen_map, g->screen_symbol),
                       "no hint, yet a pair links");
                end_without_move();
                return;
            }
            link(hint);
            ++links;
        }
        clear_level();
    }

    void link(const std::vector<CellPoint>& hint) {
        MorvekManager& m = *g;
        expect(hint.size() == 2 && !(hint[0] == hint[1]), "a hint is not two cells");
        const CellPoint a = hint[0];
        const CellPoint b = hint[1];
        const auto sym = [&](CellPoint p) -> int32_t& {
            return m.screen_symbol[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)];
        };
        expect(sym(a) >= 0 && sym(a) == sym(b), "hinted cells do not hold one symbol");
        expect_empty(check_path(m.screen_map, m.screen_symbol, m.of_find_path(a, b), a, b));
        // Now and then a failed attempt before the link breaks the run.
        if (one_in(8)) m.il_combo = 0;
        ++m.il_combo;
        for (const CellPoint p : {a, b}) {
            sym(p) = -1;
            const int64_t points = m.il_combo * 5 + 5;
            const int64_t before = m.score_current;
            const int64_t best = m.score_max;
            const bool raised = m.of_add_score(points);
            loaded_ = false;
            expect(m.score_current == before + points, "of_add_score did not add the points");
            expect(raised == (m.score_current > best), "of_add_score misreports a new best");
        }
        // One countdown tick per link.
        if (m.time_left > 0) --m.time_left;
        ++counts_.links;
        check_step();
    }

    // The time bonus and best-score save of a cleared level, then the next level.
    void clear_level() {
        MorvekManager& m = *g;
        if (m.time_total >= 1) {
            const int64_t bonus = m.time_left * 2000 / m.time_total;
            if (bonus >= 100) {
                m.of_add_score(bonus);
                m.of_save_max();
                MorvekManager probe;
                probe.mode = mode_;
                probe.of_load_max();
                expect(probe.score_max == m.score_max, "stored best differs from the best score");
            }
        }
        check_step();
        const int64_t level = m.game_level;
        const int64_t score = m.score_current;
        expect(m.of_next(), "of_next returned false");
        expect(m.game_level == level + 1 && m.score_current == score,
               "of_next did not keep the score or advance the level");
        ++counts_.levels;
        ++counts_.cleared;
        on_new_board();
    }

    // No move left: retry and a new game by turns.
    void end_without_move() {
        ++counts_.levels;
        ++counts_.no_move;
        MorvekManager& m = *g;
        if (counts_.no_move % 2 == 1) {
            ++counts_.retries;
            expect(!m.of_retry(), "of_retry returned true");
            expect_same_start(m, true, "retry");
            last_score_ = m.score_current;
            on_loaded();
            check_level_start();
            return;
        }
        ++counts_.restarts;
        expect(m.of_start(0), "of_start returned false");
        expect(m.game_level == 1 && m.score_current == 0, "of_start(0) is not a new game");
        on_new_board();
    }

    // Choosing the mode again resumes the level from its start.
    void resume() {
        ++counts_.resumes;
        g->of_init_model(mode_);
        expect_same_start(*g, true, "resume");
        last_score_ = g->score_current;
        on_loaded();
        check_level_start();
    }

    // A damaged slot is rejected; the other slot and the other modes still load.
    void damage_a_file() {
        ++counts_.damaged;
        const bool begin = one_in(2);
        const std::string slot = begin ? "begin" : "continue";
        const std::string key = "llk_save_continue_" + mode_ + "_" + slot;
        const std::string original = services_.get(key);
        const std::vector<std::string> damages = {
            original.substr(0, 9),
            "",
            "[game_level]3[game_level]\r\n[row_count]999[row_count]\r\n",
        };
        const std::string& damage =
            damages[std::uniform_int_distribution<size_t>(0, damages.size() - 1)(rng_)];
        services_.put(key, damage);
        MorvekManager probe;
        probe.mode = mode_;
        expect(!probe.of_load(slot), "a damaged " + slot + " slot loads");
        check_slot(begin ? "continue" : "begin");
        for (const char* other : {"1", "2", "3"}) {
            if (other == mode_) continue;
            const std::string other_key = std::string("llk_save_continue_") + other + "_continue";
            if (services_.get(other_key).empty()) continue;
            MorvekManager other_probe;
            other_probe.mode = other;
            expect(other_probe.of_load("continue"),
                   std::string("mode ") + other + " stops loading next to a damaged file");
        }
        services_.put(key, original);
        check_slot(slot);
    }

    SoakServices& services_;
    const Options& options_;
    std::string mode_;
    Screen screen_;
    uint32_t seed_;
    std::mt19937 rng_;
    Counts counts_;
    StartState start_;
    int64_t last_score_ = 0;
    bool loaded_ = false;
    int64_t step_ = 0;
};

// Runs are seeded by screen and mode, not by their place in the options, so that one
// failing run can be played again alone with --sizes and --modes.
uint32_t screen_number(const Screen& screen) {
    const auto& known = known_screens();
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i].name == screen.name) return static_cast<uint32_t>(i);
    }
    return static_cast<uint32_t>(known.size());
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(',', start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::optional<Screen> parse_screen(const std::string& text) {
    for (const Screen& s : known_screens()) {
        if (s.name == text) return s;
    }
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double w = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + x) return std::nullopt;
    const double h = std::strtod(text.c_str() + x + 1, &end);
    if (*end != '\0' || !(w > 0) || !(h > 0) || w > 100000 || h > 100000) return std::nullopt;
    return Screen{text, static_cast<float>(w), static_cast<float>(h), {}};
}

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: morvek_soak [--levels N] [--seed S] [--modes 1,2,3] "
                 "[--sizes 480x800,...,tiny]\n"
                 "Plays N level ends per mode and screen size through the game model and\n"
                 "checks its invariants after every step; exits 1 at the first violation.\n");
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        char* end = nullptr;
        if (arg == "--levels") {
            options.levels = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || options.levels < 1) return false;
        } else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), &end, 10));
            if (*end != '\0') return false;
        } else if (arg == "--modes") {
            options.modes = split(value);
            for (const auto& m : options.modes) {
                if (m != "1" && m != "2" && m != "3") return false;
            }
            if (options.modes.empty()) return false;
        } else if (arg == "--sizes") {
            options.screens.clear();
            for (const auto& part : split(value)) {
                const auto screen = parse_screen(part);
                if (!screen) return false;
                options.screens.push_back(*screen);
            }
            if (options.screens.empty()) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<Counts> per_mode(options.modes.size());
    long rss_after_first = 0;
    for (size_t s = 0; s < options.screens.size(); ++s) {
        const Screen& screen = options.screens[s];
        // Each run seeds the board generator through the clock that of_init_app_data reads.
        const uint32_t screen_seed = options.seed * 1000u + screen_number(screen) * 10u;
        SoakServices services({screen.width, screen.height}, 0.0);
        if (!services.ok()) {
            std::fprintf(stderr, "morvek_soak: no temporary directory\n");
            return 2;
        }
        for (size_t m = 0; m < options.modes.size(); ++m) {
            const uint32_t seed = screen_seed + static_cast<uint32_t>(mode_index(options.modes[m]));
            services.set_clock(static_cast<double>(seed));
            SoakRun run(services, options, options.modes[m], screen, seed);
            per_mode[m].add(run.run());
            if (s == 0 && m == 0) rss_after_first = max_rss_kb();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Counts total;
    std::printf("morvek_soak: seed %u, %lld levels per mode and screen, %zu screens\n",
                options.seed, static_cast<long long>(options.levels), options.screens.size());
    std::printf("%-6s %9s %9s %9s %9s %9s %9s %9s %9s\n", "mode", "levels", "cleared", "no-move",
                "retries", "restarts", "links", "resumes", "damaged");
    for (size_t m = 0; m < options.modes.size(); ++m) {
        const Counts& c = per_mode[m];
        total.add(c);
        std::printf("%-6s %9lld %9lld %9lld %9lld %9lld %9lld %9lld %9lld\n",
                    options.modes[m].c_str(), static_cast<long long>(c.levels),
                    static_cast<long long>(c.cleared), static_cast<long long>(c.no_move),
                    static_cast<long long>(c.retries), static_cast<long long>(c.restarts),
                    static_cast<long long>(c.links), static_cast<long long>(c.resumes),
                    static_cast<long long>(c.damaged));
    }
    std::printf("%-6s %9lld %9lld %9lld %9lld %9lld %9lld %9lld %9lld\n", "all",
                static_cast<long long>(total.levels), static_cast<long long>(total.cleared),
                static_cast<long long>(total.no_move), static_cast<long long>(total.retries),
                static_cast<long long>(total.restarts), static_cast<long long>(total.links),
                static_cast<long long>(total.resumes), static_cast<long long>(total.damaged));
    std::printf("loads that put back a stored best below the score: %lld\n",
                static_cast<long long>(total.best_lags));
    std::printf("time %.1f s, max RSS %ld KiB (%ld KiB after the first run)\n", seconds,
                max_rss_kb(), rss_after_first);
    std::printf("all invariants held\n");
    return 0;
}
