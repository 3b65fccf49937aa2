/*
 * Checks path finding from the model down to single search nodes. Drawn boards go through both
 * of_find_path and plain::find_path, which must give the same cells in the same order, not merely
 * paths of equal length. Further tests damage the model's shape by hand, or build AStarNode and
 * AStar objects directly to fix costs, neighbour order and tie-breaking, since these decide which
 * of several equally short paths is returned. Paths run from the goal back to the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/astar.h"
#include "model/morvek_manager.h"
#include "plain_search.h"
#include "test_boards.h"

namespace {

using Path = std::vector<CellPoint>;

// The expected path begins at b and ends at a, with both ends included; an empty list means that
// no path may be found. Swapping a and b can change the route as well as its direction, as the two
// RowFirst cases show.
struct PathCase {
    const char* name;
    std::vector<std::string> board;  // row 0 first
    CellPoint a;
    CellPoint b;
    Path expected;
};

// Comparing text makes a failed check print readable coordinates, and "[]" keeps an empty path
// visible in that message.
std::string show(const Path& path) {
    std::string out;
    for (const CellPoint& p : path) {
        out += "(" + std::to_string(p.row) + "," + std::to_string(p.column) + ")";
    }
    return out.empty() ? "[]" : out;
}

// GoogleTest finds this function through the namespace of PathCase, so the two must stay together.
// Without it, a failure would print the raw bytes of the case.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTest, FastAndPlainGiveTheExpectedPath) {
    const PathCase& t = GetParam();
    MorvekManager model;
    test_boards::set_board(model, t.board);
    // Both searches are held to the same literal answer, so an error shared by the two still shows
    // up.
    EXPECT_EQ(show(model.of_find_path(t.a, t.b)), show(t.expected));
    EXPECT_EQ(show(plain::find_path(model, t.a, t.b)), show(t.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PathTest, testing::Values(
    PathCase{"Neighbours", {"AA"}, {0, 0}, {0, 1}, {{0, 1}, {0, 0}}},
    PathCase{"NeighboursOnAFullBoard", {"BAB", "CAC"}, {1, 1}, {0, 1}, {{0, 1}, {1, 1}}},
    PathCase{"StraightRow", {"A...A"}, {0, 0}, {0, 4}, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
    PathCase{"DetourWithManyTurns",
             {"A#...",
              ".#.#.",
              "...#A"},
             {0, 0}, {2, 4},
             {{2, 4}, {1, 4}, {0, 4}, {0, 3}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0},
              {0, 0}}},
    PathCase{"NoWayAroundTheOutside", {"ABA", "CDC"}, {0, 0}, {0, 2}, {}},
    PathCase{"MapZeroBlocksLikeASymbol", {".#.", "A#A", ".#."}, {1, 0}, {1, 2}, {}},
    PathCase{"MapTwoBlocksToo", {".%.", "A%A", ".%."}, {1, 0}, {1, 2}, {}},
    PathCase{"EndpointOffTheMap", {"A.#"}, {0, 0}, {0, 2}, {}},
    PathCase{"EndpointsCountAsFree", {"AB.", "..C"}, {0, 1}, {1, 2}, {{1, 2}, {0, 2}, {0, 1}}},
    PathCase{"OtherSymbolsStayBlocked", {"AB.C", "DEFG"}, {0, 0}, {0, 3}, {}},
    PathCase{"SameCell", {"A.A"}, {0, 0}, {0, 0}, {}},
    PathCase{"RowOffTheBoard", {"A.A"}, {-1, 0}, {0, 2}, {}},
    PathCase{"ColumnOffTheBoard", {"A.A"}, {0, 0}, {0, 3}, {}},
    PathCase{"SymbolsAreNotCompared", {"A.B"}, {0, 0}, {0, 2}, {{0, 2}, {0, 1}, {0, 0}}},
    PathCase{"EmptyCellsLinkToo", {"..", ".."}, {0, 0}, {1, 1}, {{1, 1}, {0, 1}, {0, 0}}},
    PathCase{"OneEndEnclosed", {"AB.", "BC.", "..A"}, {0, 0}, {2, 2}, {}},
    PathCase{"RowFirstOnAnOpenBoard", {"...", "...", "..."}, {0, 0}, {2, 2},
             {{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}},
    PathCase{"RowFirstSwapped", {"...", "...", "..."}, {2, 2}, {0, 0},
             {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
    // On the way the search lowers the cost of an open node; it keeps its first place among
    // equal costs, which decides the turn at (4, 2).
    PathCase{"ImprovedNodeKeepsItsPlace",
             {".A.H.", "....H", ".....", "...AD", "...S.", ".F.E.", "DF...", ".J..."},
             {3, 4}, {6, 0},
             {{6, 0}, {5, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 2}, {2, 2}, {2, 3}, {2, 4}, {3, 4}}},
    PathCase{"DetourThroughRowTwo", {".....", ".AAA.", "....."}, {1, 0}, {1, 4},
             {{1, 4}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}}),
    [](const testing::TestParamInfo<PathCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(PathSearch, DamagedShapeGivesNoPath) {
    MorvekManager model;
    test_boards::set_board(model, {"A.A", "..."});
    model.row_count = 3;  // more rows than the matrices hold
    EXPECT_TRUE(model.of_find_path({0, 0}, {0, 2}).empty());
    model.row_count = 2;
    // The last row is now one cell short. The path asked for lies wholly in row 0, yet the search
    // must refuse the board as a whole.
    model.screen_symbol[1].pop_back();
    EXPECT_TRUE(model.of_find_path({0, 0}, {0, 2}).empty());
    // With the shape repaired, the same request succeeds with three cells, so the empty results
    // above came from the shape alone.
    model.screen_symbol[1].push_back(-1);
    EXPECT_EQ(model.of_find_path({0, 0}, {0, 2}).size(), 3u);
}

TEST(PathSearch, ZeroSizedBoardGivesNoPath) {
    MorvekManager model;
    // No board has been set, so the matrices are empty and even cell (0, 0) must not be read.
    EXPECT_TRUE(model.of_find_path({0, 0}, {0, 0}).empty());
    EXPECT_TRUE(model.of_find_path({0, 0}, {0, 1}).empty());
}

TEST(AStarNode, ConstructionAndReset) {
    // The third argument is the grid value: 0 means free, and a nonzero value such as 5 means
    // blocked.
    AStarNode node(2, 3, 5);
    EXPECT_EQ(node.row, 2);
    EXPECT_EQ(node.col, 3);
    EXPECT_TRUE(node.blocked);
    EXPECT_EQ(node.f_cost, AStarNode::kUnset);
    EXPECT_EQ(node.g_cost, AStarNode::kUnset);
    EXPECT_EQ(node.h_cost, AStarNode::kUnset);
    EXPECT_EQ(node.state, AStarNode::kNew);
    EXPECT_EQ(node.parent, nullptr);
    node.of_set_value(0);
    EXPECT_FALSE(node.blocked);
    node.state = AStarNode::kClosed;
    node.g_cost = 1.0f;
    // Any non-null pointer will do here; it only has to be cleared by of_reset.
    node.parent = &node;
    node.of_reset();
    EXPECT_EQ(node.parent, nullptr);
    EXPECT_EQ(node.g_cost, AStarNode::kUnset);
    EXPECT_EQ(node.state, AStarNode::kNew);
}

TEST(AStarNode, ParentSetsCosts) {
    AStarNode p(0, 0, 0);
    AStarNode q(0, 1, 0);
    // With p left at its default position, the offsets 30 and 40 make a distance of 50. Added to
    // p's own cost of 10 this gives g = 60, and with h = 7 the total f is 67.
    q.pos_x = 30.0f;
    q.pos_y = 40.0f;
    p.g_cost = 10.0f;
    q.h_cost = 7.0f;
    EXPECT_FLOAT_EQ(q.of_cal_g_by_parent(&p), 60.0f);
    EXPECT_EQ(q.g_cost, AStarNode::kUnset);  // asking changes nothing
    q.of_set_parent(&p);
    EXPECT_EQ(q.parent, &p);
    EXPECT_FLOAT_EQ(q.g_cost, 60.0f);
    EXPECT_FLOAT_EQ(q.f_cost, 67.0f);
    // Taking the parent away must also unset the cost that was derived from it.
    q.of_set_parent(nullptr);
    EXPECT_EQ(q.g_cost, AStarNode::kUnset);
    EXPECT_EQ(q.of_cal_g_by_parent(nullptr), AStarNode::kUnset);
}

// In an AStar grid 0 means free, the reverse of screen_map, where playable cells hold 1.
IntMatrix open_grid(int32_t rows, int32_t columns) {
    return IntMatrix(static_cast<size_t>(rows), std::vector<int32_t>(columns, 0));
}

// Keeps the stored order of the neighbours, which is what the callers check. The cell must lie on
// the grid, because get returns null outside it and the result is used directly.
std::vector<std::pair<int64_t, int64_t>> around(AStar& search, int64_t r, int64_t c) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const AStarNode* n : search.get(r, c)->around) out.emplace_back(n->row, n->col);
    return out;
}

TEST(AStar, GridAccess) {
    AStar search(2, 3, {{0, 1, 0}, {0}}, 0);  // missing cells are blocked
    EXPECT_TRUE(search.is_valid(1, 2));
    EXPECT_FALSE(search.is_valid(2, 0));
    EXPECT_FALSE(search.is_valid(0, -1));
    EXPECT_EQ(search.get(2, 0), nullptr);
    EXPECT_TRUE(search.get(0, 1)->blocked);
    EXPECT_TRUE(search.get(1, 2)->blocked);
    search.free(0, 1);
    search.block(0, 0);
    // Blocking or freeing a cell outside the grid must do nothing, rather than write out of
    // bounds.
    search.block(9, 9);
    search.free(-1, 0);
    EXPECT_FALSE(search.get(0, 1)->blocked);
    EXPECT_TRUE(search.get(0, 0)->blocked);
    EXPECT_EQ(search.get(1, 2)->row, 1);
    EXPECT_EQ(search.get(1, 2)->col, 2);
}

TEST(AStar, NeighbourOrderPerKind) {
    using V = std::vector<std::pair<int64_t, int64_t>>;
    // Kind 0 has four neighbours: column + 1, column - 1, row + 1, row - 1. At a corner, those off
    // the grid are left out and the rest keep their order.
    AStar k0(3, 3, open_grid(3, 3), 0);
    EXPECT_EQ(around(k0, 1, 1), (V{{1, 2}, {1, 0}, {2, 1}, {0, 1}}));
    EXPECT_EQ(around(k0, 0, 0), (V{{0, 1}, {1, 0}}));
    AStar k1(3, 3, open_grid(3, 3), 1);
    EXPECT_EQ(around(k1, 1, 1),
              (V{{1, 2}, {1, 0}, {2, 1}, {0, 1}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}));
    // Kinds 2 and 3 have six neighbours, and the side of the two extra ones depends on the row. In
    // kind 2 the even rows are shifted right, so (1, 1) touches columns 0 and 1 in the rows beside
    // it, while (2, 1) touches columns 1 and 2. Kind 3 shifts the odd rows and mirrors this.
    AStar k2(3, 3, open_grid(3, 3), 2);
    EXPECT_EQ(around(k2, 1, 1), (V{{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 0}, {0, 0}}));
    EXPECT_EQ(around(k2, 2, 1), (V{{2, 2}, {2, 0}, {1, 1}, {1, 2}}));
    AStar k3(3, 3, open_grid(3, 3), 3);
    EXPECT_EQ(around(k3, 1, 1), (V{{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 2}, {0, 2}}));
    EXPECT_EQ(around(k3, 2, 1), (V{{2, 2}, {2, 0}, {1, 1}, {1, 0}}));
}

TEST(AStar, PositionsAndEstimatesPerKind) {
    AStar k0(3, 3, open_grid(3, 3), 0);
    AStarNode* n = k0.get(1, 2);
    // In kind 0, x follows the row and y the column, with cells 100 wide and positions at their
    // centres: 1 * 100 + 50 and 2 * 100 + 50. The estimate from (0, 0) adds both differences, 100
    // + 200 = 300.
    EXPECT_FLOAT_EQ(n->pos_x, 150.0f);
    EXPECT_FLOAT_EQ(n->pos_y, 250.0f);
    k0.of_cal_h(k0.get(0, 0), n);
    EXPECT_FLOAT_EQ(k0.get(0, 0)->h_cost, 300.0f);

    AStar k1(3, 3, open_grid(3, 3), 1);
    k1.of_cal_h(k1.get(0, 0), k1.get(1, 2));
    // One diagonal step covers the row and one of the two columns, and a straight step covers the
    // rest.
    EXPECT_FLOAT_EQ(k1.get(0, 0)->h_cost, 100.0f + std::sqrt(2.0f) * 100.0f);

    AStar k2(2, 2, open_grid(2, 2), 2);
    EXPECT_FLOAT_EQ(k2.get(0, 0)->pos_x, 100.0f);  // even rows shifted
    EXPECT_FLOAT_EQ(k2.get(1, 0)->pos_x, 50.0f);
    EXPECT_FLOAT_EQ(k2.get(1, 0)->pos_y, 50.0f + 86.6f);
    k2.of_cal_h(k2.get(0, 0), k2.get(1, 0));
    // Kind 2 estimates by straight-line distance. A half-cell shift of 50 and a row spacing of
    // 86.6 put touching cells of adjacent rows about 100 apart, the same as cells within a row.
    EXPECT_FLOAT_EQ(k2.get(0, 0)->h_cost, std::sqrt(50.0f * 50.0f + 86.6f * 86.6f));

    AStar k3(2, 2, open_grid(2, 2), 3);
    EXPECT_FLOAT_EQ(k3.get(0, 0)->pos_x, 50.0f);  // odd rows shifted
    EXPECT_FLOAT_EQ(k3.get(1, 0)->pos_x, 100.0f);

    // An unknown kind has no estimate, so of_cal_h must leave the 5 in place.
    AStar other(1, 1, open_grid(1, 1), 7);
    AStarNode* only = other.get(0, 0);
    only->h_cost = 5.0f;
    other.of_cal_h(only, only);
    EXPECT_EQ(only->h_cost, 5.0f);
}

TEST(AStar, MinFTakesTheFirstOfEquals) {
    AStarNode a(0, 0, 0), b(0, 1, 0), c(0, 2, 0);
    a.f_cost = 3.0f;
    b.f_cost = 2.0f;
    c.f_cost = 2.0f;
    std::vector<AStarNode*> open{&a, &b, &c};
    // Both b and c cost 2, and the earlier one wins. It is taken out of the list and marked closed
    // in the same call.
    EXPECT_EQ(AStar::of_get_min_f(open), &b);
    EXPECT_EQ(b.state, AStarNode::kClosed);
    EXPECT_EQ(open, (std::vector<AStarNode*>{&a, &c}));
    std::vector<AStarNode*> none;
    EXPECT_EQ(AStar::of_get_min_f(none), nullptr);
}

TEST(AStar, FindOnEachKind) {
    AStar k0(3, 3, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0);
    // Sizes count both ends. The blocked centre forces a way around it, for example (1,0), (0,0),
    // (0,1), (0,2), (1,2).
    EXPECT_EQ(k0.of_find(1, 0, 1, 2).size(), 5u);
    // AStar answers a search from a cell to itself with that single node, whereas the model's
    // SameCell case expects an empty path.
    EXPECT_EQ(k0.of_find(0, 0, 0, 0).size(), 1u);
    EXPECT_TRUE(k0.of_find(0, 0, 1, 1).empty());  // blocked goal
    EXPECT_TRUE(k0.of_find(0, 0, 3, 0).empty());
    AStar k1(3, 3, open_grid(3, 3), 1);
    EXPECT_EQ(k1.of_find(0, 0, 2, 2).size(), 3u);  // two diagonal steps
    k1.block(1, 1);
    // The search runs again on the same object, so costs and parents from the first run must not
    // leak in. One way left is (0,0), (0,1), (1,2), (2,2).
    EXPECT_EQ(k1.of_find(0, 0, 2, 2).size(), 4u);
    AStar k2(3, 3, open_grid(3, 3), 2);
    EXPECT_EQ(k2.of_find(0, 0, 2, 1).size(), 3u);
    AStar k3(3, 3, open_grid(3, 3), 3);
    EXPECT_EQ(k3.of_find(0, 1, 2, 0).size(), 3u);
}

TEST(AStar, SearchAgainAfterBlocking) {
    AStar search(1, 3, open_grid(1, 3), 0);
    EXPECT_EQ(search.of_find(0, 0, 0, 2).size(), 3u);
    search.block(0, 1);
    EXPECT_TRUE(search.of_find(0, 0, 0, 2).empty());
    search.free(0, 1);
    // The goal comes first in the result, so a search towards column 0 has that column at the
    // front.
    EXPECT_EQ(search.of_find(0, 2, 0, 0).front()->col, 0);
}

}  // namespace
