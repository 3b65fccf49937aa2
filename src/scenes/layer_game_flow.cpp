// The game scene's round: creation, touches, the back key, the board's keys, the ready-go cue,
// the countdown, pause, the dialogs' choices, success, failure and leaving the scene.
#include <cstdlib>
#include <vector>

#include "board/board_cursor.h"
#include "board/panel_game.h"
#include "board/panel_up.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/core/key_codes.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "scenes/dialogs/dialog_pause.h"
#include "scenes/dialogs/dialog_rate.h"
#include "scenes/layer_game.h"
#include "scenes/layer_game_nodes.h"
#include "scenes/morvek_application.h"
#include "ui/pui.h"

using layer_game_nodes::bind_button;

namespace {

constexpr int kPauseDialogZ = 10;
constexpr int kTopZ = 999;
constexpr int kLabelZ = 9;

// Divides out the layout's scale, so that a child of the scaled layout can be placed at the real
// top edge.
float design_height() {
    return g->visible_size.height / g->scale_ui;
}

}  // namespace

engine::Scene* LayerGame::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::make_initialized_node<LayerGame>()) scene->add_child(layer);
    return scene;
}

// Out of line: the panels' types are complete here.
LayerGame::LayerGame() = default;
LayerGame::~LayerGame() = default;

bool LayerGame::init() {
    if (!engine::Layer::init()) return false;
    set_name("layer_game_current");
    new_record_label = nullptr;

    const float w = g->visible_size.width;
    const float h = g->visible_size.height;
    const float s = g->scale_ui;
    PUI::of_create_sprite_by_position(this, w / 2, h / 2, w, h, "background/background_main.jpg",
                                      -1);

    if (engine::Node* layout = engine::load_layout("csb_ui1/layer_game.csb")) {
        layout->set_position(0, 0);
        add_child(layout, 0);
        layout->set_scale(s);
        // The status bar's layout sits at the top edge whatever the screen height.
        if (engine::Node* up = PUI::of_find_by_name(layout, "panel_up")) {
            up->set_position_y(design_height());
        }
    }

    board_panel = std::make_unique<PanelGame>(this);
    status_bar_ = std::make_unique<PanelUp>(this);
    status_panel = status_bar_.get();

    label_root = engine::Sprite::create_with_frame_name("batch_back_128.png");
    label_root->set_anchor_point({0, 0});
    label_root->set_position(0, 0);
    label_root->set_scale(g->scale_x);
    add_child(label_root, 6);

    particle_batch = engine::ParticleBatchNode::create("tex/particle_tex.png", 500);
    particle_batch->set_position(0, 0);
    particle_batch->set_scale(s);
    // Over the board and its labels, under every dialog (the pause dialog's is the lowest): a
    // dialog opened while they burst covers them.
    add_child(particle_batch, kPauseDialogZ - 1);

    auto& dispatcher = engine::Director::instance().event_dispatcher();
    touch_listener = engine::TouchListener::create();
    touch_listener->on_began = [this](const engine::Touch& touch) { return on_touch_began(touch); };
    touch_listener->on_moved = [](const engine::Touch&) {};
    touch_listener->on_ended = [](const engine::Touch&) {};
    dispatcher.add_listener(touch_listener, this);
    key_listener = engine::KeyListener::create();
    key_listener->on_key_released = [this](const engine::KeyEvent& key) { onKey(key.code); };
    key_listener->on_key_pressed = [this](const engine::KeyEvent& key) {
        do_key_pressed(key.code);
    };
    dispatcher.add_listener(key_listener, this);
    pointer_listener = engine::PointerListener::create();
    pointer_listener->on_moved = [this](engine::Vec2) {
        if (board_panel) board_panel->cursor().hide();
    };
    dispatcher.add_listener(pointer_listener, this);

    run_later(0.5, &LayerGame::of_ad_play_show);

    PFJava::of_static_call_pubfun_void("of_resume_game");
    PFJava::of_static_call_umeng_start(std::atoi(g->mode.c_str()) * int64_t{1000} + g->game_level);
    g->play_music("music/music_menu.ogg");
    return true;
}

// The wait is an action of the layer, so stop_all_actions in do_close drops whatever is still
// pending.
void LayerGame::run_later(double seconds, void (LayerGame::*fn)()) {
    run_action(engine::Sequence::create(
        {engine::Delay::create(seconds), engine::Call::create([this, fn] { (this->*fn)(); })}));
}

bool LayerGame::on_touch_began(const engine::Touch& touch) {
    if (board_panel) board_panel->cursor().hide();
    if (is_playing() && board_panel) board_panel->do_touch(touch);
    return true;
}

// The back key pauses a level in play and resumes a paused one (as the dialog's Resume);
// P pauses as the pause button does.
void LayerGame::onKey(engine::KeyCode key) {
    const bool back = key == engine::KeyCode::back || key == engine::KeyCode::backspace;
    if (back && round_phase() == RoundPhase::paused) {
        for (engine::Node* child : children()) {
            if (auto* pause = dynamic_cast<DialogPause*>(child)) {
                pause->on_resume();
                return;
            }
        }
        return;
    }
    if ((back || key == engine::KeyCode::p) && is_playing()) do_pause();
}

namespace {

// A dialog or offer open over the round has the keys, even where it lets the round run.
bool board_has_keys(const LayerGame& layer) {
    return layer.is_playing() && g->dialog_count == 0 && layer.board_panel;
}

// The keyboard's focus on a button of the level (Tab put it on the pause button).
bool focus_on_a_button() {
    const MorvekApplication* application = morvek_native_application();
    return application && application->focus().focused();
}

}  // namespace

void LayerGame::do_key_pressed(engine::KeyCode key) {
    if (!board_has_keys(*this) || focus_on_a_button()) return;
    board_panel->cursor().on_key(key);
}

bool LayerGame::take_key(const engine::KeyEvent& key) {
    return board_has_keys(*this) && BoardCursor::is_board_key(key.code);
}

void LayerGame::of_show_target_end() {
    const float s = g->scale_ui;
    PUI::of_create_movie_by_csb_once(this, "csb_ui1/word/effect_word_readygo.csb",
                                     g->visible_size.width / 2, g->visible_size.height / 2, kTopZ,
                                     s);
    g->play_sound("music/sound_readygo.ogg");
    // Taps are accepted 0.5 s into the cue, but the first countdown tick comes 2.0 s after that,
    // in of_start.
    run_later(0.5, &LayerGame::of_start);
}

void LayerGame::of_start() {
    if (round_phase() != RoundPhase::ready) return;
    move_round(RoundEvent::start);
    run_later(2.0, &LayerGame::of_timing);
    PFJava::of_static_call_umeng_start(g->game_level);
}

void LayerGame::of_timing() {
    // The chain lives as long as the scene; it only counts while playing.
    run_later(1.0, &LayerGame::of_timing);
    if (!is_playing()) return;
    const CountdownTick tick = g->of_tick_second();
    if (tick != CountdownTick::untimed && status_panel) status_panel->of_refresh_progress();
    if (tick == CountdownTick::time_up) {
        // The board decides what a time-up means (it may have been cleared meanwhile).
        if (board_panel) {
            board_panel->do_finish_time();
        } else {
            move_round(RoundEvent::time_up);
        }
    } else if (tick == CountdownTick::warning) {
        g->play_sound("music/sound_time_out.ogg");
    }
    if (is_playing() && board_panel) board_panel->do_help_next_points();
}

void LayerGame::do_pause() {
    if (g->dialog_count > 0 || round_phase() != RoundPhase::playing) return;
    if (g->of_time_is_up()) return;
    move_round(RoundEvent::pause);
    if (DialogPause* dialog = DialogPause::create()) {
        dialog->owner = this;
        dialog->listener = this;
        add_child(dialog, kPauseDialogZ);
    }
    g->play_sound("music/combo0.ogg");
    PFJava::of_static_call_pubfun_void("of_pause_game");
}

void LayerGame::doDialogAction(DialogPub* dialog, DialogAction action) {
    // A choice arriving after the scene was left has nothing left to act on.
    if (is_closed()) return;
    if (dialog) dialog->of_close_dialog();
    PFJava::of_static_call_pubfun_void("of_oriad_hide");
    PFJava::of_static_call_pubfun_void("of_resume_game");
    switch (action) {
        case DA_FAIL_RETRY:
            g->of_retry();
            do_close(true);
            break;
        case DA_FAIL_HOME:
            do_close(false);
            break;
        case DA_SUCC_NEXT:
            g->of_next();
            do_close(true);
            break;
        case DA_PAUSE_RESUME:
            move_round(RoundEvent::resume);
            if (board_panel && board_panel->node_game) board_panel->node_game->set_visible(true);
            break;
        case DA_PAUSE_MENU:
            g->of_keep_best();
            do_close(false);
            PFJava::of_static_call_umeng_fail(g->game_level);
            break;
        case DA_PAUSE_RETRY:
            g->of_keep_best();
            g->of_retry();
            do_close(true);
            PFJava::of_static_call_umeng_fail(g->game_level);
            break;
        case DA_THANKS_GETIT:
        case DA_THANKS_GETIT2:
            run_later(0.2, &LayerGame::on_thanks_getit_post);
            break;
        default:
            break;
    }
}

void LayerGame::close_open_dialogs() {
    // A dialog that goes with the scene is closed, so the open-dialog count stays true.
    const std::vector<engine::Node*> children = this->children();
    // Walks a copy, since of_close_dialog takes the child out of the layer's own list.
    for (engine::Node* child : children) {
        if (auto* dialog = dynamic_cast<DialogPub*>(child)) dialog->of_close_dialog();
    }
}

void LayerGame::do_close(bool replace) {
    if (is_closed()) return;
    move_round(RoundEvent::close);
    close_open_dialogs();
    auto& dispatcher = engine::Director::instance().event_dispatcher();
    if (touch_listener) dispatcher.remove_listener(touch_listener);
    if (key_listener) dispatcher.remove_listener(key_listener);
    if (pointer_listener) dispatcher.remove_listener(pointer_listener);
    // Nothing of the layer's may run once it has closed: no countdown, no delayed step, no
    // touch. Its nodes stay where they are until the next scene takes its place: the frame
    // drawn before that shows the level as it stood, not an empty screen.
    cleanup();
    // Nothing runs that would reach the panels through the nodes any more.
    board_panel.reset();
    status_panel = nullptr;
    status_bar_.reset();
    label_root = nullptr;
    particle_batch = nullptr;
    new_record_label = nullptr;
    engine::Director& director = engine::Director::instance();
    if (replace) {
        director.replace_scene(createScene());
    } else {
        director.pop_scene();
        g->play_music("music/music_menu.ogg");
    }
}

void LayerGame::of_succ() {
    move_round(RoundEvent::clear);
    of_succ_play1();
    g->of_keep_best();
    g->play_sound("music/sound_cheers.ogg");
    of_fireworks_success();
    run_later(2.0, &LayerGame::of_succ_next);
}

void LayerGame::of_succ_next() {
    engine::Sprite* label =
        PUI::of_create_sprite_by_position_frame(label_root, 240, 400, "label_succ.png", kLabelZ);
    std::vector<engine::ActionPtr> steps;
    if (label) {
        label->set_scale(0.1f);
        steps.push_back(engine::ScaleTo::create(0.5, 1.28f));
    }
    // Both cases reach the first advertisement after 2.5 s: 0.5 s of scaling plus 2.0, or 2.5
    // without the label.
    steps.push_back(engine::Delay::create(label ? 2.0 : 2.5));
    steps.push_back(engine::Call::create([this] { of_show_ad(0); }));
    steps.push_back(engine::Delay::create(1.0));
    steps.push_back(engine::Call::create([this] { of_show_ad(1); }));
    // Comes last because it leaves the scene, which stops this sequence along with everything
    // else.
    steps.push_back(engine::Call::create([this] { doDialogAction(nullptr, DA_SUCC_NEXT); }));
    // Without the label the steps still have to carry the round on to the next level.
    engine::Node* holder = label ? static_cast<engine::Node*>(label) : this;
    holder->run_action(engine::Sequence::create(std::move(steps)));
    g->play_sound("music/sound_succ.ogg");
}

void LayerGame::of_show_finish_dialog() {
    if (is_fail_shown() || is_closed()) return;
    // The round is over for good: no more counting, warnings or taps behind the dialog.
    move_round(RoundEvent::fail);
    engine::Node* dialog =
        PUI::of_create_dialog(this, "csb_ui1/dialog_fail.csb", kTopZ, g->scale_ui, 40);
    bind_button(dialog, "button_retry", [this] { on_finish_retry(); });
    bind_button(dialog, "button_home", [this] { on_finish_home(); });
    g->play_sound("music/sound_fail.ogg");
}

void LayerGame::on_finish_retry() {
    // The scene is left in this call, so only the model is used after it.
    doDialogAction(nullptr, DA_FAIL_RETRY);
    g->play_sound("music/combo0.ogg");
}

void LayerGame::on_finish_home() {
    if (is_closed()) return;
    g->of_start(0);
    doDialogAction(nullptr, DA_FAIL_HOME);
    g->play_sound("music/combo0.ogg");
}

void LayerGame::of_show_ad(int which) {
    PFJava::of_static_call_pubfun_void(which == 0 ? "of_show_full_ad_0_succ"
                                                  : "of_show_full_ad_1_succ");
}

void LayerGame::on_thanks_getit_post() {
    if (DialogRate* dialog = DialogRate::create()) {
        dialog->owner = this;
        // With no listener the dialog reports nothing and simply closes itself.
        dialog->listener = nullptr;
        add_child(dialog, kTopZ);
    }
}
