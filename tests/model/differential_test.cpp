// The fast searches against the plain ones on many random boards. The default run checks a
// sample; MORVEK_DIFFERENTIAL_BOARDS=<count> (scripts/differential) runs the full count,
// spread over MORVEK_DIFFERENTIAL_THREADS threads (default: all cores).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/morvek_manager.h"
#include "plain_search.h"
#include "test_boards.h"

namespace {

// A few seconds on two cores, also in the sanitizer build.
#ifdef NDEBUG
constexpr int64_t kSampleBoards = 2000;
#else
constexpr int64_t kSampleBoards = 150;
#endif

// Unset, empty, zero, negative and non-numeric text all give the fallback, since atoll returns 0
// when it finds no digits. Digits followed by other text count up to that text: "12x" gives 12.
int64_t env_count(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    const long long value = std::atoll(text);
    return value > 0 ? value : fallback;
}

std::string show(const std::vector<CellPoint>& cells) {
    std::string out;
    for (const CellPoint& p : cells) {
        out += "(" + std::to_string(p.row) + "," + std::to_string(p.column) + ")";
    }
    return out.empty() ? "[]" : out;
}

// Draws one character per cell: '#' for map value 0, '%' for other closed values, '.' for an open
// empty cell and a letter for a symbol. Symbols 0 to 25 are A to Z and 26 to 51 are a to z; from
// 52 on the small letters repeat, so 26 and 52 look alike.
std::string show_board(const MorvekManager& model) {
    std::string out;
    for (int32_t r = 0; r < model.row_count; ++r) {
        for (int32_t c = 0; c < model.column_count; ++c) {
            const int32_t map = model.screen_map[r][c];
            const int32_t s = model.screen_symbol[r][c];
            if (map != 1) {
                out += map == 0 ? '#' : '%';
            } else if (s < 0) {
                out += '.';
            } else {
                out += s < 26 ? static_cast<char>('A' + s) : static_cast<char>('a' + (s - 26) % 26);
            }
        }
        out += '\n';
    }
    return out;
}

// Each worker thread fills its own Tally, so the counters need no lock; they are added up after
// the threads have been joined.
struct Tally {
    int64_t boards = 0;
    int64_t paths = 0;
    int64_t linked = 0;
    int64_t hints = 0;
    int64_t hints_by_path = 0;  // pairs that only a path joins
    int64_t hints_none = 0;
    int64_t mismatches = 0;
    std::string first_failure;

    void add(const Tally& t) {
        boards += t.boards;
        paths += t.paths;
        linked += t.linked;
        hints += t.hints;
        hints_by_path += t.hints_by_path;
        hints_none += t.hints_none;
        mismatches += t.mismatches;
        // Keeps the first failure in the order of the threads, which need not be the one with the
        // lowest board index.
        if (first_failure.empty()) first_failure = t.first_failure;
    }
};

// Board generation draws from the C library's rand: one board at a time.
std::mutex rand_mutex;

// The seed alone has to decide the board, so that a reported seed can be run again. Sizes run from
// 1 x 1 to 20 x 10, which includes single rows and single columns.
void make_board(MorvekManager& model, std::mt19937& rng, uint32_t seed) {
    const auto rows = static_cast<int32_t>(1 + rng() % 20);
    const auto columns = static_cast<int32_t>(1 + rng() % 10);
    const int32_t cells = rows * columns;
    // One draw per statement, so that every compiler makes the same boards.
    const auto a = static_cast<int32_t>(rng() % 1024);
    const auto b = static_cast<int32_t>(rng() % 1024);
    const auto c = static_cast<int32_t>(rng() % 1024);
    // Remainders 3 and 4 both reach the default case, so played boards come up about twice as
    // often as each other kind.
    switch (seed % 5) {
        case 0:  // sparse random fill with holes of map value 0 and 2
            test_boards::random_fill(model, rng, rows, columns, 1 + a % 12, 1 + b % 4,
                                     c % 2 == 0 ? 0 : 3 + c % 8);
            break;
        case 1:  // dense random fill: many open cells, few links
            test_boards::random_fill(model, rng, rows, columns, 10 + a % 50, 4 + b % 12,
                                     c % 3 == 0 ? 6 + c % 10 : 0);
            break;
        case 2: {  // generated, then pairs cleared at random
            {
                // Held only while the board is generated; clear_pairs and play get this thread's
                // own rng and run outside the lock.
                std::lock_guard<std::mutex> lock(rand_mutex);
                test_boards::generated(model, seed, rows, columns, a % 2 == 0 ? 20 : 60);
            }
            // Asks for 0 to cells / 2 pairs, so a board may stay as generated or be asked to lose
            // all its pairs. The + 1 also keeps the divisor above zero on a 1 x 1 board.
            test_boards::clear_pairs(model, rng, b % (cells / 2 + 1));
            break;
        }
        default: {  // generated, then played by linking pairs
            {
                std::lock_guard<std::mutex> lock(rand_mutex);
                test_boards::generated(model, seed, rows, columns, a % 2 == 0 ? 30 : 60);
            }
            test_boards::play(model, rng, b % (cells / 2 + 2));
            break;
        }
    }
}

std::vector<std::pair<CellPoint, CellPoint>> queries(const MorvekManager& model,
                                                     std::mt19937& rng) {
    const auto rows = static_cast<int32_t>(model.row_count);
    const auto columns = static_cast<int32_t>(model.column_count);
    std::vector<std::pair<CellPoint, CellPoint>> out;
    // Small boards are checked in full: each ordered pair, both directions and a cell with itself,
    // at most 30 * 30 = 900 queries. Larger boards get a sample.
    if (rows * columns <= 30) {
        for (int32_t i = 0; i < rows * columns; ++i) {
            for (int32_t j = 0; j < rows * columns; ++j) {
                out.push_back({{i / columns, i % columns}, {j / columns, j % columns}});
            }
        }
    } else {
        auto any = [&] {
            // Braces evaluate from left to right, so the row is always drawn before the column and
            // a seed gives the same queries with each compiler.
            return CellPoint{static_cast<int32_t>(rng() % rows),
                             static_cast<int32_t>(rng() % columns)};
        };
        for (int32_t k = 0; k < 40; ++k) out.push_back({any(), any()});
        // Pairs of one symbol, the queries the game makes.
        std::vector<CellPoint> filled;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                if (model.screen_symbol[r][c] >= 0) filled.push_back({r, c});
            }
        }
        // Adds pairs until there are 80 queries in all. The limit of 400 tries ends the loop on
        // boards where equal symbols are rare. Both draws may hit the same cell, which is a valid
        // query too.
        for (int32_t k = 0; k < 400 && out.size() < 80 && filled.size() >= 2; ++k) {
            const CellPoint a = filled[rng() % filled.size()];
            const CellPoint b = filled[rng() % filled.size()];
            if (model.screen_symbol[a.row][a.column] == model.screen_symbol[b.row][b.column]) {
                out.push_back({a, b});
            }
        }
    }
    // The last three queries have an end just off the board: above it, below it and to the right
    // of it. Both searches must cope with these and agree.
    out.push_back({{-1, 0}, {0, 0}});
    out.push_back({{0, 0}, {rows, columns - 1}});
    out.push_back({{0, columns}, {0, 0}});
    return out;
}

// Counts each mismatch but keeps the text of the first only, with its board, so a broken search
// does not flood the output.
void fail(Tally& tally, const MorvekManager& model, uint32_t seed, const std::string& what) {
    if (tally.mismatches++ == 0) {
        tally.first_failure =
            "board seed " + std::to_string(seed) + ": " + what + "\n" + show_board(model);
    }
}

void check_board(uint32_t seed, Tally& tally) {
    std::mt19937 rng(seed);
    MorvekManager model;
    make_board(model, rng, seed);
    ++tally.boards;
    // The queries go on from where make_board left rng, so they too follow from the seed.
    for (const auto& [a, b] : queries(model, rng)) {
        const std::vector<CellPoint> fast = model.of_find_path(a, b);
        const std::vector<CellPoint> slow = plain::find_path(model, a, b);
        ++tally.paths;
        tally.linked += !slow.empty();
        // Compares the whole path, so the fast search must choose the same cells in the same
        // order, not merely agree that a link exists.
        if (fast != slow) {
            fail(tally, model, seed,
                 "path " + show({a, b}) + " " + show(fast) + " vs " + show(slow));
        }
    }
    for (int32_t r = 0; r < model.row_count; ++r) {
        for (int32_t c = 0; c < model.column_count; ++c) {
            bool fast_enclosed = false;
            bool slow_enclosed = false;
            const auto fast = model.of_find_next_near(r, c, fast_enclosed);
            const auto slow = plain::find_next_near(model, r, c, slow_enclosed);
            // The enclosed flag is an output of its own and has to match even where both searches
            // return the same cells.
            if (fast != slow || fast_enclosed != slow_enclosed) {
                fail(tally, model, seed, "near " + show({{r, c}}));
            }
        }
    }
    const std::vector<CellPoint> fast = model.of_find_next();
    const std::vector<CellPoint> slow = plain::find_next(model);
    ++tally.hints;
    tally.hints_none += slow.empty();
    // Neighbours in a row or column have a distance of 1. A larger sum, such as 2 for (0,0) and
    // (1,1), means that the two cells do not touch side to side.
    tally.hints_by_path +=
        slow.size() == 2 &&
        std::abs(slow[0].row - slow[1].row) + std::abs(slow[0].column - slow[1].column) > 1;
    if (fast != slow) fail(tally, model, seed, "hint " + show(fast) + " vs " + show(slow));
}

TEST(Differential, FastSearchesMatchThePlainOnes) {
    const int64_t boards = env_count("MORVEK_DIFFERENTIAL_BOARDS", kSampleBoards);
    // hardware_concurrency may return 0, hence the max with 1. The min with boards avoids starting
    // threads that would find no work.
    const auto threads = static_cast<int32_t>(std::min<int64_t>(
        env_count("MORVEK_DIFFERENTIAL_THREADS", std::max(1u, std::thread::hardware_concurrency())),
        boards));
    // Threads draw board indices from this shared counter, so each index is handed out once and a
    // thread with quick boards simply takes more of them.
    std::atomic<int64_t> next{0};
    std::vector<Tally> tallies(static_cast<size_t>(threads));
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The objects
        // captured by reference live until after the joins.
        pool.emplace_back([&, t] {
            for (int64_t i = next++; i < boards; i = next++) {
                // Multiplying by an odd number modulo 2^32 maps different indices below 2^32 to
                // different seeds, so no board repeats within that range. Index 0 gives seed 1.
                check_board(static_cast<uint32_t>(i) * 2654435761u + 1u, tallies[t]);
            }
        });
    }
    for (std::thread& worker : pool) worker.join();
    Tally total;
    for (const Tally& t : tallies) total.add(t);
    auto n = [](int64_t v) { return static_cast<long long>(v); };
    std::printf(
        "boards %lld, path queries %lld (%lld linked), hint searches %lld (%lld joined by a path, "
        "%lld without a pair), mismatches %lld\n",
        n(total.boards), n(total.paths), n(total.linked), n(total.hints), n(total.hints_by_path),
        n(total.hints_none), n(total.mismatches));
    // Shows that the threads covered the full count, so zero mismatches cannot come from skipped
    // boards.
    EXPECT_EQ(total.boards, boards);
    EXPECT_EQ(total.mismatches, 0) << total.first_failure;
}

}  // namespace
