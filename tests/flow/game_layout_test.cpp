// The game scene's dialogs as a player sees them on phone, tall and wide screens: centred,
// whole on a portrait screen with every text on its panel, and the dimmed backdrop reaching
// every edge of the screen; and the status bar's figures readable under the new-record label.
#include <algorithm>

#include "flow_fixture.h"

namespace flow {
namespace {

struct ScreenCase {
    const char* name;
    engine::Size size;
    // A portrait screen shows every dialog whole; a wide one only has to be covered.
    bool portrait;
};

engine::Rect world_rect(const engine::Node* node) {
    const engine::Size s = node->content_size();
    float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}}) {
        const engine::Vec2 p = node->convert_to_world_space(corner);
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    return {{min_x, min_y}, {max_x - min_x, max_y - min_y}};
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min_x() < b.max_x() && b.min_x() < a.max_x() && a.min_y() < b.max_y() &&
           b.min_y() < a.max_y();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1.0f) {
    return inner.min_x() >= outer.min_x() - slack && inner.max_x() <= outer.max_x() + slack &&
           inner.min_y() >= outer.min_y() - slack && inner.max_y() <= outer.max_y() + slack;
}

void visible_texts(engine::Node* node, std::vector<engine::TextBMFont*>& out) {
    if (!node->is_visible()) return;
    if (auto* text = dynamic_cast<engine::TextBMFont*>(node)) out.push_back(text);
    for (engine::Node* child : node->children()) visible_texts(child, out);
}

class GameLayout : public FlowTest, public ::testing::WithParamInterface<ScreenCase> {
public:
    GameLayout() { view_size = GetParam().size; }

    // The open dialog whose root has this name, once its opening animation has played.
    void expect_dialog(const std::string& root) {
        SCOPED_TRACE(root);
        engine::Node* dialog = find(root);
        ASSERT_NE(dialog, nullptr);
        const engine::Size view = director().visible_size();
        const engine::Rect screen{{0, 0}, view};
        engine::Node* panel = PUI::of_find_by_name(dialog, "panel_dialog");
        ASSERT_NE(panel, nullptr);
        const engine::Rect box = world_rect(panel);
        EXPECT_NEAR(box.origin.x + box.size.width / 2, view.width / 2, 1.0f);
        EXPECT_NEAR(box.origin.y + box.size.height / 2, view.height / 2, 1.0f);
        engine::Node* backdrop = PUI::of_find_by_name(dialog, "sprite_dialog_back");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE(inside(screen, world_rect(backdrop), 0.0f)) << "backdrop short of an edge";
        EXPECT_EQ(backdrop->opacity(), 255);
        if (!GetParam().portrait) return;
        EXPECT_TRUE(inside(box, screen)) << "panel off the screen";
        // Every text sits on the panel or on its title ribbon.
        std::vector<engine::TextBMFont*> texts;
        visible_texts(dialog, texts);
        for (engine::TextBMFont* text : texts) {
            const engine::Rect r = world_rect(text);
            bool on_backing = false;
            for (const char* backing : {"sp_panel", "sp_ribbon"}) {
                if (engine::Node* b = PUI::of_find_by_name(dialog, backing)) {
                    on_backing = on_backing || inside(r, world_rect(b));
                }
            }
            EXPECT_TRUE(on_backing) << text->name() << " \"" << text->string() << "\" cut off";
        }
    }
};

TEST_P(GameLayout, RoundStartOfferWithTheGift) {
    host.set_answer("of_gift_ad_can_play", 1);
    choose_mode("2");
    g->of_start(1);
    push_game();
    step(1.1);
    ASSERT_TRUE(is_visible("node_gift"));
    expect_dialog("node_ad_gift");
}

TEST_P(GameLayout, PauseDialog) {
    open_game("1");
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(tap_button("button_pause"));
    step(0.6);
    expect_dialog("dialog_pause");
}

TEST_P(GameLayout, ContinueOfferAndFailureDialog) {
    host.set_answer("of_vedio_can_play", 1);
    open_game("1");
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(run_out_of_time());
    step(0.6);
    expect_dialog("node_dialog_goon");
    ASSERT_TRUE(tap_button("button_close"));
    step(0.7);
    expect_dialog("dialog_fail");
}

// The label stays at the top for the rest of the level (and the levels after it).
TEST_P(GameLayout, NewRecordLabelLeavesTheStatusBarReadable) {
    LayerGame* layer = open_game("1");
    ASSERT_TRUE(start_round());
    layer->of_play_new_record();
    step(1.1);
    ASSERT_NE(layer->new_record_label, nullptr);
    const engine::Rect label = world_rect(layer->new_record_label);
    // A figure stands on its plate; the plate is what must stay clear.
    for (const char* name : {"label_level_caption", "label_level", "label_score_caption",
                             "sp_score_plate", "label_max_caption", "sp_max_plate",
                             "button_pause", "sp_time_back"}) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FALSE(overlaps(label, world_rect(node))) << name << " under the label";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameLayout,
                         ::testing::Values(ScreenCase{"phone", {480, 800}, true},
                                           ScreenCase{"tall", {1080, 1920}, true},
                                           ScreenCase{"wide", {1280, 720}, false}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                             return p.param.name;
                         });

}  // namespace
}  // namespace flow
