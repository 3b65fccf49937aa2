#pragma once
// What the board panel and the status bar need of the game layer that owns them. The game
// scene's layer implements it; board tests use a small fake. The round's phase lives here so
// that board and layer share one copy of it.

#include <cstdint>

#include "board/round_phase.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PanelUp;

class BoardOwner {
public:
    RoundPhase round_phase() const { return phase_; }
    // Touches reach the board, the countdown counts.
    bool is_playing() const { return round_plays(phase_); }
    // Decided: cleared, time up, no move or failed (a continue undoes a time-up).
    bool is_over() const { return round_decided(phase_); }
    // The one way the round changes, by next_phase's table.
    RoundPhase move_round(RoundEvent event) { return phase_ = next_phase(phase_, event); }

    // The status bar, kept alive by the owner as long as the board; the board's flying points
    // aim at its score label.
    PanelUp* status_panel = nullptr;
    // Parent of the frame-based labels, in design units of the 480 x 800 layout.
    engine::Sprite* label_root = nullptr;

    // The layer node under which the layout nodes are found and flying numbers are added.
    virtual engine::Node* owner_node() = 0;

    virtual void of_succ() = 0;
    virtual void of_show_finish_dialog() = 0;
    virtual void of_goon() = 0;
    virtual void of_play_combo(int level) = 0;
    virtual void of_play_combo_number(float x, float y) = 0;
    virtual void of_play_new_record() = 0;
    virtual void do_pause() = 0;

protected:
    ~BoardOwner() = default;
    // An owner that deals a new board on itself (a test's fake) begins its round afresh.
    void restart_round() { phase_ = RoundPhase::ready; }

private:
    RoundPhase phase_ = RoundPhase::ready;
};
