#include "board_checks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>

namespace {

constexpr int32_t kSymbolCount = 60;

bool on_board(const IntMatrix& map, int64_t r, int64_t c) {
    return r >= 0 && c >= 0 && r < static_cast<int64_t>(map.size()) &&
           c < static_cast<int64_t>(map[static_cast<size_t>(r)].size());
}

// Does no bounds check; callers test on_board first or pass a cell they already know.
int32_t at(const IntMatrix& m, int64_t r, int64_t c) {
    return m[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

bool is_empty_cell(const IntMatrix& map, const IntMatrix& symbols, int64_t r, int64_t c) {
    return on_board(map, r, c) && at(map, r, c) == 1 && at(symbols, r, c) < 0;
}

std::string cell_text(CellPoint p) {
    return "(" + std::to_string(p.row) + ", " + std::to_string(p.column) + ")";
}

// Cells of the same symbol that a flood through empty cells from (r, c) reaches.
bool reaches_partner(const IntMatrix& map, const IntMatrix& symbols, int64_t r0, int64_t c0) {
    const int32_t id = at(symbols, r0, c0);
    std::vector<std::vector<bool>> seen(map.size());
    for (size_t r = 0; r < map.size(); ++r) seen[r].assign(map[r].size(), false);
    std::deque<std::pair<int64_t, int64_t>> queue{{r0, c0}};
    // Marking the start keeps the flood from coming back to it and taking the cell for its own
    // partner.
    seen[static_cast<size_t>(r0)][static_cast<size_t>(c0)] = true;
    constexpr std::array<std::array<int, 2>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        for (const auto& s : steps) {
            const int64_t nr = r + s[0];
            const int64_t nc = c + s[1];
            if (!on_board(map, nr, nc) || at(map, nr, nc) != 1) continue;
            // For a vector<bool>, auto gives a proxy to the stored bit, so setting mark below also
            // updates seen. A plain bool would be a copy, and cells would be queued again and
            // again.
            auto mark = seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)];
            if (mark) continue;
            mark = true;
            const int32_t other = at(symbols, nr, nc);
            if (other == id) return true;
            // Only empty cells carry the flood on; a different symbol blocks it like a wall.
            if (other < 0) queue.emplace_back(nr, nc);
        }
    }
    return false;
}

}  // namespace

std::string check_shape(const IntMatrix& map, const IntMatrix& symbols, int64_t rows,
                        int64_t columns) {
    // A negative count becomes 0 here, as casting it straight to size_t would give a huge number.
    const auto want_rows = static_cast<size_t>(std::max<int64_t>(rows, 0));
    if (map.size() != want_rows || symbols.size() != want_rows) {
        return "maps have " + std::to_string(map.size()) + " and " +
               std::to_string(symbols.size()) + " rows, row_count is " + std::to_string(rows);
    }
    for (size_t r = 0; r < want_rows; ++r) {
        if (static_cast<int64_t>(map[r].size()) != columns ||
            static_cast<int64_t>(symbols[r].size()) != columns) {
            return "row " + std::to_string(r) + " is not " + std::to_string(columns) + " wide";
        }
    }
    return {};
}

std::string check_pairs(const IntMatrix& map, const IntMatrix& symbols) {
    std::map<int32_t, int64_t> counts;
    for (size_t r = 0; r < map.size(); ++r) {
        for (size_t c = 0; c < map[r].size(); ++c) {
            if (map[r][c] != 1 || symbols[r][c] < 0) continue;
            if (symbols[r][c] >= kSymbolCount) {
                return "symbol " + std::to_string(symbols[r][c]) + " at " +
                       cell_text({static_cast<int32_t>(r), static_cast<int32_t>(c)});
            }
            ++counts[symbols[r][c]];
        }
    }
    for (const auto& [id, count] : counts) {
        // Links remove symbols two at a time, so an odd count could never be cleared.
        if (count % 2 != 0) {
            return "symbol " + std::to_string(id) + " on " + std::to_string(count) + " cells";
        }
    }
    return {};
}

std::string check_symbol_window(const IntMatrix& map, const IntMatrix& symbols, int64_t kinds) {
    std::array<bool, kSymbolCount> used{};
    for (size_t r = 0; r < map.size(); ++r) {
        for (size_t c = 0; c < map[r].size(); ++c) {
            if (map[r][c] == 1 && symbols[r][c] >= 0 && symbols[r][c] < kSymbolCount) {
                used[static_cast<size_t>(symbols[r][c])] = true;
            }
        }
    }
    // Tries each id as the start of the window and measures how far every used id lies above it,
    // wrapping at 60. With 5 kinds and ids 58, 59, 0 and 2, the start 58 gives places 0, 1, 2 and
    // 4, so they fit.
    for (int32_t offset = 0; offset < kSymbolCount; ++offset) {
        bool fits = true;
        for (int32_t id = 0; id < kSymbolCount && fits; ++id) {
            // Adding the count first keeps the left side positive, since % on a negative number
            // gives a negative result in C++.
            const int32_t place = (id - offset + kSymbolCount) % kSymbolCount;
            if (used[static_cast<size_t>(id)] && place >= kinds) fits = false;
        }
        if (fits) return {};
    }
    return "symbol ids span more than " + std::to_string(kinds) + " consecutive ids";
}

std::string check_path(const IntMatrix& map, const IntMatrix& symbols,
                       const std::vector<CellPoint>& path, CellPoint a, CellPoint b) {
    if (path.size() < 2) return "no path for a hinted pair";
    if (!(path.front() == b) || !(path.back() == a)) {
        return "path runs from " + cell_text(path.front()) + " to " + cell_text(path.back()) +
               ", not from " + cell_text(b) + " to " + cell_text(a);
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const CellPoint p = path[i];
        if (!on_board(map, p.row, p.column)) return "path leaves the board at " + cell_text(p);
        if (i > 0) {
            const CellPoint q = path[i - 1];
            // The sum of both distances must be exactly 1: a diagonal step gives 2 and a repeated
            // cell gives 0.
            if (std::abs(p.row - q.row) + std::abs(p.column - q.column) != 1) {
                return "path jumps from " + cell_text(q) + " to " + cell_text(p);
            }
        }
        // The two ends are left out because they hold the pair's symbols. A path of two
        // neighbouring cells has no inner cell to test.
        if (i > 0 && i + 1 < path.size() && !is_empty_cell(map, symbols, p.row, p.column)) {
            return "path crosses the non-empty cell " + cell_text(p);
        }
    }
    return {};
}

// Starts a new flood from each filled cell until one finds a partner, so a board without a move
// costs the most.
bool any_pair_links(const IntMatrix& map, const IntMatrix& symbols) {
    for (size_t r = 0; r < map.size(); ++r) {
        for (size_t c = 0; c < map[r].size(); ++c) {
            if (map[r][c] != 1 || symbols[r][c] < 0) continue;
            if (reaches_partner(map, symbols, static_cast<int64_t>(r), static_cast<int64_t>(c))) {
                return true;
            }
        }
    }
    return false;
}

bool board_cleared(const IntMatrix& map, const IntMatrix& symbols) {
    for (size_t r = 0; r < map.size(); ++r) {
        // The second bound stops at the end of a shorter symbol row, but both matrices still need
        // the same number of rows.
        for (size_t c = 0; c < map[r].size() && c < symbols[r].size(); ++c) {
            if (map[r][c] == 1 && symbols[r][c] >= 0) return false;
        }
    }
    return true;
}

