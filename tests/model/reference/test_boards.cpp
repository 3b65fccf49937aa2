/*
 * Fills the model's map and symbol matrices directly to make boards for the searches, and thins
 * those boards out again. set_board, random_fill and generated start from reset, which leaves a
 * board of the given size with every cell playable and empty. clear_pairs and play then take equal
 * symbols off in twos, finding them through cells_by_symbol. The random draws come from the
 * caller's generator, except in generated, which seeds the C library's rand.
 */
#include "test_boards.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace test_boards {
namespace {

// Any other character, '.', '#' and '%' included, gives -1, the same value reset writes for an
// empty cell. For example 'c' gives 26 + 2 = 28.
int32_t symbol_of(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return 26 + (ch - 'a');
    return -1;
}

void reset(MorvekManager& model, int32_t rows, int32_t columns) {
    model.row_count = rows;
    model.column_count = columns;
    model.screen_map.assign(static_cast<size_t>(rows), std::vector<int32_t>(columns, 1));
    model.screen_symbol.assign(static_cast<size_t>(rows), std::vector<int32_t>(columns, -1));
}

struct Cell {
    int32_t row;
    int32_t column;
};

// Symbols on cells whose map value is not 1 are left out. The map orders the groups by symbol and
// the loops order the cells by row, so the callers' shuffles start from the same order for the
// same board.
std::vector<std::vector<Cell>> cells_by_symbol(const MorvekManager& model) {
    std::map<int32_t, std::vector<Cell>> by;
    for (int32_t r = 0; r < model.row_count; ++r) {
        for (int32_t c = 0; c < model.column_count; ++c) {
            const int32_t s = model.screen_symbol[r][c];
            if (model.screen_map[r][c] == 1 && s >= 0) by[s].push_back({r, c});
        }
    }
    std::vector<std::vector<Cell>> out;
    for (auto& [s, cells] : by) out.push_back(std::move(cells));
    return out;
}

void remove(MorvekManager& model, Cell a, Cell b) {
    model.screen_symbol[a.row][a.column] = -1;
    model.screen_symbol[b.row][b.column] = -1;
}

}  // namespace

void set_board(MorvekManager& model, const std::vector<std::string>& lines) {
    size_t columns = 0;
    for (const std::string& line : lines) columns = std::max(columns, line.size());
    reset(model, static_cast<int32_t>(lines.size()), static_cast<int32_t>(columns));
    for (size_t r = 0; r < lines.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            const char ch = c < lines[r].size() ? lines[r][c] : '#';
            model.screen_map[r][c] = ch == '#' ? 0 : ch == '%' ? 2 : 1;
            model.screen_symbol[r][c] = symbol_of(ch);
        }
    }
}

void random_fill(MorvekManager& model, std::mt19937& rng, int32_t rows, int32_t columns,
                 int32_t kinds, int32_t empty_one_in, int32_t hole_one_in) {
    reset(model, rows, columns);
    // A count of 0 or less means never, and the short circuit then takes no number from rng and
    // avoids a modulo by zero. A count of 1 always hits.
    auto one_in = [&](int32_t n) { return n > 0 && static_cast<int32_t>(rng() % n) == 0; };
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            if (one_in(hole_one_in)) model.screen_map[r][c] = rng() % 2 == 0 ? 0 : 2;
            // Cells off the board may hold symbols too; the searches must ignore them.
            if (!one_in(empty_one_in))
                model.screen_symbol[r][c] = static_cast<int32_t>(rng() % kinds);
        }
    }
}

void generated(MorvekManager& model, uint32_t seed, int32_t rows, int32_t columns, int32_t kinds) {
    reset(model, rows, columns);
    model.symbol_images.assign(MorvekManager::kSymbolImages, "f.png");
    model.symbol_kind_count = kinds;
    // This reseeds the process-wide sequence, so later std::rand calls elsewhere are affected too.
    std::srand(seed);
    model.of_create_screen_symbol_fun2();
}

void clear_pairs(MorvekManager& model, std::mt19937& rng, int32_t pairs) {
    std::vector<std::vector<Cell>> groups = cells_by_symbol(model);
    std::vector<std::pair<Cell, Cell>> all;
    for (auto& cells : groups) {
        std::shuffle(cells.begin(), cells.end(), rng);
        // A symbol with an odd number of cells keeps one: 5 cells give 2 pairs.
        for (size_t i = 0; i + 1 < cells.size(); i += 2) all.emplace_back(cells[i], cells[i + 1]);
    }
    // Without this second shuffle the pairs removed first would be those of the lowest symbols.
    std::shuffle(all.begin(), all.end(), rng);
    for (size_t i = 0; i < all.size() && static_cast<int32_t>(i) < pairs; ++i) {
        remove(model, all[i].first, all[i].second);
    }
}

void play(MorvekManager& model, std::mt19937& rng, int32_t pairs) {
    for (int32_t done = 0; done < pairs; ++done) {
        std::vector<std::pair<Cell, Cell>> candidates;
        // The candidates are rebuilt each round because a removal changes both the cells left and
        // the paths open between them. A symbol on 4 cells gives 6 candidates.
        for (const auto& cells : cells_by_symbol(model)) {
            for (size_t i = 0; i < cells.size(); ++i) {
                for (size_t j = i + 1; j < cells.size(); ++j)
                    candidates.emplace_back(cells[i], cells[j]);
            }
        }
        std::shuffle(candidates.begin(), candidates.end(), rng);
        auto links = [&](const std::pair<Cell, Cell>& p) {
            return !model
                        .of_find_path({p.first.row, p.first.column},
                                      {p.second.row, p.second.column})
                        .empty();
        };
        // Taking the first linking pair of a shuffled list is a random choice among the linking
        // ones, without searching a path for every candidate.
        const auto pick = std::find_if(candidates.begin(), candidates.end(), links);
        if (pick == candidates.end()) return;
        remove(model, pick->first, pick->second);
    }
}

int32_t filled_count(const MorvekManager& model) {
    int32_t n = 0;
    for (int32_t r = 0; r < model.row_count; ++r) {
        for (int32_t c = 0; c < model.column_count; ++c) {
            n += model.screen_map[r][c] == 1 && model.screen_symbol[r][c] >= 0;
        }
    }
    return n;
}

}  // namespace test_boards
