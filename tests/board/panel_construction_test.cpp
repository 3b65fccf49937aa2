// Building the board panel: containers, the outline pieces around small shapes, the symbols
// and their fall into place, and boards no screen should give.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "board_fixture.h"
#include "board_inspect.h"
#include "engine/draw/texture.h"
#include "engine/effects/particle_batch_node.h"

namespace {

using board_testing::BoardTest;
using board_testing::frame_name_of;
using board_testing::map_pieces;
using Pieces = std::vector<std::string>;

// Builds real panels from small text boards and compares the resulting node tree with hand-worked
// values. Each test sets the model first, then the layout, then constructs PanelGame, which reads
// both. Strings list the top row first, while model and sprite tables count rows from the bottom.
// Map pieces are compared as text in cell units, so those expectations hold for whatever cell size
// the board produces. Time stands still unless a test advances the backend, so a fresh panel still
// has its symbols above their cells.
class PanelBuild : public BoardTest {
protected:
    // Leaves the clock alone, so the caller sees the state right after construction. The returned
    // reference is valid until the panel is reset or built again.
    PanelGame& build(const std::vector<std::string>& board) {
        set_board(board);
        build_layer();
        panel = std::make_unique<PanelGame>(&owner);
        return *panel;
    }

    std::unique_ptr<PanelGame> panel;
};

TEST_F(PanelBuild, ContainersSitUnderThePanelNodeInTheirOrder) {
    PanelGame& p = build({"AB", "BA"});
    ASSERT_EQ(p.node_symbol, layout->find_descendant("panel_symbol"));
    ASSERT_EQ(p.node_game, layout->find_descendant("panel_game"));
    const std::vector<engine::Node*>& kids = p.node_symbol->children();
    ASSERT_EQ(kids.size(), 5u);
    EXPECT_EQ(kids[0], p.batch_map);
    EXPECT_EQ(kids[1], p.batch_effect);
    EXPECT_EQ(kids[2], p.batch_symbol);
    EXPECT_EQ(kids[3], p.batch_effect_top);
    EXPECT_EQ(kids[4], p.batch_particle);
    // The container order and the z values rise together: outline lowest, then link effects,
    // symbols, top effects and particles.
    const int z[] = {1, 4, 6, 7, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kids[static_cast<size_t>(i)]->local_z_order(), z[i]);
    for (engine::Sprite* b : {p.batch_map, p.batch_effect, p.batch_symbol, p.batch_effect_top}) {
        EXPECT_EQ(frame_name_of(b), "batch_back_128.png");
        // With anchor and position at zero, a child's position in any of these containers is
        // directly a board coordinate measured from the bottom left.
        EXPECT_EQ(b->anchor_point(), (engine::Vec2{0, 0}));
        EXPECT_EQ(b->position(), (engine::Vec2{0, 0}));
    }
    EXPECT_EQ(p.batch_particle->capacity(), 500);
    EXPECT_NE(p.batch_particle->texture(), nullptr);
    // 452 units across two columns.
    EXPECT_FLOAT_EQ(p.cell_width, 226.0f);
    // Cells are square and the tighter direction decides: two rows in 590 units would allow 295,
    // but two columns in 452 allow only 226.
    EXPECT_FLOAT_EQ(p.cell_height, 226.0f);
    // The scale stretches a 128-unit frame over the cell, here to about 1.77 times its size.
    EXPECT_FLOAT_EQ(p.scale_symbol_x, 226.0f / 128);
    EXPECT_FLOAT_EQ(p.scale_map_y, 226.0f / 128);
    EXPECT_FLOAT_EQ(p.map_cell_height, 226.0f);
}

// One board with the outline it must produce. The expected list follows the order of the
// container's children, so a change in creation order fails the comparison even if the picture is
// the same.
struct ShapeCase {
    const char* name;
    std::vector<std::string> board;
    const char* only;  // compare only pieces of this prefix; "" for all
    Pieces expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }
};

class MapPieces : public PanelBuild, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(MapPieces, FramesAnchorsAndPlaces) {
    const ShapeCase& c = GetParam();
    PanelGame& p = build(c.board);
    // An empty prefix has the terminator as its first character, which selects the unfiltered
    // list.
    const Pieces got = *c.only ? map_pieces(p, c.only) : map_pieces(p);
    EXPECT_EQ(got, c.expected);
    // This loop covers every piece on the board, including those the prefix left out of the text
    // comparison.
    for (const engine::Node* piece : p.batch_map->children()) {
        EXPECT_EQ(piece->local_z_order(), 1);
        EXPECT_FLOAT_EQ(piece->scale_x(), p.scale_map_x);
        EXPECT_FLOAT_EQ(piece->scale_y(), p.scale_map_y);
    }
}

// Read an anchor as the corner of the piece that is pinned to the given point. For example,
// map_bar_outer_0 with a(1,0) at the cell's centre is pinned by its bottom right corner and so
// fills the upper left quarter. map_bar_line_3 with a(0,1) at (0.50,0.00) hangs below the bottom
// edge and runs right from the middle of the cell.
INSTANTIATE_TEST_SUITE_P(
    SmallShapes, MapPieces,
    ::testing::Values(
        ShapeCase{
            "OneCell",
            {"A"},
            "",
            {"map_cell_2.png a(0.5,0.5) at(0.50,0.50)", "map_bar_outer_0.png a(1,0) at(0.50,0.50)",
             "map_bar_outer_3.png a(1,1) at(0.50,0.50)", "map_bar_outer_2.png a(0,1) at(0.50,0.50)",
             "map_bar_outer_1.png a(0,0) at(0.50,0.50)"}},
        ShapeCase{
            "TwoSideBySide",
            {"AA"},
            "",
            {"map_cell_2.png a(0.5,0.5) at(0.50,0.50)", "map_bar_outer_0.png a(1,0) at(0.50,0.50)",
             "map_bar_outer_3.png a(1,1) at(0.50,0.50)", "map_bar_line_3.png a(0,1) at(0.50,0.00)",
             "map_bar_line_1.png a(0,0) at(0.50,1.00)", "map_cell_1.png a(0.5,0.5) at(1.50,0.50)",
             "map_bar_outer_2.png a(0,1) at(1.50,0.50)", "map_bar_outer_1.png a(0,0) at(1.50,0.50)",
             "map_bar_line_3.png a(1,1) at(1.50,0.00)", "map_bar_line_1.png a(1,0) at(1.50,1.00)"}},
        // Two stacked cells: the west and east edges run on toward each other.
        ShapeCase{
            "TwoStacked",
            {"A", "A"},
            "map_bar_line",
            {"map_bar_line_0.png a(1,0) at(0.00,0.50)", "map_bar_line_2.png a(0,0) at(1.00,0.50)",
             "map_bar_line_0.png a(1,1) at(0.00,1.50)", "map_bar_line_2.png a(0,1) at(1.00,1.50)"}},
        // The hole at the bottom right has cells to its west and north.
        ShapeCase{"HoleWestAndNorth",
                  {"AB", "A."},
                  "map_bar_inner",
                  {"map_bar_inner_0.png a(1,0) at(1.50,0.50)"}},
        ShapeCase{
            "HoleWithFourSides",
            {"ABC", "D.D", "CBA"},
            "map_bar_inner",
            {"map_bar_inner_0.png a(1,0) at(1.50,1.50)", "map_bar_inner_3.png a(1,1) at(1.50,1.50)",
             "map_bar_inner_2.png a(0,1) at(1.50,1.50)",
             "map_bar_inner_1.png a(0,0) at(1.50,1.50)"}},
        // A value of 2 is a cell for the outline, but gets no symbol.
        ShapeCase{
            "CellOfValueTwo",
            {"#"},
            "",
            {"map_cell_2.png a(0.5,0.5) at(0.50,0.50)", "map_bar_outer_0.png a(1,0) at(0.50,0.50)",
             "map_bar_outer_3.png a(1,1) at(0.50,0.50)", "map_bar_outer_2.png a(0,1) at(0.50,0.50)",
             "map_bar_outer_1.png a(0,0) at(0.50,0.50)"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

// The tile follows the parity of row plus column: even gives map_cell_2, odd gives map_cell_1. The
// hole is row 0, column 1, so nothing is listed at (1.50,0.50), and the alternation continues past
// it.
TEST_F(PanelBuild, HoleHasNoTileAndTilesAlternate) {
    PanelGame& p = build({"AB", "A."});
    const Pieces tiles = map_pieces(p, "map_cell");
    EXPECT_EQ(tiles, (Pieces{"map_cell_2.png a(0.5,0.5) at(0.50,0.50)",
                             "map_cell_1.png a(0.5,0.5) at(0.50,1.50)",
                             "map_cell_2.png a(0.5,0.5) at(1.50,1.50)"}));
}

TEST_F(PanelBuild, SymbolsShowTheirFramesAndFramesSitBelowThem) {
    // Letters count from A as 0, so F is 5 and K is 10. K stands in the first string but lands in
    // row 1, because row 0 is the bottom one.
    PanelGame& p = build({"K_#", "F.A"});
    // Bottom row: symbol 5 at (0, 0), no cell at (0, 1), symbol 0 at (0, 2).
    ASSERT_EQ(p.sprites.size(), 2u);
    ASSERT_EQ(p.sprites[0].size(), 3u);
    SpriteMorvek* five = p.sprites[0][0];
    SpriteMorvek* ten = p.sprites[1][0];
    ASSERT_NE(five, nullptr);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(five->frame_name, "f05.png");
    EXPECT_EQ(frame_name_of(five), "f05.png");
    EXPECT_EQ(five->symbol, 5);
    EXPECT_EQ(five->panel, &p);
    EXPECT_EQ(ten->frame_name, "f10.png");
    EXPECT_EQ(p.sprites[0][2]->frame_name, "f00.png");
    EXPECT_EQ(p.sprites[0][1], nullptr);  // no cell
    EXPECT_EQ(p.sprites[1][1], nullptr);  // empty cell
    EXPECT_EQ(p.sprites[1][2], nullptr);  // a cell of value 2
    // Three symbols, each with its frame, all in the symbol container.
    EXPECT_EQ(p.batch_symbol->child_count(), 6u);
    ASSERT_NE(five->frame, nullptr);
    EXPECT_EQ(five->frame->parent(), p.batch_symbol);
    EXPECT_EQ(frame_name_of(five->frame), "frame0.png");
    // Symbol and frame are siblings in one container, so their z order alone keeps the frame
    // behind the symbol.
    EXPECT_EQ(five->frame->local_z_order(), 0);
    EXPECT_EQ(five->local_z_order(), 1);
    // The frame is already at its cell's centre before any time has passed; only the symbol starts
    // higher and falls.
    EXPECT_EQ(five->frame->position(), (engine::Vec2{p.cell_width * 0.5f, p.cell_height * 0.5f}));
    EXPECT_FLOAT_EQ(five->scale_x(), p.scale_symbol_x);
    EXPECT_FLOAT_EQ(five->frame->scale_y(), p.scale_symbol_y);
    // Symbol and frame are both centred on their position, so a landed symbol covers its tile.
    EXPECT_EQ(five->anchor_point(), five->frame->anchor_point());
}

TEST_F(PanelBuild, SpareHeightMovesTheGamePanelDownAndTheBoardUp) {
    // 452 / 6 = 75.33 per cell; seven rows leave 590 - 527.33 units.
    std::vector<std::string> board(7, "AAAAAA");
    PanelGame& p = build(board);
    // Width limits the cell here, which leaves 62.67 units of height unused. The game panel moves
    // down by that amount and the symbol panel up by it, from 90 to 152.67.
    const float spare = 590.0f - 7 * (452.0f / 6);
    EXPECT_FLOAT_EQ(p.node_game->position().y, -spare);
    EXPECT_FLOAT_EQ(p.node_symbol->position().y, 90.0f + spare);
    EXPECT_FLOAT_EQ(p.node_symbol->position().x, 14.0f);
    // The board's bottom edge stays where the layout put it on screen.
    const engine::Vec2 bottom = p.batch_symbol->convert_to_world_space({0, 0});
    // The two shifts cancel out in world space: 152.67 - 62.67 is 90 again. The tolerance absorbs
    // the rounding of 452 / 6.
    EXPECT_NEAR(bottom.y, 90.0f, 1e-3);
}

TEST_F(PanelBuild, BoardFillingThePanelExactlyMovesNeither) {
    set_board(std::vector<std::string>(8, "AAAAAA"));
    build_layer();
    engine::Node* symbol = layout->find_descendant("panel_symbol");
    symbol->set_content_size({450, 600});  // 8 rows of 75
    g->visible_size.height = 810 * g->scale_ui;  // a screen with room for them
    panel = std::make_unique<PanelGame>(&owner);
    EXPECT_FLOAT_EQ(panel->cell_height, 75.0f);
    EXPECT_FLOAT_EQ(panel->node_game->position().y, 0.0f);
    EXPECT_FLOAT_EQ(panel->node_symbol->position().y, 90.0f);
}

TEST_F(PanelBuild, SymbolsFallInOrderAndBounce) {
    std::vector<std::string> board(5, "AAAAA");  // 5 x 5: (3, 4) exists
    PanelGame& p = build(board);
    SpriteMorvek* first = p.sprites[0][0];
    SpriteMorvek* late = p.sprites[3][4];
    const engine::Vec2 t0{0.5f * p.cell_width, 0.5f * p.cell_height};
    const engine::Vec2 t34{4.5f * p.cell_width, 3.5f * p.cell_height};
    EXPECT_FLOAT_EQ(first->position().y - t0.y, 1000.0f);
    // Later symbols start higher instead of waiting longer. At 1000 units a second, 350 extra
    // units mean landing 0.35 s after the first symbol.
    EXPECT_FLOAT_EQ(late->position().y - t34.y, 1350.0f);

    backend.run_for(1.0);  // the pause before the fall
    EXPECT_FLOAT_EQ(first->position().y - t0.y, 1000.0f);
    // Stops one frame short of the landing, so the next single step shows the exact moment of
    // arrival.
    backend.run_for(1.0 - 1.0 / 60);
    EXPECT_GT(first->position().y, t0.y + 1.0f);
    backend.step_frame();  // 2.0 s: (0, 0) lands
    EXPECT_NEAR(first->position().y, t0.y, 1e-3);
    EXPECT_NEAR(late->position().y - t34.y, 350.0f, 0.01);
    backend.step_frames(9);  // mid-bounce
    // A cell is 452 / 5 = 90.4 units, so 0.15 s after landing the symbol must be between about 4.5
    // and 27.1 units above its place.
    EXPECT_GT(first->position().y, t0.y + 0.05f * p.cell_width);
    EXPECT_LE(first->position().y, t0.y + 0.3f * p.cell_width + 1e-3);
    // Together with the nine frames before, this makes 21 frames, the 0.35 s the later symbol
    // still needed.
    backend.step_frames(12);  // 2.35 s: (3, 4) lands, (0, 0) is still again
    EXPECT_NEAR(late->position().y, t34.y, 1e-3);
    EXPECT_NEAR(first->position().y, t0.y, 1e-3);
    EXPECT_GT(p.sprites[4][4]->position().y, 4.5f * p.cell_height + 1.0f);
    backend.run_for(0.5);
    for (size_t r = 0; r < 5; ++r) {
        for (size_t c = 0; c < 5; ++c) {
            EXPECT_EQ(p.sprites[r][c]->position(),
                      (engine::Vec2{(c + 0.5f) * p.cell_width, (r + 0.5f) * p.cell_height}));
            // A finished symbol keeps no action running, so nothing goes on moving it once it
            // rests on its cell.
            EXPECT_EQ(p.sprites[r][c]->running_action_count(), 0u);
        }
    }
}

TEST_F(PanelBuild, MapAtlasIsDrawnWithoutSmoothing) {
    PanelGame& p = build({"A"});
    const auto* tile = engine::SpriteFrameCache::instance().find("map_cell_1.png");
    ASSERT_NE(tile, nullptr);
    // Smoothing is a property of the texture, so checking one tile covers every frame that shares
    // that texture.
    EXPECT_FALSE(tile->texture->antialias());
    // A lone cell has one tile and four outer corners.
    EXPECT_EQ(p.batch_map->child_count(), 5u);
}

// A symbol outside the atlas keeps its sprite (it draws nothing) so the pair can still be
// played off the board.
TEST_F(PanelBuild, SymbolWithoutFrameDrawsNothing) {
    // Set before the panel is built, because the missing frame is reported in the log during
    // construction.
    warnings_expected = true;
    set_board({"A", "_", "A"});
    // The model is changed between set_board and the panel's construction, since the panel picks
    // frames from the stored symbol. The board frames end at f59, so 75 has none. Both ends get
    // the same value and remain a pair.
    g->screen_symbol[0][0] = 75;
    g->screen_symbol[2][0] = 75;
    build_layer();
    panel = std::make_unique<PanelGame>(&owner);
    SpriteMorvek* s = panel->sprites[0][0];
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->has_texture());
    EXPECT_EQ(s->frame_name, "f75.png");
    EXPECT_TRUE(log.contains("f75.png"));
    backend.run_for(3.0);  // drawn and animated without trouble
    EXPECT_EQ(s->position().y, 0.5f * panel->cell_height);
}

// The first board has no rows at all, the second has three rows without columns. The sprite table
// still gets one entry per row, so its size is 0 and then 3.
TEST_F(PanelBuild, BoardsWithoutRowsOrColumnsBuildEmpty) {
    for (const std::vector<std::string>& board :
         {std::vector<std::string>{}, std::vector<std::string>{"", "", ""}}) {
        SCOPED_TRACE(board.size());
        PanelGame& p = build(board);
        EXPECT_EQ(p.batch_map->child_count(), 0u);
        EXPECT_EQ(p.batch_symbol->child_count(), 0u);
        EXPECT_EQ(p.sprites.size(), board.size());
        // A zero count used as a divisor can turn into infinity or NaN, which would then spread to
        // every position computed from the cell size.
        EXPECT_FALSE(std::isnan(p.cell_width));
        backend.run_for(0.5);
        // The panel goes before the layer whose nodes it points to, and the old layer leaves its
        // parent before the next round builds another.
        panel.reset();
        layer->remove_from_parent();
    }
}

// Counts that disagree with the stored matrices (a damaged model) are read only where both
// agree.
TEST_F(PanelBuild, CountsLargerThanTheMatricesStayInside) {
    set_board({"AB", "BA"});
    // The matrices stay 2 by 2 while the counts claim 5 by 4. The sprite table takes its row count
    // from the model's count, but only the four stored cells can yield a symbol; the other entries
    // are null.
    g->row_count = 5;
    g->column_count = 4;
    build_layer();
    panel = std::make_unique<PanelGame>(&owner);
    EXPECT_EQ(panel->sprites.size(), 5u);
    int symbols = 0;
    for (const auto& row : panel->sprites) {
        for (SpriteMorvek* s : row) symbols += s ? 1 : 0;
    }
    EXPECT_EQ(symbols, 4);
}

}  // namespace
