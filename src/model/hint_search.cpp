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
    board_ = &board;
    begin(board.cell_count());
    std::vector<CellPoint> hint;
    if (scan(hint)) return hint;
    if (open_.size() < 2) return {};
    regions_.resize(open_.size());
    bool small_symbols = true;
    for (size_t k = 0; k < open_.size(); ++k) {
        regions_[k] = regions_of(open_[k]);
        small_symbols = small_symbols && symbol(open_[k]) < kMaskBits;
    }
    // Symbol ids are 0 to 59; anything else still gets the exact answer, more slowly.
    return small_symbols ? first_pair() : first_pair_any_symbol();
}

void HintSearch::begin(int32_t cell_count) {
    const auto n = static_cast<size_t>(cell_count);
    if (parent_.size() < n) {
        parent_.resize(n);
        symbols_.resize(n);
    }
    open_.clear();
}

bool HintSearch::scan(std::vector<CellPoint>& hint) {
    const int32_t rows = board_->rows();
    const int32_t columns = board_->columns();
    for (int32_t r = 0, i = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c, ++i) {
            if (!board_->playable(r, c)) continue;
            if (board_->symbol(r, c) < 0) {
                join_empty(i, r, c);
                continue;
            }
            bool enclosed = true;
            hint = find_near(*board_, r, c, enclosed);
            if (!hint.empty()) return true;
            if (!enclosed) open_.push_back(i);
        }
    }
    return false;
}

// Empty cells above and to the right join later, when the scan reaches them.
void HintSearch::join_empty(int32_t i, int32_t row, int32_t column) {
    parent_[static_cast<size_t>(i)] = i;
    symbols_[static_cast<size_t>(i)] = 0;
    const int32_t columns = board_->columns();
    if (column > 0 && board_->empty(row, column - 1)) {
        parent_[static_cast<size_t>(root(i - 1))] = i;
    }
    if (row > 0 && board_->empty(row - 1, column)) {
        const int32_t other = root(i - columns);
        if (other != i) parent_[static_cast<size_t>(other)] = i;
    }
}

int32_t HintSearch::root(int32_t i) {
    while (parent_[static_cast<size_t>(i)] != i) {
        const int32_t up = parent_[static_cast<size_t>(parent_[static_cast<size_t>(i)])];
        parent_[static_cast<size_t>(i)] = up;
        i = up;
    }
    return i;
}

HintSearch::Regions HintSearch::regions_of(int32_t i) {
    const int32_t row = i / board_->columns();
    const int32_t column = i % board_->columns();
    Regions out{-1, -1, -1, -1};
    size_t count = 0;
    for (const Step& step : kNearOrder) {
        const int32_t r = row + step.row;
        const int32_t c = column + step.column;
        if (!board_->on_board(r, c) || !board_->empty(r, c)) continue;
        const int32_t region = root(board_->index(r, c));
        if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), region) ==
            out.begin() + static_cast<std::ptrdiff_t>(count)) {
            out[count++] = region;
        }
    }
    return out;
}

bool HintSearch::share(const Regions& a, const Regions& b) {
    for (int32_t x : a) {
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
        const uint64_t bit = uint64_t{1} << symbol(open_[static_cast<size_t>(k)]);
        for (int32_t region : regions_[static_cast<size_t>(k)]) {
            if (region < 0) break;
            uint64_t& seen = symbols_[static_cast<size_t>(region)];
            if ((seen & bit) != 0) first = k;
            seen |= bit;
        }
    }
    if (first < 0) return {};
    const auto i = static_cast<size_t>(first);
    const int32_t s = symbol(open_[i]);
    for (size_t j = i + 1; j < open_.size(); ++j) {
        if (symbol(open_[j]) == s && share(regions_[i], regions_[j])) {
            return {point(open_[i]), point(open_[j])};
        }
    }
    return {};
}

std::vector<CellPoint> HintSearch::first_pair_any_symbol() {
    for (size_t i = 0; i + 1 < open_.size(); ++i) {
        for (size_t j = i + 1; j < open_.size(); ++j) {
            if (symbol(open_[i]) == symbol(open_[j]) && share(regions_[i], regions_[j])) {
                return {point(open_[i]), point(open_[j])};
            }
        }
    }
    return {};
}
