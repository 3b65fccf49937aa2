// The status bar on the game layout: labels, time bar and pause button.
#include "board/panel_up.h"

#include <memory>

#include "board_fixture.h"
#include "engine/widgets/button.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/text_bmfont.h"
#include "ui/pui.h"

namespace board_testing {
namespace {

// Drives the status panel through its public calls and through real taps on a laid-out scene. Each
// test sets the model g first, because the panel reads it when constructed, then has build_layer
// make the nodes and make_panel attach a panel to the fixture's owner. Checks read the widgets
// back, or owner.calls, which records by name what the panel asks of its owner.
class PanelUpTest : public BoardTest {
protected:
    // The caller owns the panel; owner only gets its raw pointer.
    std::unique_ptr<PanelUp> make_panel() {
        auto panel = std::make_unique<PanelUp>(&owner);
        owner.status_panel = panel.get();
        return panel;
    }

    // Takes the tap point from the button's own centre in world space, so it hits whatever the
    // screen scale. It returns void because ASSERT_NE needs that.
    void tap_pause() {
        engine::Node* button = PUI::of_find_by_name(layer, "button_pause");
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->content_size();
        backend.tap(button->convert_to_world_space({size.width / 2, size.height / 2}));
        backend.step_frame();
    }
};

TEST_F(PanelUpTest, LabelsShowTheModelAndTheScoreLagsUntilRefresh) {
    g->game_level = 12;
    g->score_current = 340;
    g->score_max = 9000;
    build_layer();
    auto panel = make_panel();
    ASSERT_NE(panel->label_level, nullptr);
    ASSERT_NE(panel->label_score, nullptr);
    ASSERT_NE(panel->label_max, nullptr);
    EXPECT_EQ(panel->label_level, PUI::of_find_by_name(layer, "label_level"));
    EXPECT_EQ(panel->label_level->string(), "12");
    EXPECT_EQ(panel->label_score->string(), "340");
    EXPECT_EQ(panel->label_max->string(), "9000");

    // Points land in the model first; the label follows when the flying number arrives.
    g->score_current = 360;
    // The level changes too, but of_refresh rewrites only score and maximum, which the last check
    // proves.
    g->game_level = 13;
    EXPECT_EQ(panel->label_score->string(), "340");
    panel->of_refresh();
    EXPECT_EQ(panel->label_score->string(), "360");
    g->score_current = 380;
    // Too large for 32 bits, so the whole path from model to text must be wider.
    g->score_max = 380000000000;
    panel->of_refresh();
    EXPECT_EQ(panel->label_score->string(), "380");
    EXPECT_EQ(panel->label_max->string(), "380000000000");
    EXPECT_EQ(panel->label_level->string(), "12");  // a new scene shows a new level
}

// The percentage is left * 100 / total and isn't clamped: 150 of 120 gives 125. The 1 of 3 case
// fails if the division is done in integers.
TEST_F(PanelUpTest, TimeBarShowsTheShareOfTimeLeft) {
    build_layer();
    struct Case {
        int64_t total, left;
        float percent;
    } cases[] = {
        {120, 30, 25}, {120, 0, 0}, {120, 120, 100}, {120, 150, 125}, {3, 1, 100.0f / 3}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        g->time_total = c.total;
        g->time_left = c.left;
        auto panel = make_panel();
        ASSERT_NE(panel->progress_time, nullptr);
        EXPECT_FLOAT_EQ(panel->progress_time->percent(), c.percent) << c.total << " " << c.left;
        // Spoils the constructor's value so the next check tests of_refresh_progress itself.
        panel->progress_time->set_percent(-1);
        panel->of_refresh_progress();
        EXPECT_FLOAT_EQ(panel->progress_time->percent(), c.percent);
    }

    // Untimed levels keep the layout's bar.
    layer->remove_from_parent();
    // The last case left the old bar at 0, so only a fresh layout can show 100.
    build_layer();
    g->time_total = 0;
    g->time_left = 50;
    auto untimed = make_panel();
    EXPECT_FLOAT_EQ(untimed->progress_time->percent(), 100);  // as the layout has it
    untimed->progress_time->set_percent(40);
    untimed->of_refresh_progress();
    EXPECT_FLOAT_EQ(untimed->progress_time->percent(), 40);
}

TEST_F(PanelUpTest, PauseButtonAsksTheOwnerOnAnyScreen) {
    for (engine::Size screen : {engine::Size{480, 800}, engine::Size{1080, 1920}}) {
        set_screen(screen.width, screen.height);
        build_layer();
        // Without this the second pass would also hold the first pass's call.
        owner.calls.clear();
        auto panel = make_panel();
        tap_pause();
        EXPECT_EQ(owner.calls, std::vector<std::string>{"do_pause"}) << screen.width;
        layer->remove_from_parent();
        backend.step_frame();
    }
}

TEST_F(PanelUpTest, PauseButtonOutlivingThePanelDoesNothing) {
    build_layer();
    // The button stays in the layer after its panel is destroyed, so its handler must not reach
    // the dead panel.
    make_panel().reset();
    tap_pause();
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(PanelUpTest, LayoutWithoutTheBarNodesIsSkipped) {
    layer = engine::Layer::create();
    scene->add_child(layer);
    owner.layer = layer;
    // A nonzero total keeps of_refresh_progress from stopping at the untimed case before it meets
    // the null bar.
    g->time_total = 10;
    auto panel = make_panel();
    EXPECT_EQ(panel->label_level, nullptr);
    EXPECT_EQ(panel->progress_time, nullptr);
    panel->of_refresh();
    panel->of_refresh_progress();
    panel->onPause();
    EXPECT_EQ(owner.calls, std::vector<std::string>{"do_pause"});
}

}  // namespace
}  // namespace board_testing
