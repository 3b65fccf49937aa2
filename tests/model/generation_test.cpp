/*
 * Tests how boards are filled, from the whole generator down to the helpers that choose the next
 * two cells and walk a connected region. The tests set up an empty board, seed the C library's
 * rand and inspect screen_symbol, in which a negative value is an empty cell. Because the
 * generator draws from that shared rand, srand has to come directly before a call whose result
 * must repeat. Most tests check properties that hold for many seeds; one compares against a
 * recorded board.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/morvek_manager.h"
#include "model/pr.h"
#include "model_test_support.h"

namespace {

using Points = std::vector<FPoint>;

int filled_cells(const MorvekManager& m) {
    int filled = 0;
    for (const auto& row : m.screen_symbol) {
        for (int32_t id : row) filled += id >= 0 ? 1 : 0;
    }
    return filled;
}

std::map<int32_t, int> id_counts(const MorvekManager& m) {
    std::map<int32_t, int> counts;
    for (const auto& row : m.screen_symbol) {
        for (int32_t id : row) {
            if (id >= 0) ++counts[id];
        }
    }
    return counts;
}

TEST(Generation, FreshBoardsFillInPairs) {
    // Both sides start at 2 because a single row may stop before it is full; that case has its own
    // test below.
    for (int64_t rows = 2; rows <= 9; ++rows) {
        for (int64_t cols = 2; cols <= 10; ++cols) {
            for (unsigned seed = 1; seed <= 12; ++seed) {
                MorvekManager m;
                set_empty_board(m, rows, cols);
                // Mixes the size into the seed so that boards of different sizes do not all start
                // from the same draws.
                std::srand(seed * 7919u + static_cast<unsigned>(rows * 31 + cols));
                m.of_create_screen_symbol_fun2();
                const int cells = static_cast<int>(rows * cols);
                // Symbols go down two at a time, so an odd board keeps one empty cell: 3 x 5 = 15
                // cells gives 14 filled.
                const int expected = cells % 2 == 0 ? cells : cells - 1;
                ASSERT_EQ(filled_cells(m), expected)
                    << rows << "x" << cols << " seed " << seed << "\n"
                    << board_text(m.screen_symbol);
                for (const auto& [id, count] : id_counts(m)) {
                    ASSERT_EQ(count % 2, 0) << "id " << id << "\n" << board_text(m.screen_symbol);
                    ASSERT_LT(id, 60);
                }
            }
        }
    }
}

TEST(Generation, ThreeByThreeLeavesOneCell) {
    for (unsigned seed = 0; seed < 50; ++seed) {
        MorvekManager m;
        set_empty_board(m, 3, 3);
        std::srand(seed);
        m.of_create_screen_symbol_fun2();
        EXPECT_EQ(filled_cells(m), 8);
    }
}

// Ids of one board stay within K consecutive ids, counted modulo 60.
bool within_window(const std::map<int32_t, int>& counts, int kinds) {
    for (int offset = 0; offset < 60; ++offset) {
        bool all = true;
        for (const auto& [id, count] : counts) {
            // Distance from offset to id, going upwards and wrapping at 60. With offset 50 and 20
            // kinds, id 5 has distance 15 and fits, while id 10 has distance 20 and does not.
            all = all && (id - offset + 60) % 60 < kinds;
        }
        if (all) return true;
    }
    return false;
}

TEST(Generation, IdsComeFromTheModeWindow) {
    bool wrapped = false;
    std::set<int32_t> seen_with_60;
    for (unsigned seed = 0; seed < 300; ++seed) {
        MorvekManager m;
        set_empty_board(m, 10, 8, 20);
        std::srand(seed);
        m.of_create_screen_symbol_fun2();
        const auto counts = id_counts(m);
        ASSERT_TRUE(within_window(counts, 20)) << board_text(m.screen_symbol);
        // Ids 59 and 0 on one board can fit a window of 20 only if it runs across the end of the
        // range.
        wrapped = wrapped || (counts.count(59) > 0 && counts.count(0) > 0);

        MorvekManager wide;
        set_empty_board(wide, 10, 8, 60);
        // There is no new srand here, so this board goes on with the draws that follow the first
        // one.
        wide.of_create_screen_symbol_fun2();
        for (const auto& [id, count] : id_counts(wide)) seen_with_60.insert(id);
    }
    EXPECT_TRUE(wrapped) << "no board used ids on both sides of 59";
    EXPECT_EQ(seen_with_60.size(), 60u);
}

TEST(Generation, OneRowGrowsAsOneRunAndMayStopEarly) {
    bool stopped_early = false;
    for (unsigned seed = 0; seed < 200; ++seed) {
        MorvekManager m;
        set_empty_board(m, 1, 6);
        std::srand(seed);
        m.of_create_screen_symbol_fun2();
        const auto& row = m.screen_symbol[0];
        // The first pair is adjacent and each later one takes both ends of the run.
        int first = -1, last = -1;
        for (int c = 0; c < 6; ++c) {
            if (row[static_cast<size_t>(c)] >= 0) {
                if (first < 0) first = c;
                last = c;
            }
        }
        ASSERT_GE(first, 0);
        const int filled = filled_cells(m);
        // The filled cells form one run without gaps exactly when the span from first to last
        // equals their number: cells 1 to 4 filled gives 4 - 1 + 1 = 4.
        ASSERT_EQ(last - first + 1, filled) << board_text(m.screen_symbol);
        // Only the opening pair was placed, as happens when it lies at an end of the row and
        // leaves a single cell to grow into. Its two cells must share one id.
        if (filled == 2) {
            stopped_early = true;
            EXPECT_EQ(row[static_cast<size_t>(first)], row[static_cast<size_t>(last)]);
        }
    }
    EXPECT_TRUE(stopped_early);
}

TEST(Generation, PlacesNothingWhenItCannot) {
    MorvekManager single;
    set_empty_board(single, 1, 1);
    single.of_create_screen_symbol_fun2();
    EXPECT_EQ(filled_cells(single), 0);
    // A board with no symbols left counts as passed, even if none were ever placed.
    EXPECT_TRUE(single.is_passed());

    MorvekManager few_images;
    set_empty_board(few_images, 4, 4);
    // All 16 cells are open, so it is the short image list alone that makes the generator give up.
    few_images.symbol_images.resize(9);
    few_images.of_create_screen_symbol_fun2();
    EXPECT_EQ(filled_cells(few_images), 0);

    MorvekManager no_rows;
    set_empty_board(no_rows, 0, 6);
    no_rows.of_create_screen_symbol_fun2();
    EXPECT_TRUE(no_rows.screen_symbol.empty());
}

TEST(Generation, FillsOnlyTheRegionOfTheLastEmptyCell) {
    MorvekManager m;
    set_empty_board(m, 3, 4);
    // Column 1 holds no cells: the region right of it is filled, the left column is not.
    for (auto& row : m.screen_map) row[1] = 0;
    std::srand(3);
    m.of_create_screen_symbol_fun2();
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_LT(m.screen_symbol[r][0], 0);
        EXPECT_LT(m.screen_symbol[r][1], 0);
        EXPECT_GE(m.screen_symbol[r][2], 0);
        EXPECT_GE(m.screen_symbol[r][3], 0);
    }
}

// Recorded with glibc's rand; a different C library gives another board.
TEST(Generation, FixedSeedGivesTheRecordedBoard) {
    MorvekManager m;
    set_empty_board(m, 4, 6, 20);
    std::srand(20240611u);
    m.of_create_screen_symbol_fun2();
    const IntMatrix recorded = {
        {50, 34, 45, 48, 50, 45},
        {43, 38, 50, 34, 50, 44},
        {43, 50, 34, 44, 50, 34},
        {38, 36, 48, 36, 50, 50},
    };
    EXPECT_EQ(m.screen_symbol, recorded) << "actual board:\n" << board_text(m.screen_symbol);
}

// Only a kind count of 0 skips the symbol draw: a negative count draws as its magnitude.
TEST(Generation, OnlyAZeroKindCountSkipsTheDraw) {
    // Seeds afresh for each board, so two results can differ only through the kind count.
    auto board = [](int64_t kinds) {
        MorvekManager m;
        set_empty_board(m, 4, 6, kinds);
        std::srand(20240611u);
        m.of_create_screen_symbol_fun2();
        return m.screen_symbol;
    };
    EXPECT_EQ(board(-20), board(20));
    // Without the draw there is nothing to tell the pairs apart, so the whole board carries one
    // id.
    const IntMatrix single_id = board(0);
    for (const auto& row : single_id) {
        for (int32_t id : row) EXPECT_EQ(id, single_id[0][0]) << board_text(single_id);
    }
}

// Counts beyond the maps give the board the maps hold, at once.
TEST(Generation, CountsBeyondTheMapsWalkOnlyTheMaps) {
    MorvekManager small;
    set_empty_board(small, 4, 6, 20);
    std::srand(20240611u);
    small.of_create_screen_symbol_fun2();

    MorvekManager huge;
    set_empty_board(huge, 4, 6, 20);
    // A loop that ran up to these counts would not finish in practice, so the test ends only if
    // the walk stops at the 4 x 6 maps.
    huge.row_count = int64_t{1} << 40;
    huge.column_count = int64_t{1} << 40;
    std::srand(20240611u);
    huge.of_create_screen_symbol_fun2();
    EXPECT_EQ(huge.screen_symbol, small.screen_symbol) << board_text(huge.screen_symbol);
    // Opens two cells again to show that the search for the next pair is bound by the maps in the
    // same way.
    huge.screen_symbol[0][0] = -1;
    huge.screen_symbol[0][1] = -1;
    EXPECT_EQ(huge.of_create_screen_symbol_fun2_new_pos().size(), 2u);
}

TEST(FindSpaceAround, TakesTheFirstEmptyNeighbourInOrder) {
    MorvekManager m;
    set_empty_board(m, 3, 3);
    // Each step below blocks the previous answer, by a symbol or by a map value other than 1, and
    // so reveals the order: row + 1, row - 1, column + 1, column - 1. With all four blocked the
    // result is (0,0).
    EXPECT_EQ(m.of_find_space_around({1, 1}), (FPoint{2, 1}));
    m.screen_symbol[2][1] = 4;
    EXPECT_EQ(m.of_find_space_around({1, 1}), (FPoint{0, 1}));
    m.screen_map[0][1] = 0;
    EXPECT_EQ(m.of_find_space_around({1, 1}), (FPoint{1, 2}));
    m.screen_symbol[1][2] = 4;
    EXPECT_EQ(m.of_find_space_around({1, 1}), (FPoint{1, 0}));
    m.screen_map[1][0] = 2;
    EXPECT_EQ(m.of_find_space_around({1, 1}), (FPoint{0, 0}));
    // Off-board neighbours are skipped: the corner's only candidates are up and right.
    EXPECT_EQ(m.of_find_space_around({2, 2}), (FPoint{0, 0}));
    EXPECT_EQ(m.of_find_space_around({0, 2}), (FPoint{0, 0}));
}

TEST(NewPos, FewFrontierCellsComeBackInRowMajorOrderWithoutDraws) {
    MorvekManager m;
    set_empty_board(m, 1, 5);
    m.screen_symbol[0] = {3, 3, -1, 7, 7};
    std::srand(11);
    // Notes the first draw of this seed and then seeds again. If the calls below used rand, the
    // comparison after them would meet a later value.
    const int next_draw = std::rand();
    std::srand(11);
    EXPECT_EQ(m.of_create_screen_symbol_fun2_new_pos(), (Points{{0, 2}}));
    // Cells 0 and 3 touch a filled cell; cell 4 is empty but touches none, so it is not on the
    // frontier.
    m.screen_symbol[0] = {-1, 3, 3, -1, -1};
    // Two frontier cells are paired wherever they lie, and no rand() value is used.
    EXPECT_EQ(m.of_create_screen_symbol_fun2_new_pos(), (Points{{0, 0}, {0, 3}}));
    EXPECT_EQ(std::rand(), next_draw);
    // A full board has no frontier and gives an empty list.
    m.screen_symbol[0] = {1, 1, 2, 2, 3};
    EXPECT_EQ(m.of_create_screen_symbol_fun2_new_pos(), Points{});
}

TEST(NewPos, PartnersLieApartWhenTheFrontierAllows) {
    for (unsigned seed = 0; seed < 400; ++seed) {
        MorvekManager m;
        set_empty_board(m, 6, 6);
        // A filled block in the middle gives a frontier ring around it.
        std::srand(seed);
        // Values 0 to 3 keep the 2 x 2 block inside the 6 x 6 board, since its last row or column
        // is then at most 4.
        const int top = std::rand() % 4, left = std::rand() % 4;
        for (int r = top; r < top + 2; ++r) {
            for (int c = left; c < left + 2; ++c) {
                m.screen_symbol[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1;
            }
        }
        const Points pair = m.of_create_screen_symbol_fun2_new_pos();
        ASSERT_EQ(pair.size(), 2u);
        ASSERT_FALSE(pair[0] == pair[1]);
        const float dr = pair[0].row - pair[1].row, dc = pair[0].column - pair[1].column;
        // The ring around a 2 x 2 block always holds a cell 2 or more away from any of its cells.
        EXPECT_GE(dr * dr + dc * dc, 4.0f) << "seed " << seed;
        for (const FPoint& p : pair) {
            const auto r = static_cast<size_t>(p.row), c = static_cast<size_t>(p.column);
            EXPECT_LT(m.screen_symbol[r][c], 0);
        }
    }
}

TEST(FindArea, DepthFirstOrderExploresRightNeighbourFirst) {
    const IntMatrix grid = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    IntMatrix work;
    // Starts with a stray point to show that the call replaces the list instead of adding to it.
    Points out = {{9, 9}};
    EXPECT_EQ(PR::of_find_area(grid, 0, 0, work, 3, 3, out), 7);
    // From (0,0) the walk runs right to (0,2), drops to (1,2) and is stuck there. It then backs up
    // to (0,0) and takes the left column and (2,1).
    EXPECT_EQ(out, (Points{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0}, {2, 0}, {2, 1}}));
    EXPECT_EQ(work, (IntMatrix{{2, 2, 2}, {2, 3, 2}, {2, 2, 3}}));

    const IntMatrix square = {{5, 5}, {5, 5}};
    EXPECT_EQ(PR::of_find_area(square, 0, 0, work, 2, 2, out), 4);
    // (1,0) comes last because it is reached from (1,1), before the walk gets back to the start to
    // try it from there.
    EXPECT_EQ(out, (Points{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));

    EXPECT_EQ(PR::of_find_area(grid, 1, 1, work, 3, 3, out), 1);
    EXPECT_EQ(out, (Points{{1, 1}}));
    // Shows all three marks: 2 for a cell of the region, 3 for a cell whose value differs from the
    // start, and 0 for (2,2), which has the same value but is not reached, as diagonals do not
    // connect.
    EXPECT_EQ(work, (IntMatrix{{3, 3, 3}, {3, 2, 3}, {3, 3, 0}}));
}

TEST(FindArea, StartOutsideTouchesNothing) {
    const IntMatrix grid = {{0, 0}, {0, 0}};
    for (auto [row, column] :
         std::vector<std::pair<int64_t, int64_t>>{{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {5, 5}}) {
        // Both outputs hold marker values, so even clearing or resizing them would be noticed. The
        // starts include the first row and column past the end.
        IntMatrix work = {{7}};
        Points out = {{9, 9}};
        EXPECT_EQ(PR::of_find_area(grid, row, column, work, 2, 2, out), 0);
        EXPECT_EQ(work, (IntMatrix{{7}}));
        EXPECT_EQ(out, (Points{{9, 9}}));
    }
    // A grid smaller than the counts: missing cells are walls.
    IntMatrix work;
    Points out;
    EXPECT_EQ(PR::of_find_area({{0, 0}}, 0, 0, work, 2, 3, out), 2);
}

}  // namespace
