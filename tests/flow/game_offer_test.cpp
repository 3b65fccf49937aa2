// The round-start offer: the level number, the gift of 30 seconds (never on level 1), and the
// play button that starts the ready-go cue.
#include "flow_fixture.h"

namespace flow {
namespace {

using GameOffer = FlowTest;

// The model at the given level of mode 1, its game scene pushed and its offer open.
LayerGame* open_offer_at_level(FlowTest& t, int level) {
    choose_mode("1");
    if (level > 1) g->of_start(level - 1);
    LayerGame* layer = push_game();
    step(0.5);
    (void)t;
    return layer;
}

std::string level_label() {
    auto* label = dynamic_cast<engine::TextBMFont*>(find("label_level"));
    return label ? label->string() : "";
}

TEST_F(GameOffer, GiftOnlyFromLevelTwoWhenTheHostHasOne) {
    struct Case {
        int level;
        std::optional<int64_t> answer;  // none: the host lacks the check
        bool gift;
    };
    for (const Case& c : {Case{1, 1, false}, Case{2, 1, true}, Case{2, 0, false},
                          Case{2, std::nullopt, false}, Case{3, 2, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        host::RecordingHost fresh;
        host::ScopedInstall use(fresh);
        if (c.answer) {
            fresh.set_answer("of_gift_ad_can_play", *c.answer);
        } else {
            fresh.set_missing("of_gift_ad_can_play");
        }
        open_offer_at_level(*this, c.level);
        engine::Node* offer = find("node_ad_gift");
        ASSERT_NE(offer, nullptr);
        // The offer's own level label, not the status bar's.
        auto* label = dynamic_cast<engine::TextBMFont*>(PUI::of_find_by_name(offer, "label_level"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), std::to_string(c.level));
        EXPECT_EQ(is_visible("button_gift"), c.gift);
        EXPECT_EQ(is_visible("node_gift"), c.gift);
        EXPECT_EQ(is_visible("sp_default"), !c.gift);
        EXPECT_FALSE(is_visible("sp_award"));
        EXPECT_NE(find("spine_gift"), nullptr);
        director().pop_scene();
        step_frame();
    }
}

TEST_F(GameOffer, GiftAddsThirtySecondsOnceAndPlayStartsTheCueOnce) {
    host.set_answer("of_gift_ad_can_play", 1);
    LayerGame* layer = open_offer_at_level(*this, 2);
    const int64_t total = g->time_total;
    const int64_t left = g->time_left;
    host.clear();
    clear_sounds();

    const engine::Vec2 gift_at = world_centre(find("button_gift"));
    ASSERT_TRUE(tap_button("button_gift"));
    EXPECT_EQ(g->time_total, total + 30);
    EXPECT_EQ(g->time_left, left + 30);
    EXPECT_FALSE(is_visible("button_gift"));
    EXPECT_TRUE(is_visible("sp_award"));
    EXPECT_TRUE(played("music/sound_award.mp3"));
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_gift_ad_play", "of_umeng_use"}));
    EXPECT_EQ(host.calls()[1].text, "gift");
    EXPECT_EQ(host.calls()[1].longs, (std::vector<int64_t>{1, 1}));
    EXPECT_FLOAT_EQ(layer->status_panel->progress_time->percent(), 100.0f);
    // The box opens and goes 0.2 s later.
    EXPECT_NE(find("spine_gift"), nullptr);
    step(0.25);
    EXPECT_EQ(find("spine_gift"), nullptr);

    // Where the gift button was, a second tap gives nothing.
    tap_at(gift_at);
    EXPECT_EQ(g->time_total, total + 30);
    EXPECT_EQ(g->time_left, left + 30);

    clear_sounds();
    ASSERT_TRUE(tap_button("button_play"));
    EXPECT_EQ(find("node_ad_gift"), nullptr);
    EXPECT_EQ(find("node_gift"), nullptr);
    EXPECT_EQ(times_played("music/sound_readygo.mp3"), 1);
    EXPECT_TRUE(played("music/combo0.mp3"));
    step(0.5);
    EXPECT_TRUE(layer->is_playing());
    // The countdown starts from the larger allowance.
    step(2.0);
    EXPECT_EQ(g->time_left, left + 29);
    EXPECT_EQ(level_label(), "2");
}

TEST_F(GameOffer, SecondStartInOneSceneDoesNothing) {
    LayerGame* layer = open_offer_at_level(*this, 1);
    ASSERT_TRUE(tap_button("button_play"));
    step(0.5);
    ASSERT_TRUE(layer->is_started());
    host.clear();
    layer->of_start();
    layer->of_show_target_end();
    step(3.0);
    EXPECT_EQ(host_count("of_umeng_start"), 0);
}

}  // namespace
}  // namespace flow
