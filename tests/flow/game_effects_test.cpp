// The round's effects on a running game scene: the time bonus, fireworks, combo labels, the
// combo counter and the new-record label.
#include <cstdio>

#include "engine/effects/particle_batch_node.h"
#include "engine/effects/particle_system.h"
#include "engine/draw/texture_cache.h"
#include "flow_fixture.h"

namespace flow {
namespace {

using GameEffects = FlowTest;

TEST_F(GameEffects, TimeBonusNeedsFivePercentOfATimedClock) {
    struct Case {
        int64_t total, left, bonus;
    };
    for (const Case& c : {Case{100, 100, 2000}, Case{100, 5, 100}, Case{100, 4, 0},
                          Case{120, 30, 500}, Case{0, 0, 0}, Case{-5, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.left));
        LayerGame* layer = open_game("1");
        std::remove((backend->writable_directory() + "llk_save_max_1").c_str());
        g->time_total = c.total;
        g->time_left = c.left;
        g->score_current = 40;
        g->score_max = 1000000;
        engine::Node* bar = layer->status_panel->progress_time;
        const engine::Vec2 home = bar->position();
        layer->of_succ_play1();
        EXPECT_EQ(g->score_current, 40 + c.bonus);
        // The bonus alone stores nothing: the round's end does.
        EXPECT_EQ(stored("llk_save_max_1"), "");
        EXPECT_EQ(bar->running_action_count(), c.bonus ? 1u : 0u);
        if (c.bonus) {
            // Out to the screen centre, turned, and back home 2.0 s later.
            step(1.0);
            const engine::Vec2 at = bar->convert_to_world_space(
                {bar->content_size().width / 2, bar->content_size().height / 2});
            EXPECT_NEAR(at.x, g->visible_size.width / 2, 1.0f);
            EXPECT_NEAR(at.y, g->visible_size.height / 2, 1.0f);
            EXPECT_FLOAT_EQ(bar->scale_y(), 3.0f);
            step(1.0);
            EXPECT_NEAR(bar->position().x, home.x, 1e-3f);
            EXPECT_NEAR(bar->position().y, home.y, 1e-3f);
            EXPECT_FLOAT_EQ(bar->scale_y(), 1.0f);
        }
        director().pop_scene();
        step_frame();
    }
}

TEST_F(GameEffects, SuccessFiresFourFireworksAcrossTheTop) {
    LayerGame* layer = open_game("1");
    start_round();
    layer->move_round(RoundEvent::clear);
    layer->of_succ();
    const float top = g->visible_size.height / g->scale_ui;
    const double began = director().clock();
    for (int i = 0; i < 4; ++i) {
        const float x = 120.0f * static_cast<float>(i + 1);
        engine::ParticleSystem* burst = nullptr;
        seconds_until([&] {
            for (engine::Node* child : layer->particle_batch->children()) {
                if (child->position().x == x) burst = dynamic_cast<engine::ParticleSystem*>(child);
            }
            return burst != nullptr;
        });
        // 0.6 s apart from the success; the first on the next frame.
        EXPECT_NEAR(director().clock() - began, 0.6 * i, 1.0 / 60 + 1e-6) << i;
        ASSERT_NE(burst, nullptr);
        if (i % 2 == 0) {
            EXPECT_FLOAT_EQ(burst->position().y, top * 0.7f);
        } else {
            EXPECT_GE(burst->position().y, top * 0.66f - 1e-3f);
            EXPECT_LE(burst->position().y, top * 0.96f + 1e-3f);
        }
        EXPECT_FLOAT_EQ(burst->scale(), 2.0f);
        EXPECT_TRUE(burst->is_auto_remove_on_finish());
        EXPECT_EQ(burst->texture(), layer->particle_batch->texture());
    }
    // Every burst removes itself once it has finished.
    step(3.0);
    EXPECT_EQ(layer->particle_batch->child_count(), 0u);
}

// A dialog opened while fireworks burst covers them: they are drawn before its panel.
TEST_F(GameEffects, FireworksBurstUnderAnOpenDialog) {
    LayerGame* layer = open_game("1");
    ASSERT_TRUE(start_round());
    layer->of_play_new_record();
    step(0.1);
    ASSERT_GT(layer->particle_batch->child_count(), 0u);
    ASSERT_TRUE(tap_button("button_pause"));
    step(0.6);
    const engine::Texture* ui = engine::TextureCache::instance().find("tex/ui_tex.png");
    ASSERT_NE(ui, nullptr);
    const engine::TextureHandle sparks = layer->particle_batch->texture()->handle();
    const auto commands = director().build_draw_list().commands();
    std::ptrdiff_t last_spark = -1, last_ui = -1;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].texture == sparks) last_spark = static_cast<std::ptrdiff_t>(i);
        if (commands[i].texture == ui->handle()) last_ui = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(last_spark, 0) << "the fireworks are still drawn";
    EXPECT_LT(last_spark, last_ui) << "the dialog's panel and buttons come after them";
}

TEST_F(GameEffects, ComboLabelLevelsRunFromOneToFour) {
    LayerGame* layer = open_game("1");
    // Levels outside 1 to 4 are brought to the nearer end: -3 and 0 play as 1, and 9 plays as 4.
    for (auto [level, shown] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 4}}) {
        clear_sounds();
        const std::size_t labels = layer->label_root->child_count();
        layer->of_play_combo(level);
        EXPECT_EQ(sounds(),
                  std::vector<std::string>{"music/sound_comb" + std::to_string(shown) + ".mp3"})
            << level;
        EXPECT_EQ(layer->label_root->child_count(), labels + 1);
        // Pops, fades and removes itself.
        step(2.2);
        EXPECT_EQ(layer->label_root->child_count(), labels) << level;
    }
}

TEST_F(GameEffects, ComboCounterShowsTheRunAndGoes) {
    LayerGame* layer = open_game("1");
    g->il_combo = 7;
    const std::size_t before = layer->child_count();
    layer->of_play_combo_number(g->visible_size.width / 2, 300);
    ASSERT_EQ(layer->child_count(), before + 1);
    // The cast gives null both when no node has the name and when the node is of another type, so
    // one check covers the two.
    auto* label = dynamic_cast<engine::TextBMFont*>(find("label_combo"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "7");
    // It fades while its one-second timeline plays, and goes at the timeline's end.
    step(0.5);
    EXPECT_LT(find("effect_word_combo_times")->opacity(), 255);
    // Half of the one-second timeline has played, so about 0.5 s remain, give or take a frame. A
    // timeout returns -1 and fails the comparison too.
    EXPECT_NEAR(seconds_until([] { return find("effect_word_combo_times") == nullptr; }), 0.5,
                1.0 / 60 + 1e-6);
}

// Two pieces of state decide what a call does. g->is_new_record outlives the scene and chooses
// between the fanfare and the quiet label; new_record_label belongs to the layer, and once it is
// set a further call does nothing.
TEST_F(GameEffects, NewRecordFanfareOncePerChoiceOfMode) {
    LayerGame* layer = open_game("1");
    ASSERT_FALSE(g->is_new_record);
    const float top = g->visible_size.height / g->scale_ui - 30;
    layer->of_play_new_record();
    EXPECT_TRUE(g->is_new_record);
    ASSERT_NE(layer->new_record_label, nullptr);
    EXPECT_FLOAT_EQ(layer->new_record_label->scale(), 2.0f);
    EXPECT_EQ(times_played("music/sound_new_record.mp3"), 1);
    step(1.0);
    EXPECT_FLOAT_EQ(layer->new_record_label->scale(), 1.0f);
    EXPECT_FLOAT_EQ(layer->new_record_label->position().y, top);
    EXPECT_FLOAT_EQ(layer->new_record_label->position().x, 240.0f);
    EXPECT_EQ(layer->particle_batch->child_count(), 2u);

    // Later calls in the same scene do nothing.
    engine::Sprite* label = layer->new_record_label;
    const std::size_t labels = layer->label_root->child_count();
    layer->of_play_new_record();
    EXPECT_EQ(layer->new_record_label, label);
    EXPECT_EQ(layer->label_root->child_count(), labels);
    EXPECT_EQ(times_played("music/sound_new_record.mp3"), 1);

    // The next scene places the label quietly at the top.
    layer->doDialogAction(nullptr, DA_SUCC_NEXT);
    step_frame();
    LayerGame* next = game();
    ASSERT_NE(next, layer);
    next->of_play_new_record();
    ASSERT_NE(next->new_record_label, nullptr);
    EXPECT_FLOAT_EQ(next->new_record_label->position().y, top);
    EXPECT_FLOAT_EQ(next->new_record_label->scale(), 1.0f);
    EXPECT_EQ(next->new_record_label->running_action_count(), 0u);
    // The sounds were not cleared after the first call, so a count still at 1 means the new scene
    // played no second fanfare.
    EXPECT_EQ(times_played("music/sound_new_record.mp3"), 1);
    EXPECT_EQ(next->particle_batch->child_count(), 0u);
}

}  // namespace
}  // namespace flow
