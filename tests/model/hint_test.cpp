#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/morvek_manager.h"
#include "plain_search.h"
#include "test_boards.h"

namespace {

using Pair = std::vector<CellPoint>;

std::string show(const Pair& cells) {
    std::string out;
    for (const CellPoint& p : cells) {
        out += "(" + std::to_string(p.row) + "," + std::to_string(p.column) + ")";
    }
    return out.empty() ? "[]" : out;
}

struct HintCase {
    const char* name;
    std::vector<std::string> board;  // row 0 first
    Pair expected;
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintTest : public testing::TestWithParam<HintCase> {};

TEST_P(HintTest, FastAndPlainGiveTheExpectedPair) {
    const HintCase& t = GetParam();
    MorvekManager model;
    test_boards::set_board(model, t.board);
    EXPECT_EQ(show(model.of_find_next()), show(t.expected));
    EXPECT_EQ(show(plain::find_next(model)), show(t.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HintTest, testing::Values(
    // The linking pair (0, 0)-(0, 3) comes earlier, but neighbours are looked at first.
    HintCase{"NeighboursBeforePaths", {"A..A", "BCDE", "FGGH"}, {{2, 1}, {2, 2}}},
    HintCase{"RowUpBeforeColumnRight", {"AAB", "ACD"}, {{0, 0}, {1, 0}}},
    HintCase{"ClearedBoard", {"...", "..."}, {}},
    HintCase{"EndsOfAnEmptyRow", {"A....A", "BCDEFG"}, {{0, 0}, {0, 5}}},
    HintCase{"FullBoardNoNeighbours", {"ABAB", "CDCD"}, {}},
    HintCase{"WallBetweenThePair", {"A.B.A", "C.D.C", "E.F.E"}, {}},
    // Cells of map 0 neither hold symbols that count nor open a cell.
    HintCase{"OffMapCellsIgnored", {"A#A", "B#C"}, {}},
    // The first open cell with a partner wins over a pair whose second cell comes earlier;
    // the A at (1, 5) comes before (2, 3) but does not link to (0, 2).
    HintCase{"FirstOpenCellWithAPartner", {"B.A.C.C", "DEF.HAJ", "KLMAN.O"},
             {{0, 2}, {2, 3}}},
    HintCase{"SingleCell", {"A"}, {}},
    HintCase{"LonelySymbol", {"A."}, {}}),
    [](const testing::TestParamInfo<HintCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(HintSearch, NearLooksUpDownRightLeft) {
    MorvekManager model;
    test_boards::set_board(model, {".A.", "AAA", ".A."});
    bool enclosed = false;
    EXPECT_EQ(show(model.of_find_next_near(1, 1, enclosed)), "(1,1)(2,1)");
    EXPECT_TRUE(enclosed);  // stopped before seeing any neighbour
    EXPECT_EQ(show(model.of_find_next_near(0, 0, enclosed)), "[]");
    EXPECT_TRUE(enclosed);  // an empty cell is never looked around
    EXPECT_EQ(show(model.of_find_next_near(1, 0, enclosed)), "(1,0)(1,1)");
    EXPECT_FALSE(enclosed);  // (2, 0) and (0, 0) were seen before the match
}

TEST(HintSearch, NearEnclosedFlag) {
    MorvekManager model;
    test_boards::set_board(model, {"BA.", "CDE", "#F%"});
    struct Row {
        CellPoint cell;
        bool enclosed;
    };
    for (const Row& t :
         {Row{{0, 0}, true}, Row{{0, 1}, false}, Row{{1, 2}, false}, Row{{1, 1}, true},
          Row{{1, 0}, true}, Row{{2, 1}, true}, Row{{2, 0}, true}, Row{{0, 2}, true}}) {
        bool enclosed = !t.enclosed;
        EXPECT_TRUE(model.of_find_next_near(t.cell.row, t.cell.column, enclosed).empty());
        EXPECT_EQ(enclosed, t.enclosed) << show({t.cell});
        bool plain_enclosed = !t.enclosed;
        plain::find_next_near(model, t.cell.row, t.cell.column, plain_enclosed);
        EXPECT_EQ(plain_enclosed, t.enclosed) << show({t.cell});
    }
}

TEST(HintSearch, NearOffTheBoardIsEmptyAndEnclosed) {
    MorvekManager model;
    test_boards::set_board(model, {"A.", "A."});
    for (const CellPoint p :
         {CellPoint{-1, 0}, CellPoint{2, 0}, CellPoint{0, 2}, CellPoint{0, -1}}) {
        bool enclosed = false;
        EXPECT_TRUE(model.of_find_next_near(p.row, p.column, enclosed).empty());
        EXPECT_TRUE(enclosed);
    }
}

TEST(HintSearch, DamagedShapeGivesNoPair) {
    MorvekManager model;
    test_boards::set_board(model, {"AA"});
    model.column_count = 3;
    EXPECT_TRUE(model.of_find_next().empty());
    bool enclosed = false;
    EXPECT_TRUE(model.of_find_next_near(0, 0, enclosed).empty());
}

// Symbol ids outside 0 to 59 never come from the game, but still get the exact answer.
TEST(HintSearch, LargeSymbolIds) {
    MorvekManager model;
    test_boards::set_board(model, {"B.A.A.B"});
    model.screen_symbol[0][0] = model.screen_symbol[0][6] = 1000;
    model.screen_symbol[0][2] = model.screen_symbol[0][4] = 64;
    EXPECT_EQ(show(model.of_find_next()), "(0,2)(0,4)");
    EXPECT_EQ(show(plain::find_next(model)), "(0,2)(0,4)");
}

TEST(HintSearch, SymbolOffTheMapDoesNotMatch) {
    MorvekManager model;
    test_boards::set_board(model, {"A.", "A."});
    model.screen_map[1][0] = 0;
    EXPECT_TRUE(model.of_find_next().empty());
    EXPECT_TRUE(plain::find_next(model).empty());
    model.screen_map[1][0] = 1;
    EXPECT_EQ(show(model.of_find_next()), "(0,0)(1,0)");
}

}  // namespace
