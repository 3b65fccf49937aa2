#pragma once
// BoardCursor: the keyboard's cell on the board of one round. The arrow keys (and W A S D)
// move it one cell and stop at the edges; Enter or Space taps its cell, whatever the cell
// holds. Hidden until the first board key, which only shows it (a key never acts on a cell the
// player cannot see), and again whenever the mouse or a touch plays. Its ring lies under the
// symbols, their selection glow and the hint, in the board's own containers, so it follows a
// board drawn smaller to fit.

#include "engine/core/key_codes.h"
#include "model/cell_point.h"

class PanelGame;

namespace engine {
class Sprite;
}

class BoardCursor {
public:
    // Starts on the top-left cell (the top row is the board's last), hidden.
    explicit BoardCursor(PanelGame& panel);
    BoardCursor(const BoardCursor&) = delete;
    BoardCursor& operator=(const BoardCursor&) = delete;

    // True when the key is one of the board's (arrows, W A S D, Enter, Space), then handled.
    bool on_key(engine::KeyCode key);
    static bool is_board_key(engine::KeyCode key);
    void hide();

    bool is_shown() const { return shown_; }
    CellPoint cell() const { return cell_; }

private:
    void show();
    void place();

    PanelGame& panel_;
    CellPoint cell_;
    bool shown_ = false;
    // Made at the first show, in the panel's effect batch (which the panel keeps).
    engine::Sprite* ring_ = nullptr;
};
