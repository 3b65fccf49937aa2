// The board view: a generated board of each mode on the game's board panel and status bar, as
// a player sees it on the headless backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/sprite_morvek.h"
#include "board_view.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "model/morvek_manager.h"
#include "scratch_dir.h"
#include "ui/pui.h"
#include "view_kind.h"
#include "viewer_scene.h"

namespace {

// Runs the generated board for modes 1 to 3 on three screen sizes and compares what is drawn with
// the shared model g. The fixture resets the model, starts a headless backend with the view size
// under test and makes the board scene the running one. The tests then advance time through the
// backend, look nodes up by name in whichever scene is running, and use boxes in world points both
// to check the layout and to aim taps. Any warning captured on the way fails the test at teardown.
// A last test, without the fixture, covers which view names are accepted.
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    float centre_x() const { return (left + right) / 2; }
    float centre_y() const { return (bottom + top) / 2; }
};

// Where a node draws, in world points (origin lower left).
Box world_box(const engine::Node* node) {
    // Two opposite corners are converted, and min and max keep left <= right and bottom <= top
    // even if a transform swaps them.
    const engine::Size s = node->content_size();
    const engine::Vec2 a = node->convert_to_world_space({0, 0});
    const engine::Vec2 b = node->convert_to_world_space({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box union_of(const std::vector<Box>& boxes) {
    // Needs at least one box, as front() of an empty vector is undefined. Starting from a real box
    // instead of a zero Box keeps the origin out of the union.
    Box u = boxes.front();
    for (const Box& b : boxes) {
        u = {std::min(u.left, b.left), std::min(u.bottom, b.bottom), std::max(u.right, b.right),
             std::max(u.top, b.top)};
    }
    return u;
}

struct Screen {
    float width;
    float height;
};

class BoardView : public ::testing::TestWithParam<std::tuple<int, Screen>> {
protected:
    void SetUp() override {
        g->reset();
        player_dir = scratch.path();
        engine::headless::HeadlessOptions options;
        const Screen screen = std::get<1>(GetParam());
        options.view_size = {screen.width, screen.height};
        options.resource_root = std::string(MORVEK_SOURCE_DIR) + "/resources";
        options.writable_directory = scratch.path();
        backend = std::make_unique<engine::headless::HeadlessBackend>(options);
        ASSERT_TRUE(engine::Director::instance().create_view("board view"));
        engine::Scene* scene = app::build_board_view_scene(std::get<0>(GetParam()));
        ASSERT_NE(scene, nullptr);
        engine::Director::instance().run_with_scene(scene);
        backend->step_frame();
    }

    void TearDown() override {
        for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        backend.reset();
        g->reset();
    }

    engine::Node* find(const char* name) {
        return PUI::of_find_by_name(engine::Director::instance().running_scene(), name);
    }

    // The symbol sprites on the board, and the cell tiles under them.
    std::vector<SpriteMorvek*> symbols() {
        std::vector<SpriteMorvek*> out;
        for (engine::Node* container : find("panel_symbol")->children()) {
            for (engine::Node* n : container->children()) {
                if (auto* s = dynamic_cast<SpriteMorvek*>(n)) out.push_back(s);
            }
        }
        return out;
    }
    std::vector<Box> tiles() {
        std::vector<Box> out;
        for (engine::Node* container : find("panel_symbol")->children()) {
            if (container->local_z_order() != 1) continue;  // the map pieces' container
            for (engine::Node* n : container->children()) {
                // Pieces in this container that are anchored elsewhere are not cells. The exact
                // float comparison works because 0.5 has an exact binary form.
                if (n->anchor_point() == engine::Vec2{0.5f, 0.5f}) out.push_back(world_box(n));
            }
        }
        return out;
    }
    int filled_cells() const {
        int n = 0;
        for (int64_t r = 0; r < g->row_count; ++r) {
            for (int64_t c = 0; c < g->column_count; ++c) {
                // Symbol 0 is a real symbol, so the test is >= 0; an empty cell holds -1. Map
                // values 1, 1, 2 with symbols 0, -1, -1 count as one filled cell.
                n += g->screen_map[r][c] == 1 && g->screen_symbol[r][c] >= 0 ? 1 : 0;
            }
        }
        return n;
    }

    engine::LogCapture log;
    const morvek_testing::ScratchDir scratch;
    std::filesystem::path player_dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
};

TEST_P(BoardView, SymbolsSitOnTheirTilesAndNothingIsCutOff) {
    backend->run_for(app::board_view_demo_time() + 1.0);
    const Screen screen = std::get<1>(GetParam());

    const std::vector<Box> cells = tiles();
    // One tile is expected for each grid position, filled or not, so the union of the tiles
    // further down spans the whole grid even where symbols have been cleared.
    ASSERT_EQ(static_cast<int64_t>(cells.size()), g->row_count * g->column_count);
    const std::vector<SpriteMorvek*> shown = symbols();
    EXPECT_EQ(static_cast<int>(shown.size()), filled_cells());
    for (SpriteMorvek* s : shown) {
        const Box b = world_box(s);
        // Matches against any tile by centre and width, within half a point. This proves alignment
        // to the grid, not that a sprite is over its own cell.
        const bool on_a_tile = std::any_of(cells.begin(), cells.end(), [&](const Box& t) {
            return std::abs(t.centre_x() - b.centre_x()) < 0.5f &&
                   std::abs(t.centre_y() - b.centre_y()) < 0.5f &&
                   std::abs((t.right - t.left) - (b.right - b.left)) < 0.5f;
        });
        EXPECT_TRUE(on_a_tile) << s->frame_name << " drawn at " << b.centre_x() << ", "
                               << b.centre_y();
    }

    // The board with its rim (the rim pieces paint 20 of their 128 units beyond the cells):
    // centred across the screen, inside it, under the status bar.
    const Box board = union_of(cells);
    // The cell width scaled by 20/128: cells 48 points wide give a rim of 48 * 20 / 128 = 7.5
    // points.
    const float rim = (board.right - board.left) / static_cast<float>(g->column_count) * 20 / 128;
    EXPECT_NEAR(board.left, screen.width - board.right, 1.0f);
    EXPECT_GE(board.left - rim, 0);
    EXPECT_LE(board.right + rim, screen.width);
    EXPECT_GE(board.bottom - rim, 0);
    EXPECT_LE(board.top + rim, world_box(find("progress_time")).bottom);
    for (const char* name :
         {"label_level", "label_score", "label_max", "button_pause", "progress_time"}) {
        const Box b = world_box(find(name));
        EXPECT_GE(b.left, 0) << name;
        EXPECT_LE(b.right, screen.width) << name;
        EXPECT_LE(b.top, screen.height) << name;
    }
}

// The view plays its own link and leaves a cell selected, then taps reach the board until
// the round is decided and a new board comes.
TEST_P(BoardView, PlaysItsOwnLinkThenTheBoardIsThePlayers) {
    backend->run_for(app::board_view_demo_time() + 0.1);
    EXPECT_EQ(g->score_current, 20);
    int selected = 0;
    for (SpriteMorvek* s : symbols()) {
        // A sprite may have no frame, so the pointer is tested before the search. The one selected
        // cell is still selected when the taps below begin.
        selected += s->frame && PUI::of_find_by_name(s->frame, "csb_frame_select") ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);

    // Kept only to compare addresses later; it is not dereferenced once the round is decided, when
    // its scene may be gone.
    engine::Node* first_layer = engine::Director::instance().running_scene()->children().front();
    const int64_t level = g->game_level;
    int links = 0;
    // The limit of 200 ends the loop even if taps stop changing the board. A hint of fewer than
    // two cells means there is no pair left to play.
    for (int guard = 0; guard < 200 && !g->is_passed(); ++guard) {
        const std::vector<CellPoint> pair = g->of_find_next();
        if (pair.size() < 2) break;
        const int before = filled_cells();
        // The board's columns share the width of "panel_symbol"; row 0 is at its bottom.
        const Box area = world_box(find("panel_symbol"));
        // Cells are taken as square, so the width also gives the row height. With 8 columns across
        // 480 points a cell is 60, and column 2 is tapped 2.5 * 60 = 150 points from the left
        // edge.
        const float cell = (area.right - area.left) / static_cast<float>(g->column_count);
        for (const CellPoint p : pair) {
            backend->tap({area.left + (static_cast<float>(p.column) + 0.5f) * cell,
                          area.bottom + (static_cast<float>(p.row) + 0.5f) * cell});
            // Stepping after each tap puts the two taps of a pair in separate frames.
            backend->step_frame();
        }
        // Only a pair that emptied cells counts as a link, so taps that merely change the
        // selection do not.
        links += filled_cells() < before ? 1 : 0;
    }
    EXPECT_GT(links, 0);
    // Must be read before time runs on, because the next board replaces the state it is computed
    // from.
    const bool cleared = g->is_passed();
    // Decided: cleared at once, stuck at the fifth idle tick and its notice (5.9 s).
    backend->run_for(cleared ? 3.0 : 13.0);
    engine::Node* layer = engine::Director::instance().running_scene()->children().front();
    EXPECT_NE(layer, first_layer) << "no new board after the round was decided";
    // Clearing level 1 leads to level 2; getting stuck starts again at level 1 with no score.
    EXPECT_EQ(g->game_level, cleared ? level + 1 : 1);
    if (!cleared) {
        EXPECT_EQ(g->score_current, 0);
    }
    EXPECT_EQ(static_cast<int>(symbols().size()), filled_cells());
    // The player's own directory got none of the view's saves.
    EXPECT_TRUE(std::filesystem::is_empty(player_dir));
}

INSTANTIATE_TEST_SUITE_P(ModesAndScreens, BoardView,
                         ::testing::Combine(::testing::Values(1, 2, 3),
                                            ::testing::Values(Screen{480, 800}, Screen{1080, 1920},
                                                              Screen{720, 1600})),
                         [](const auto& test) {
                             // Gives names such as mode1_480x800. The casts to int matter:
                             // to_string of a float adds a decimal point, which GoogleTest does
                             // not allow in a parameter name.
                             const Screen s = std::get<1>(test.param);
                             return "mode" + std::to_string(std::get<0>(test.param)) + "_" +
                                    std::to_string(static_cast<int>(s.width)) + "x" +
                                    std::to_string(static_cast<int>(s.height));
                         });

TEST(BoardViewName, OnlyModesOneToThree) {
    EXPECT_EQ(app::board_view_mode("board:1"), 1);
    EXPECT_EQ(app::board_view_mode("board:3"), 3);
    engine::headless::HeadlessBackend backend;
    ASSERT_TRUE(engine::Director::instance().create_view("board view"));
    // "board:12" shows that a valid first digit is not enough. Each name is still detected as a
    // board, so it gets the message listing the valid modes instead of being taken for another
    // kind of resource. The capture is made anew per name, so an earlier message cannot satisfy
    // the check.
    for (const char* name : {"board:0", "board:4", "board:", "board:12", "board:x", "board:-1"}) {
        engine::LogCapture log;
        EXPECT_EQ(app::board_view_mode(name), 0) << name;
        EXPECT_EQ(app::detect_view_kind(name), app::ViewKind::board) << name;
        EXPECT_EQ(app::build_viewer_scene(name, app::detect_view_kind(name)), nullptr) << name;
        EXPECT_TRUE(log.contains("board:1, board:2 and board:3")) << name;
    }
    // A name that is not a board's gives 0 as well, so 0 alone does not tell a bad mode from
    // another resource.
    EXPECT_EQ(app::board_view_mode("csb_ui1/layer_game.csb"), 0);
}

}  // namespace
