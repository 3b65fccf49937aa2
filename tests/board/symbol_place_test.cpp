// Where a player sees a symbol: centred on its cell tile, like its selection frame.
#include <memory>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "board_fixture.h"

namespace {

using board_testing::BoardTest;

// Compares world positions of drawn centres with cell centres worked out from the grid. The centre
// is taken from the content box, so differing anchor points don't matter. The test lets the fall
// finish, then checks each symbol and its frame in a 2 by 2 board.
engine::Vec2 drawn_centre(const engine::Node* node) {
    const engine::Size size = node->content_size();
    return node->convert_to_world_space({size.width / 2, size.height / 2});
}

class SymbolPlace : public BoardTest {};

TEST_F(SymbolPlace, LandedSymbolsAreCentredOnTheirCells) {
    set_board({"AB", "BA"});
    build_layer();
    PanelGame panel(&owner);
    backend.run_for(3.0);  // every symbol has fallen and bounced
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const SpriteMorvek* symbol = panel.sprites[r][c];
            ASSERT_NE(symbol, nullptr);
            // Column gives x and row gives y: row 1, column 0 is centred at half a cell width and
            // one and a half cell heights.
            const engine::Vec2 cell = panel.batch_symbol->convert_to_world_space(
                {(c + 0.5f) * panel.cell_width, (r + 0.5f) * panel.cell_height});
            EXPECT_NEAR(drawn_centre(symbol).x, cell.x, 0.01f);
            EXPECT_NEAR(drawn_centre(symbol).y, cell.y, 0.01f);
            EXPECT_NEAR(drawn_centre(symbol->frame).x, cell.x, 0.01f);
            EXPECT_NEAR(drawn_centre(symbol->frame).y, cell.y, 0.01f);
        }
    }
}

}  // namespace
