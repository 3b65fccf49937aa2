// The round's effects: the time bonus of a cleared level, fireworks, combo labels, the combo
// counter and the new-record label.
#include <cstdlib>
#include <string>

#include "board/panel_game.h"
#include "board/panel_up.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/effects/particle_system.h"
#include "engine/widgets/loading_bar.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "scenes/layer_game_nodes.h"
#include "ui/pui.h"

namespace {

constexpr int kLabelZ = 9;

// Visible height in units before scaling. The particle batch is scaled by scale_ui, so a screen
// 960 high at scale 1.5 measures 640 inside it.
float design_height() {
    return g->visible_size.height / g->scale_ui;
}

// A fresh fraction in [0, 1) from the game's one random source.
double random_fraction() {
    // The remainder runs from 0 to 9999, so the largest result is 0.9999.
    return static_cast<double>(std::rand() % 10000) / 10000.0;
}

}  // namespace

void LayerGame::of_succ_play1() {
    const int64_t bonus = g->of_time_bonus();
    if (bonus < 1) return;

    const engine::Vec2 centre{g->visible_size.width / 2, g->visible_size.height / 2};
    engine::Vec2 target = centre;
    engine::Node* bar = status_panel ? status_panel->progress_time : nullptr;
    if (bar && bar->parent()) {
        const engine::Vec2 home = bar->position();
        target = bar->parent()->convert_to_node_space(centre);
        bar->run_action(engine::Sequence::create({
            engine::Spawn::create({engine::ScaleTo::create(1.0, 1.0f, 3.0f),
                                   engine::MoveTo::create(1.0, target),
                                   engine::RotateBy::create(1.0, 180.0f)}),
            engine::Spawn::create({engine::ScaleTo::create(1.0, 1.0f, 1.0f),
                                   engine::MoveTo::create(1.0, home),
                                   engine::RotateBy::create(1.0, 180.0f)}),
        }));
    }
    if (board_panel) board_panel->of_play_score_adding(bonus, target, true, g->of_at_best());
}

// Staggers a series by index: 0 has no delay, 3 waits 1.8 s.
void LayerGame::of_play_yuanhua_do1(float x, float y, int index) {
    run_action(engine::Sequence::create(
        {engine::Delay::create(index * 0.6),
         engine::Call::create([this, x, y, index] { of_play_yuanhua_do2(x, y, index); })}));
}

void LayerGame::of_play_yuanhua_do2(float x, float y, int index) {
    if (!particle_batch) return;
    // Stays 0 or 1 for a negative index too: -1 % 2 is -1, plus 2 is 1.
    const int variant = ((index % 2) + 2) % 2;
    auto* firework = engine::ParticleSystem::create("particle/particle_yuanhua_exp" +
                                                    std::to_string(variant) + ".plist");
    engine::Texture* texture = particle_batch->texture();
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::instance().find("particle_yuanhua.png");
    // The firework uses the batch's own texture, narrowed to the frame's rectangle when the frame
    // is known.
    if (frame && texture) {
        firework->set_texture_rect(texture, frame->rect, frame->rotated);
    } else {
        firework->set_texture(texture);
    }
    firework->set_position(x, y);
    particle_batch->add_child(firework);
    firework->set_scale(2.0f);
    // Without this, finished fireworks would pile up in the batch until the scene closes.
    firework->set_auto_remove_on_finish(true);
}

// Four bursts at x 120, 240, 360 and 480, started 0.6 s apart. Even ones sit at 70% of the height,
// odd ones at a random 66% to 96%.
void LayerGame::of_fireworks_success() {
    const float top = design_height();
    for (int i = 0; i < 4; ++i) {
        const float y =
            i % 2 == 0 ? top * 0.7f : static_cast<float>(top * (0.66 + 0.3 * random_fraction()));
        of_play_yuanhua_do1(120.0f * static_cast<float>(i + 1), y, i);
    }
}

void LayerGame::of_fireworks_new_record() {
    const float top = design_height();
    of_play_yuanhua_do1(120, top * 0.7f, 0);
    of_play_yuanhua_do1(240, static_cast<float>(top * (0.66 + 0.3 * random_fraction())), 1);
}

// The level is held to 1..4 to match the numbered pictures and sounds: 0 plays as 1, 7 plays as 4.
// The label removes itself after 2.1 s, and the sound plays even without a label.
void LayerGame::of_play_combo(int level) {
    int c = level > 1 ? level : 1;
    if (c > 4) c = 4;
    const std::string digit = std::to_string(c);
    if (label_root) {
        engine::Sprite* label = PUI::of_create_sprite_by_position_frame(
            label_root, 240, 440, "label_combo_" + digit + ".png", kLabelZ);
        if (label) {
            label->set_scale(2.0f);
            label->run_action(engine::Sequence::create(
                {engine::ScaleTo::create(0.2, 0.8f), engine::ScaleTo::create(0.2, 1.5f),
                 engine::ScaleTo::create(0.2, 1.0f), engine::FadeOut::create(1.5),
                 engine::RemoveSelf::create()}));
        }
    }
    g->play_sound("music/sound_comb" + digit + ".ogg");
}

void LayerGame::of_play_combo_number(float x, float y) {
    engine::Node* movie = PUI::of_create_movie_by_csb_once(
        this, "csb_ui1/word/effect_word_combo_times.csb", x, y, kLabelZ, g->scale_ui);
    if (!movie) return;
    layer_game_nodes::set_text(movie, "label_combo", PF::tostring(g->il_combo));
    movie->run_action(engine::FadeOut::create(2.0));
}

void LayerGame::of_play_new_record() {
    if (!label_root) return;
    const float top_y = design_height() - 30;
    if (!g->of_claim_new_record()) {
        if (new_record_label) return;
        new_record_label = PUI::of_create_sprite_by_position_frame(label_root, 240, top_y,
                                                                   "label_new_record.png", kLabelZ);
        return;
    }
    new_record_label = PUI::of_create_sprite_by_position_frame(label_root, 240, 400,
                                                               "label_new_record.png", kLabelZ);
    if (new_record_label) {
        new_record_label->set_scale(2.0f);
        new_record_label->run_action(engine::Spawn::create(
            {engine::ScaleTo::create(1.0, 1.0f), engine::MoveTo::create(1.0, {240, top_y})}));
    }
    of_fireworks_new_record();
    g->play_sound("music/sound_new_record.ogg");
}
