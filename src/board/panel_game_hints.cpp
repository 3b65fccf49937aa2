// PanelGame round ends from the board's side: hints, no move left, time up.
#include "board/panel_cells.h"
#include "board/board_owner.h"
#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "ui/pui.h"

using panel_cells::sprite_at;

namespace {

// The count is raised before it is compared, so calls one to four return early and the fifth is
// the first to act.
constexpr int kTicksBeforeHint = 5;

}  // namespace

void PanelGame::do_help_next_points() {
    idle_ticks += 1;
    if (idle_ticks < kTicksBeforeHint) return;
    const std::vector<CellPoint> cells = g->of_find_next();
    if (cells.size() >= 2) {
        for (int i = 0; i < 2; ++i) {
            SpriteMorvek* sprite = sprite_at(*this, cells[static_cast<std::size_t>(i)]);
            if (!sprite) continue;
            // One turn at a time, so the symbol stops upright when the hints stop.
            sprite->stop_action_by_tag(panel_cells::kSpinTag);
            sprite->set_rotation(0);
            auto spin = engine::RotateBy::create(1.0, 360);
            spin->set_tag(panel_cells::kSpinTag);
            sprite->run_action(spin);
        }
        return;
    }
    if (!owner || owner->is_over()) return;
    // A board without a symbol left has nothing to lose: it counts as cleared.
    if (g->is_passed()) {
        owner->move_round(RoundEvent::clear);
        owner->of_succ();
        return;
    }
    owner->move_round(RoundEvent::no_move);
    g->of_keep_best();

    BoardOwner* board_owner = owner;
    engine::Node* root = owner->label_root;
    if (!root) root = owner->owner_node();
    if (!root) {
        owner->of_show_finish_dialog();
        g->play_sound("music/sound_gameover.ogg");
        return;
    }
    engine::Sprite* why =
        PUI::of_create_sprite_by_position_frame(root, 240, 600, "label_fail_noway_why.png", 9);
    if (why) {
        why->set_scale(0);
        why->run_action(engine::ScaleTo::create(1.0, 1.0f));
    }
    engine::Sprite* title =
        PUI::of_create_sprite_by_position_frame(root, 240, 1400, "label_fail_noway.png", 9);
    auto then_dialog =
        engine::Call::create([board_owner] { board_owner->of_show_finish_dialog(); });
    if (title) {
        title->set_visible(false);
        title->run_action(engine::Sequence::create(
            {engine::Delay::create(2.0), engine::Show::create(),
             engine::MoveTo::create(0.5, {240, 380}), engine::MoveTo::create(0.2, {240, 420}),
             engine::MoveTo::create(0.2, {240, 400}), engine::Delay::create(3.0), then_dialog}));
    } else {
        root->run_action(engine::Sequence::create({engine::Delay::create(5.9), then_dialog}));
    }
    g->play_sound("music/sound_gameover.ogg");
}

void PanelGame::do_finish_time() {
    if (!owner) return;
    // After a no-move the round is decided already; only its clock stops.
    if (owner->is_over()) {
        owner->move_round(RoundEvent::time_up);
        return;
    }
    if (g->is_passed()) {
        owner->move_round(RoundEvent::clear);
        owner->of_succ();
        return;
    }
    owner->move_round(RoundEvent::time_up);
    g->of_keep_best();
    if (PFJava::of_static_call_check("of_vedio_can_play")) {
        owner->of_goon();
    } else {
        owner->of_show_finish_dialog();
    }
}
