// A board always fits the screen it is played on: one saved on another screen keeps its cells
// and is drawn smaller where it would not fit, centred, and taps and the keyboard's cursor
// still reach its cells; the next board takes its rows from this screen.
#include <cstdio>

#include "flow_fixture.h"
#include "model/model_test_support.h"

namespace flow {
namespace {

struct Screen {
    const char* name;
    engine::Size size;
};

const Screen kScreens[] = {{"phone", {480, 800}}, {"tall", {1080, 1920}}, {"wide", {1280, 720}}};

class BoardFit : public FlowTest, public ::testing::WithParamInterface<Screen> {
public:
    BoardFit() { view_size = GetParam().size; }

    void forget_saved_game(const std::string& mode) {
        for (const char* slot : {"continue", "begin"}) {
            std::remove((backend->writable_directory() + "llk_save_continue_" + mode + "_" + slot)
                            .c_str());
        }
    }
};

int filled_cells() {
    int n = 0;
    for (std::size_t r = 0; r < g->screen_map.size(); ++r) {
        for (std::size_t c = 0; c < g->screen_map[r].size(); ++c) {
            n += g->screen_map[r][c] == 1 && g->screen_symbol[r][c] >= 0;
        }
    }
    return n;
}

TEST_P(BoardFit, BoardsSavedOnEveryScreenFitAndPlay) {
    const engine::Size view = GetParam().size;
    for (const char* mode : {"1", "3"}) {
        forget_saved_game(mode);
        MorvekManager here;
        set_screen(here, view.width, view.height);
        here.of_init_model(mode);
        const int64_t rows_here = here.row_count;
        for (const Screen& saved_on : kScreens) {
            SCOPED_TRACE(std::string("mode ") + mode + " saved on " + saved_on.name);
            forget_saved_game(mode);
            MorvekManager saved;
            set_screen(saved, saved_on.size.width, saved_on.size.height);
            saved.of_init_model(mode);

            LayerGame* layer = open_game(mode);
            ASSERT_EQ(g->row_count, saved.row_count) << "a resumed board keeps its cells";
            const PanelGame& panel = *layer->board_panel;
            const float s = g->scale_ui;
            const auto columns = static_cast<float>(g->column_count);
            const auto rows = static_cast<float>(g->row_count);
            // The board's corners, between the bands and inside the panel, centred across it.
            const engine::Vec2 low = panel.batch_symbol->convert_to_world_space({0, 0});
            const engine::Vec2 high = panel.batch_symbol->convert_to_world_space(
                {columns * panel.cell_width, rows * panel.cell_height});
            const float slack = 0.01f * s;
            EXPECT_GE(low.x, 14 * s - slack);
            EXPECT_LE(high.x, 466 * s + slack);
            EXPECT_GE(low.y, 90 * s - slack);
            EXPECT_LE(high.y, view.height - 120 * s + slack);
            EXPECT_NEAR(low.x - 14 * s, 466 * s - high.x, 0.5f);
            // Width or height is used up: the board is no smaller than it has to be.
            const bool full_width = high.x - low.x > 452 * s - 0.5f;
            const bool full_height = high.y - low.y > view.height - 210 * s - 0.5f;
            EXPECT_TRUE(full_width || full_height);

            // Taps at the cells' centres link a pair.
            ASSERT_TRUE(start_round());
            const int before = filled_cells();
            ASSERT_TRUE(link_pair());
            step_frame();
            EXPECT_EQ(filled_cells(), before - 2);

            // So do the keys, the cursor's ring drawn on the board's cells at their size (a
            // board of one pair, saved on a wide screen, is cleared already).
            if (filled_cells() > 0) {
                ASSERT_TRUE(key_link_pair());
                step_frame();
                EXPECT_EQ(filled_cells(), before - 4);
                const engine::Node* ring = panel.batch_effect->children().front();
                const engine::Rect box = ring->bounding_box();
                const engine::Vec2 ring_centre = panel.batch_effect->convert_to_world_space(
                    {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
                const engine::Vec2 cell = cell_centre(panel, layer->board_panel->cursor().cell());
                EXPECT_NEAR(ring_centre.x, cell.x, 0.01f);
                EXPECT_NEAR(ring_centre.y, cell.y, 0.01f);
                EXPECT_NEAR(box.size.width, panel.cell_width * 144 / 128, 0.01f);
            }

            // The next level is dealt for this screen.
            g->of_next();
            EXPECT_EQ(g->row_count, rows_here);
            director().pop_scene();
            step_frame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardFit, ::testing::ValuesIn(kScreens),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace
}  // namespace flow
