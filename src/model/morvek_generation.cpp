// Board generation: pairs grow outward from one adjacent pair, each later pair taken from
// the border of the filled area. The rand() draws and their order decide the board.
#include <algorithm>
#include <cstdlib>

#include "model/morvek_manager.h"
#include "model/pr.h"

namespace {

struct Index {
    int64_t row = -1;
    int64_t column = -1;
};

int32_t cell_of(const IntMatrix& matrix, int64_t row, int64_t column, int32_t outside) {
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= matrix.size()) return outside;
    const auto& line = matrix[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= line.size()) return outside;
    return line[static_cast<size_t>(column)];
}

// Truncates a float coordinate into [0, limit), or -1 when it lies off the board.
int64_t board_index(float value, int64_t limit) {
    if (!(value > -1.0f) || !(value < static_cast<float>(limit))) return -1;
    return static_cast<int64_t>(value);
}

FPoint point_of(int64_t row, int64_t column) {
    return {static_cast<float>(row), static_cast<float>(column)};
}

// Squared distance below 4 is a Euclidean distance below 2.0: a direct or diagonal neighbour.
bool is_near(const FPoint& a, const FPoint& b) {
    const float dr = a.row - b.row;
    const float dc = a.column - b.column;
    return dr * dr + dc * dc < 4.0f;
}

bool is_empty_cell(const MorvekManager& m, int64_t row, int64_t column) {
    if (row < 0 || column < 0 || row >= m.row_count || column >= m.column_count) return false;
    return cell_of(m.screen_map, row, column, 0) == 1 &&
           cell_of(m.screen_symbol, row, column, 0) < 0;
}

bool is_filled_cell(const MorvekManager& m, int64_t row, int64_t column) {
    if (row < 0 || column < 0 || row >= m.row_count || column >= m.column_count) return false;
    return cell_of(m.screen_map, row, column, 0) == 1 &&
           cell_of(m.screen_symbol, row, column, -1) >= 0;
}

// The rows and columns generation walks: the counts, but no further than the maps reach.
// Cells the maps do not hold are never empty, so the board is the same, and counts far
// beyond the maps cost nothing.
struct Extent {
    int64_t rows = 0;
    int64_t columns = 0;
};

Extent extent_of(const MorvekManager& m) {
    const size_t map_rows = std::min(m.screen_map.size(), m.screen_symbol.size());
    size_t widest = 0;
    for (size_t r = 0; r < map_rows; ++r) {
        widest = std::max({widest, m.screen_map[r].size(), m.screen_symbol[r].size()});
    }
    return {std::clamp<int64_t>(m.row_count, 0, static_cast<int64_t>(map_rows)),
            std::clamp<int64_t>(m.column_count, 0, static_cast<int64_t>(widest))};
}

Index last_empty_cell(const MorvekManager& m, Extent extent) {
    Index last;
    for (int64_t r = 0; r < extent.rows; ++r) {
        for (int64_t c = 0; c < extent.columns; ++c) {
            if (is_empty_cell(m, r, c)) last = {r, c};
        }
    }
    return last;
}

IntMatrix free_matrix(const MorvekManager& m, Extent extent) {
    IntMatrix free = PF::create_matrix(static_cast<uint64_t>(extent.rows),
                                       static_cast<uint64_t>(extent.columns), 1);
    for (int64_t r = 0; r < extent.rows; ++r) {
        for (int64_t c = 0; c < extent.columns; ++c) {
            if (is_empty_cell(m, r, c)) free[static_cast<size_t>(r)][static_cast<size_t>(c)] = 0;
        }
    }
    return free;
}

void put_symbol(MorvekManager& m, const FPoint& point, int32_t id) {
    const int64_t row = board_index(point.row, m.row_count);
    const int64_t column = board_index(point.column, m.column_count);
    if (row < 0 || column < 0) return;
    if (static_cast<size_t>(row) >= m.screen_symbol.size()) return;
    auto& line = m.screen_symbol[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) < line.size()) line[static_cast<size_t>(column)] = id;
}

// One pair's symbol: a draw inside the window of K ids that starts at the board's offset.
// Only a count of 0 skips the draw; a negative count still draws (the remainder of a
// non-negative rand() is never negative).
int32_t draw_symbol(int64_t offset, int64_t kinds, int64_t ids) {
    const int64_t k = kinds != 0 ? std::rand() % kinds : 0;
    return static_cast<int32_t>((offset + k) % ids);
}

}  // namespace

void MorvekManager::of_create_screen_symbol_fun2() {
    const auto ids = static_cast<int64_t>(symbol_images.size());
    if (ids < 10) return;
    const int64_t offset = std::rand() % ids;

    const Extent extent = extent_of(*this);
    const Index start = last_empty_cell(*this, extent);
    IntMatrix work;
    std::vector<FPoint> region;
    PR::of_find_area(free_matrix(*this, extent), start.row, start.column, work, extent.rows,
                     extent.columns, region);
    if (region.size() < 2) return;

    const auto choices = static_cast<int64_t>(region.size()) - 1;
    const FPoint a = region[static_cast<size_t>(std::rand() % choices)];
    const FPoint b = of_find_space_around(a);
    const int32_t first_id = draw_symbol(offset, symbol_kind_count, ids);
    put_symbol(*this, a, first_id);
    put_symbol(*this, b, first_id);

    for (;;) {
        const std::vector<FPoint> pair = of_create_screen_symbol_fun2_new_pos();
        if (pair.size() < 2) break;
        const int32_t id = draw_symbol(offset, symbol_kind_count, ids);
        put_symbol(*this, pair[0], id);
        put_symbol(*this, pair[1], id);
    }
}

MorvekManager::FPoint MorvekManager::of_find_space_around(FPoint point) const {
    const FPoint candidates[] = {{point.row + 1.0f, point.column},
                                 {point.row - 1.0f, point.column},
                                 {point.row, point.column + 1.0f},
                                 {point.row, point.column - 1.0f}};
    for (const FPoint& candidate : candidates) {
        const int64_t row = board_index(candidate.row, row_count);
        const int64_t column = board_index(candidate.column, column_count);
        if (row >= 0 && column >= 0 && is_empty_cell(*this, row, column)) return candidate;
    }
    return {0.0f, 0.0f};
}

std::vector<MorvekManager::FPoint> MorvekManager::of_create_screen_symbol_fun2_new_pos() const {
    const Extent extent = extent_of(*this);
    std::vector<FPoint> frontier;
    for (int64_t r = 0; r < extent.rows; ++r) {
        for (int64_t c = 0; c < extent.columns; ++c) {
            if (!is_empty_cell(*this, r, c)) continue;
            if (is_filled_cell(*this, r + 1, c) || is_filled_cell(*this, r - 1, c) ||
                is_filled_cell(*this, r, c + 1) || is_filled_cell(*this, r, c - 1)) {
                frontier.push_back(point_of(r, c));
            }
        }
    }
    const auto n = static_cast<int64_t>(frontier.size());
    if (n < 3) return frontier;

    const int64_t a = std::rand();
    const int64_t c = std::rand() % (n - 1) + 5;
    const FPoint first = frontier[static_cast<size_t>(a % n)];
    frontier.erase(frontier.begin() + a % n);

    auto j = static_cast<size_t>(c % (n - 1));
    if (is_near(frontier[j], first)) {
        for (size_t k = 0; k < frontier.size(); ++k) {
            if (!is_near(frontier[k], first)) j = k;
        }
    }
    return {first, frontier[j]};
}
