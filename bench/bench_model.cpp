// The link path and hint searches on 18 x 10 boards (mode "3" on a tall phone): the model's
// fast searches against the plain ones, and a bare reachability BFS as the floor.
// Compare medians of one run:
//   scripts/bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//     --benchmark_filter='BM_(path|hint)'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/morvek_manager.h"
#include "plain_search.h"
#include "test_boards.h"

namespace {

constexpr int32_t kRows = 18;
constexpr int32_t kColumns = 10;

using Query = std::pair<CellPoint, CellPoint>;

// True for a cell that is part of the board's shape and holds a symbol; a negative symbol marks an
// empty cell. There is no range check, so p must lie on the board.
bool filled(const MorvekManager& m, CellPoint p) {
    return m.screen_map[p.row][p.column] == 1 && m.screen_symbol[p.row][p.column] >= 0;
}

// Only the enclosed flag of of_find_next_near is used here, not its result. A cell counts as open
// when it is filled and that call leaves the flag false.
bool open(const MorvekManager& m, CellPoint p) {
    bool enclosed = true;
    m.of_find_next_near(p.row, p.column, enclosed);
    return filled(m, p) && !enclosed;
}

// A generated board with half of its pairs cleared at random.
const MorvekManager& half_cleared() {
    // Built on the first call and then shared, so the path benchmarks all search the same board.
    // The fixed seed 7 is there to repeat the board from run to run.
    static MorvekManager model;
    static bool made = false;
    if (!made) {
        std::mt19937 rng(7);
        test_boards::generated(model, 7, kRows, kColumns, 60);
        // 180 / 4 = 45 pairs, which is 90 of the 180 cells.
        test_boards::clear_pairs(model, rng, kRows * kColumns / 4);
        made = true;
    }
    return model;
}

// Every pair of open cells of one symbol that are not neighbours: each runs a whole search.
const std::vector<Query>& searched_pairs() {
    // Computed once from the shared board and kept, so the list matches only as long as nobody
    // alters that board. Whether a pair can be linked is not checked, so failing searches may be
    // among the queries too.
    static const std::vector<Query> queries = [] {
        const MorvekManager& m = half_cleared();
        std::vector<CellPoint> cells;
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (open(m, {r, c})) cells.push_back({r, c});
            }
        }
        std::vector<Query> out;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Starting at i + 1 takes each pair once and never a cell with itself. Cells were
            // gathered row by row, so a always comes before b in that order.
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const CellPoint a = cells[i];
                const CellPoint b = cells[j];
                // A row and column distance summing to 1 means the cells share an edge. Diagonal
                // cells have a sum of 2 and stay in.
                const bool near = std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1;
                if (!near && m.screen_symbol[a.row][a.column] == m.screen_symbol[b.row][b.column]) {
                    out.push_back({a, b});
                }
            }
        }
        return out;
    }();
    return queries;
}

// The floor: a grid built from the model and a breadth-first flood from a until b.
bool bfs_links(const MorvekManager& m, CellPoint a, CellPoint b) {
    // The buffers outlive the call, so boards of the same size need no new allocation. Nothing has
    // to be cleared, since the loop below rewrites every flag and the queue is read only up to
    // tail.
    thread_local std::vector<uint8_t> free_cell;
    thread_local std::vector<int32_t> queue;
    const auto rows = static_cast<int32_t>(m.row_count);
    const auto columns = static_cast<int32_t>(m.column_count);
    free_cell.resize(static_cast<size_t>(rows * columns));
    queue.resize(static_cast<size_t>(rows * columns));
    for (int32_t r = 0; r < rows; ++r) {
        const std::vector<int32_t>& map = m.screen_map[r];
        const std::vector<int32_t>& symbols = m.screen_symbol[r];
        for (int32_t c = 0; c < columns; ++c) {
            free_cell[r * columns + c] = map[c] == 1 && symbols[c] < 0;
        }
    }
    const int32_t start = a.row * columns + a.column;
    const int32_t goal = b.row * columns + b.column;
    // The goal holds a symbol, so the grid marks it blocked; it is opened by hand to let the flood
    // enter it. The start is closed so that it cannot be queued again.
    free_cell[goal] = 1;
    free_cell[start] = 0;
    int32_t head = 0;
    int32_t tail = 0;
    queue[tail++] = start;
    while (head < tail) {
        const int32_t i = queue[head++];
        if (i == goal) return true;
        // With 10 columns, index 47 is row 4, column 7, and its neighbours are 48, 46, 57 and 37.
        const int32_t r = i / columns;
        const int32_t c = i % columns;
        auto push = [&](int32_t j) {
            if (free_cell[j]) {
                // Closing a cell as it is queued lets it in at most once, which is why a queue of
                // rows x columns entries cannot overflow.
                free_cell[j] = 0;
                queue[tail++] = j;
            }
        };
        // The column tests stop a step from wrapping into another row: 49 + 1 would be 50, the
        // first cell of row 5.
        if (c + 1 < columns) push(i + 1);
        if (c > 0) push(i - 1);
        if (r + 1 < rows) push(i + columns);
        if (r > 0) push(i - columns);
    }
    return false;
}

// Board and queries are fetched before the loop, so building them is not timed. Each iteration
// answers one query and moves on round the list, making the result an average over near and far
// pairs. The template keeps each lambda's own type, so the call can be inlined.
template <typename Search>
void run_queries(benchmark::State& state, Search search) {
    const MorvekManager& m = half_cleared();
    const std::vector<Query>& queries = searched_pairs();
    size_t k = 0;
    for (auto _ : state) {
        const Query& q = queries[k];
        benchmark::DoNotOptimize(search(m, q.first, q.second));
        k = k + 1 == queries.size() ? 0 : k + 1;
    }
    state.counters["queries"] = static_cast<double>(queries.size());
}

void BM_path_plain(benchmark::State& state) {
    run_queries(state, [](const MorvekManager& m, CellPoint a, CellPoint b) {
        return plain::find_path(m, a, b);
    });
}

void BM_path_bfs(benchmark::State& state) {
    run_queries(
        state, [](const MorvekManager& m, CellPoint a, CellPoint b) { return bfs_links(m, a, b); });
}

void BM_path_fast(benchmark::State& state) {
    run_queries(state, [](const MorvekManager& m, CellPoint a, CellPoint b) {
        return m.of_find_path(a, b);
    });
}

// Every other cell empty, in a checkerboard; four symbols set so that no two equal ones
// border one empty cell. Every filled cell is open, and nothing links.
const MorvekManager& worst_hint_board() {
    static MorvekManager model;
    static bool made = false;
    if (!made) {
        // Sets up the board's size and shape first; the loop then writes symbols straight into the
        // model.
        test_boards::set_board(model, std::vector<std::string>(kRows, std::string(kColumns, '.')));
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if ((r + c) % 2 == 0) continue;
                // u and v number the two diagonals through a filled cell, and their parities pick
                // one of four symbols. The neighbours of an empty cell cover all four
                // combinations: around (2, 2) the cells above, left, right and below get 3, 2, 1
                // and 0. The offset kColumns + 1 keeps v positive, as r - c goes down to -9.
                const int32_t u = (r + c - 1) / 2;
                const int32_t v = (r - c + kColumns + 1) / 2;
                model.screen_symbol[r][c] = (u % 2) * 2 + v % 2;
            }
        }
        made = true;
    }
    return model;
}

// Generated boards played halfway by random linking pairs.
const std::vector<MorvekManager*>& mid_game_boards() {
    // The boards are made once and kept until the process ends, so the plain and the fast search
    // meet the same 16 positions.
    static const std::vector<MorvekManager*> boards = [] {
        std::vector<MorvekManager*> out;
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            auto* model = new MorvekManager;
            // One seed drives both the board and the moves played on it, so each board can be
            // rebuilt from its number.
            std::mt19937 rng(seed);
            test_boards::generated(*model, seed, kRows, kColumns, 60);
            test_boards::play(*model, rng, kRows * kColumns / 4);
            out.push_back(model);
        }
        return out;
    }();
    return boards;
}

// With nothing to link, a search cannot stop early at a first hit and has to rule out the whole
// board.
void BM_hint_worst_plain(benchmark::State& state) {
    const MorvekManager& m = worst_hint_board();
    for (auto _ : state) benchmark::DoNotOptimize(plain::find_next(m));
}

void BM_hint_worst_fast(benchmark::State& state) {
    const MorvekManager& m = worst_hint_board();
    for (auto _ : state) benchmark::DoNotOptimize(m.of_find_next());
}

// Takes the boards in turn, one search per iteration, so that no single position decides the
// figure.
template <typename Search>
void run_mid_game(benchmark::State& state, Search search) {
    const std::vector<MorvekManager*>& boards = mid_game_boards();
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search(*boards[k]));
        k = k + 1 == boards.size() ? 0 : k + 1;
    }
}

void BM_hint_mid_plain(benchmark::State& state) {
    run_mid_game(state, [](const MorvekManager& m) { return plain::find_next(m); });
}

void BM_hint_mid_fast(benchmark::State& state) {
    run_mid_game(state, [](const MorvekManager& m) { return m.of_find_next(); });
}

// The filter in the command at the top selects by the prefixes BM_path and BM_hint; a new
// benchmark needs one of them to be included.
BENCHMARK(BM_path_plain);
BENCHMARK(BM_path_bfs);
BENCHMARK(BM_path_fast);
// The plain hint searches report microseconds and the fast ones the library's default nanoseconds,
// so convert before comparing: 12 us against 300 ns is a factor of 40.
BENCHMARK(BM_hint_worst_plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hint_worst_fast);
BENCHMARK(BM_hint_mid_plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hint_mid_fast);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
