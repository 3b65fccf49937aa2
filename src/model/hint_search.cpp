/*
 * Finds a pair of equal symbols that can be linked, without tracing a path. find_next copies the
 * board into a bordered grid, and one scan either returns touching equals or collects open cells
 * while merging empty cells into regions. Once the scan is complete the region roots are final,
 * and the pair search compares the regions beside each open cell. The buffers are reused by later
 * calls, so an instance must not be shared between simultaneous searches.
 */
#include "model/hint_search.h"

#include <algorithm>

namespace {

constexpr int32_t kMaskBits = 64;

struct Step {
    int32_t row;
    int32_t column;
};
// The neighbour order of the equal-neighbour look.
constexpr std::array<Step, 4> kNearOrder{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

}  // namespace

std::vector<CellPoint> HintSearch::find_near(const BoardCells& board, int32_t row, int32_t column,
                                             bool& enclosed) {
    // Stays true on the early returns as well, so it does not prove that the cell holds a symbol.
    enclosed = true;
    if (!board.valid() || !board.on_board(row, column)) return {};
    if (!board.playable(row, column)) return {};
    const int32_t s = board.symbol(row, column);
    if (s < 0) return {};
    for (const Step& step : kNearOrder) {
        const int32_t r = row + step.row;
        const int32_t c = column + step.column;
        if (!board.on_board(r, c) || !board.playable(r, c)) continue;
        const int32_t t = board.symbol(r, c);
        if (t == s) return {CellPoint{row, column}, CellPoint{r, c}};
        if (t < 0) enclosed = false;
    }
    return {};
}

std::vector<CellPoint> HintSearch::find_next(const BoardCells& board) {
    if (!board.valid()) return {};
    load(board);
    std::vector<CellPoint> hint;
    if (scan(hint)) return hint;
    // A pair needs two cells with an empty neighbour; enclosed cells were never listed.
    if (open_.size() < 2) return {};
    regions_.resize(open_.size());
    bool small_symbols = true;
    for (size_t k = 0; k < open_.size(); ++k) {
        regions_[k] = regions_of(open_[k]);
        // A symbol of 64 or more has no bit in the mask, and shifting by it would be undefined.
        small_symbols = small_symbols && at(open_[k]) < kMaskBits;
    }
    // Symbol ids are 0 to 59; anything else still gets the exact answer, more slowly.
    return small_symbols ? first_pair() : first_pair_any_symbol();
}

void HintSearch::load(const BoardCells& board) {
    width_ = board.columns() + 2;
    height_ = board.rows() + 2;
    const auto n = static_cast<size_t>(width_ * height_);
    // Buffers only grow, so after a larger board they hold stale cells past n. The top border is
    // therefore placed relative to n, not to the end of code_.
    if (code_.size() < n) {
        code_.resize(n);
        parent_.resize(n);
        symbols_.resize(n);
    }
    std::fill(code_.begin(), code_.begin() + width_, kWall);
    std::fill(code_.begin() + static_cast<std::ptrdiff_t>(n) - width_,
              code_.begin() + static_cast<std::ptrdiff_t>(n), kWall);
    for (int32_t r = 0; r < board.rows(); ++r) {
        int32_t* line = &code_[static_cast<size_t>((r + 1) * width_)];
        line[0] = kWall;
        line[width_ - 1] = kWall;
        const int32_t* map = board.map_row(r);
        const int32_t* symbols = board.symbol_row(r);
        for (int32_t c = 0; c < board.columns(); ++c) {
            // Every negative symbol becomes kEmpty, and an unplayable cell is a wall whatever
            // symbol it holds. Real symbols stay non-negative and cannot collide with the two
            // markers.
            line[c + 1] = map[c] != 1 ? kWall : symbols[c] < 0 ? kEmpty : symbols[c];
        }
    }
    open_.clear();
}

bool HintSearch::scan(std::vector<CellPoint>& hint) {
    for (int32_t r = 1; r + 1 < height_; ++r) {
        for (int32_t i = r * width_ + 1, end = i + width_ - 2; i < end; ++i) {
            const int32_t s = at(i);
            if (s == kWall) continue;
            if (s == kEmpty) {
                join_empty(i);
                continue;
            }
            // The wall border lets all four neighbours be read without bounds checks, even at a
            // corner.
            bool enclosed = true;
            // The equal-neighbour look: row + 1, row - 1, column + 1, column - 1.
            for (const int32_t n : {i + width_, i - width_, i + 1, i - 1}) {
                if (at(n) == s) {
                    hint = {point(i), point(n)};
                    return true;
                }
                enclosed = enclosed && at(n) != kEmpty;
            }
            if (!enclosed) open_.push_back(i);
        }
    }
    return false;
}

// Empty cells above and to the right join later, when the scan reaches them.
void HintSearch::join_empty(int32_t i) {
    // The newest cell always becomes the root of the regions it joins. Clearing its mask here
    // gives every possible root a fresh one for this search.
    parent_[static_cast<size_t>(i)] = i;
    symbols_[static_cast<size_t>(i)] = 0;
    if (at(i - 1) == kEmpty) parent_[static_cast<size_t>(root(i - 1))] = i;
    if (at(i - width_) == kEmpty) {
        const int32_t other = root(i - width_);
        if (other != i) parent_[static_cast<size_t>(other)] = i;
    }
}

int32_t HintSearch::root(int32_t i) {
    while (parent_[static_cast<size_t>(i)] != i) {
        // Linking each visited cell to its grandparent shortens the chain for later lookups.
        const int32_t up = parent_[static_cast<size_t>(parent_[static_cast<size_t>(i)])];
        parent_[static_cast<size_t>(i)] = up;
        i = up;
    }
    return i;
}

HintSearch::Regions HintSearch::regions_of(int32_t i) {
    Regions out{-1, -1, -1, -1};
    size_t count = 0;
    for (const int32_t n : {i + width_, i - width_, i + 1, i - 1}) {
        if (at(n) != kEmpty) continue;
        const int32_t region = root(n);
        const auto end = out.begin() + static_cast<std::ptrdiff_t>(count);
        // Duplicates must be dropped: first_pair would otherwise meet the bit this cell has just
        // set and take the cell as its own partner.
        if (std::find(out.begin(), end, region) == end) out[count++] = region;
    }
    return out;
}

bool HintSearch::share(const Regions& a, const Regions& b) {
    for (int32_t x : a) {
        // Roots fill the array from the front, so the first -1 ends the list.
        if (x < 0) break;
        for (int32_t y : b) {
            if (y < 0) break;
            if (x == y) return true;
        }
    }
    return false;
}

// The pair searches take open cell i first and the first later partner j: walking backward,
// the last cell that finds its symbol among the later cells of one of its regions is i.
std::vector<CellPoint> HintSearch::first_pair() {
    int32_t first = -1;
    for (auto k = static_cast<int32_t>(open_.size()) - 1; k >= 0; --k) {
        const uint64_t bit = uint64_t{1} << at(open_[static_cast<size_t>(k)]);
        for (int32_t region : regions_[static_cast<size_t>(k)]) {
            if (region < 0) break;
            uint64_t& seen = symbols_[static_cast<size_t>(region)];
            // Later matches in the walk have smaller k and overwrite first. With symbols 5, 7, 5
            // beside one region, k = 2 and k = 1 set bits 5 and 7, then k = 0 finds bit 5 and
            // first becomes 0.
            if ((seen & bit) != 0) first = k;
            seen |= bit;
        }
    }
    if (first < 0) return {};
    const auto i = static_cast<size_t>(first);
    const int32_t s = at(open_[i]);
    // The mask tells that a partner exists but not which cell it is, so a forward pass finds the
    // nearest one in list order.
    for (size_t j = i + 1; j < open_.size(); ++j) {
        if (at(open_[j]) == s && share(regions_[i], regions_[j])) {
            return {point(open_[i]), point(open_[j])};
        }
    }
    return {};
}

std::vector<CellPoint> HintSearch::first_pair_any_symbol() {
    // Compares pairs directly in the same order as first_pair, so both give the same answer, at
    // quadratic cost.
    for (size_t i = 0; i + 1 < open_.size(); ++i) {
        for (size_t j = i + 1; j < open_.size(); ++j) {
            if (at(open_[i]) == at(open_[j]) && share(regions_[i], regions_[j])) {
                return {point(open_[i]), point(open_[j])};
            }
        }
    }
    return {};
}
