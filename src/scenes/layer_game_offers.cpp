// The round-start offer with its gift of extra time, and the continue offer at time-up.
#include <algorithm>

#include "board/panel_up.h"
#include "engine/actions/actions.h"
#include "engine/effects/skeleton_node.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "scenes/layer_game_nodes.h"
#include "ui/pui.h"

using layer_game_nodes::bind_button;
using layer_game_nodes::remove_named;
using layer_game_nodes::show_named;

namespace {

// Used both for the gift at the start and for the continue at time-up.
constexpr int64_t kRewardSeconds = 30;
constexpr int kOfferZ = 99;

}  // namespace

void LayerGame::of_ad_play_show() {
    engine::Node* dialog = PUI::of_create_dialog(this, "csb_ui1/ad_target/dialog_ad_gift.csb",
                                                 kOfferZ, g->scale_ui, 30);
    if (!dialog) {
        // Without its offer the level could never start.
        of_show_target_end();
        return;
    }
    dialog->set_name("node_ad_gift");
    // Only this button starts the round. The gift button leaves the offer open, so the player
    // still has to press play afterwards.
    bind_button(dialog, "button_play", [this] { of_ad_play_show_play(); });
    bind_button(dialog, "button_gift", [this] { of_ad_play_show_gift(); });
    layer_game_nodes::set_text(dialog, "label_level", PF::tostring(g->game_level));

    engine::Node* holder = PUI::of_find_by_name(dialog, "node_gift");
    // The animation hangs below node_gift, so hiding that node hides it too. If the holder is
    // missing, the offer works without the animation.
    if (holder) {
        auto* gift =
            engine::SkeletonNode::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1.0f);
        gift->set_position(0, -100);
        gift->set_animation(0, "animation3_2", true);
        holder->add_child(gift);
        gift->set_name("spine_gift");
    }

    // Everything optional is hidden first, then one state is shown: the gift with its button, or
    // sp_default. Level 1 gets sp_default whatever the host answers, and sp_award waits for the
    // gift to be taken.
    show_named(dialog, "sp_award", false);
    show_named(dialog, "sp_default", false);
    show_named(dialog, "button_gift", false);
    show_named(dialog, "node_gift", false);
    if (PFJava::of_static_call_check("of_gift_ad_can_play") && g->game_level != 1) {
        show_named(dialog, "button_gift", true);
        show_named(dialog, "node_gift", true);
    } else {
        show_named(dialog, "sp_default", true);
    }
}

void LayerGame::of_ad_play_show_play() {
    // The offer goes before the cue starts, so that ready-go is not played behind it.
    remove_named(this, "node_ad_gift");
    of_show_target_end();
    g->play_sound("music/combo0.ogg");
}

void LayerGame::of_ad_play_show_gift() {
    engine::Node* dialog = PUI::of_find_by_name(this, "node_ad_gift");
    engine::Node* button = PUI::of_find_by_name(dialog, "button_gift");
    // Once per offer: the button goes away with the first press.
    if (!button || !button->is_visible()) return;
    button->set_visible(false);

    if (auto* gift =
            dynamic_cast<engine::SkeletonNode*>(PUI::of_find_by_name(dialog, "spine_gift"))) {
        gift->set_animation(0, "animation3_3", false);
        gift->run_action(
            engine::Sequence::create({engine::Delay::create(0.2), engine::RemoveSelf::create()}));
    }
    if (engine::Node* holder = PUI::of_find_by_name(dialog, "node_gift")) {
        PUI::of_create_movie_by_csb_once(holder, "csb_ui1/ad_target/effect_lihe.csb", 0, 0, 10,
                                         1.0f);
    }
    PFJava::of_gift_ad_play();
    if (engine::Node* award = PUI::of_find_by_name(dialog, "sp_award")) {
        award->set_visible(true);
        award->run_action(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.5, 1.6f), engine::ScaleTo::create(1.0, 1.5f)})));
    }
    g->of_gift_time(kRewardSeconds);
    if (status_panel) status_panel->of_refresh_progress();
    g->play_sound("music/sound_award.ogg");
}

// Offers a choice between going on and giving up. If the dialog cannot be made, the round goes
// straight to the fail dialog, since nothing else would end it.
void LayerGame::of_goon() {
    engine::Node* dialog =
        PUI::of_create_dialog(this, "csb_ui1/ad_goon/dialog_goon.csb", kOfferZ, g->scale_ui, 30);
    if (!dialog) {
        of_show_finish_dialog();
        return;
    }
    dialog->set_name("node_dialog_goon");
    // The rating parts of the layout are hidden, leaving the video and close buttons as the ways
    // out.
    show_named(dialog, "sp_rate_first", false);
    show_named(dialog, "sp_goon_rate", false);
    show_named(dialog, "button_rate", false);
    bind_button(dialog, "button_video", [this] { of_goon_video(); });
    bind_button(dialog, "button_close", [this] { of_goon_close(); });
}

void LayerGame::of_goon_video() {
    remove_named(this, "node_dialog_goon");
    PFJava::of_vedio_play();
    g->play_sound("music/sound_award.ogg");
    move_round(RoundEvent::go_on);
    g->of_continue_time(kRewardSeconds);
    if (status_panel) status_panel->of_refresh_progress();
}

// Declining the offer removes it first, then ends the round with the fail dialog.
void LayerGame::of_goon_close() {
    remove_named(this, "node_dialog_goon");
    of_show_finish_dialog();
}
