#pragma once
// What the board panel and the status bar need of the game layer that owns them. The game
// scene's layer implements it; board tests use a small fake. The round flags live here so
// that board and layer share one copy of them.

#include <cstdint>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PanelUp;

class BoardOwner {
public:
    // The round has been decided (cleared, time up, no move); set by the board, cleared by a
    // continue.
    bool is_over = false;
    // The round runs: touches reach the board, the countdown counts.
    bool is_playing = false;
    // The status bar; the board's flying points aim at its score label.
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
};
