#pragma once
// LayerGame: the one layer of a game scene. It runs one level: the round-start offer, the
// ready-go cue, the countdown, the board, the end in success or failure, and the dialogs.

#include <memory>

#include "board/board_owner.h"
#include "engine/core/key_codes.h"
#include "engine/scene/layer.h"
#include "scenes/dialogs/dialog_listener.h"
#include "ui/focus_ring.h"

class PanelGame;
class PanelUp;

namespace engine {
class Scene;
class ParticleBatchNode;
class TouchListener;
class KeyListener;
class PointerListener;
struct Touch;
}  // namespace engine

class LayerGame : public engine::Layer,
                  public DialogListener,
                  public BoardOwner,
                  public ui::KeyOwner {
public:
    LayerGame();
    // A new scene holding one initialised LayerGame (named "layer_game_current") for the
    // level the model holds; the scene is empty when the layer cannot be made.
    static engine::Scene* createScene();
    ~LayerGame() override;
    bool init() override;

    bool on_touch_began(const engine::Touch& touch);
    void onKey(engine::KeyCode key);
    // The board's keys (its cursor) while the round plays with no dialog or offer open and
    // the keyboard's focus is not on a button.
    void do_key_pressed(engine::KeyCode key);
    // The focus ring leaves the board's keys alone while the board has them.
    bool take_key(const engine::KeyEvent& key) override;

    // BoardOwner.
    engine::Node* owner_node() override { return this; }
    void of_succ() override;
    void of_show_finish_dialog() override;
    void of_goon() override;
    void of_play_combo(int level) override;
    void of_play_combo_number(float x, float y) override;
    void of_play_new_record() override;
    // Opens the pause dialog when pausing is allowed (playing, undecided, no dialog open).
    void do_pause() override;

    void doDialogAction(DialogPub* dialog, DialogAction action) override;
    // Leaves the scene: replaced by a new game scene for the model's level, or popped. Only
    // the first call of a scene does anything.
    void do_close(bool replace);
    void of_show_target_end();
    void of_start();
    void of_timing();
    void of_succ_next();
    void on_finish_retry();
    void on_finish_home();
    void of_show_ad(int which);
    void on_thanks_getit_post();

    // Offers.
    void of_ad_play_show();
    void of_ad_play_show_play();
    void of_ad_play_show_gift();
    void of_goon_video();
    void of_goon_close();

    // Round effects.
    void of_succ_play1();
    void of_play_yuanhua_do1(float x, float y, int index);
    void of_play_yuanhua_do2(float x, float y, int index);

    // The ready-go cue has ended.
    bool is_started() const { return round_phase() != RoundPhase::ready; }
    bool is_fail_shown() const { return round_phase() == RoundPhase::failed; }
    // do_close has run: the scene is on its way out and takes no further choices.
    bool is_closed() const { return round_phase() == RoundPhase::closed; }

    std::shared_ptr<engine::TouchListener> touch_listener;
    std::shared_ptr<engine::KeyListener> key_listener;
    // The mouse playing again hides the board's cursor.
    std::shared_ptr<engine::PointerListener> pointer_listener;
    // The panels point into the layer's nodes; do_close drops them with the nodes.
    std::unique_ptr<PanelGame> board_panel;
    engine::Sprite* new_record_label = nullptr;
    engine::ParticleBatchNode* particle_batch = nullptr;

private:
    // Runs fn on the layer after a delay; closing the scene cancels it.
    void run_later(double seconds, void (LayerGame::*fn)());
    void close_open_dialogs();

    std::unique_ptr<PanelUp> status_bar_;
    void of_fireworks_success();
    void of_fireworks_new_record();
};
