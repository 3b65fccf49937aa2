#pragma once
// FocusRing: keyboard focus over the buttons a player could press now, so that the menu,
// every dialog and every offer work without the mouse. Tab / Shift+Tab and the arrows move a
// mark between them, Enter or Space presses the marked one, M and S press the music and sound
// switch in play. The buttons in play are the shown, enabled, on-screen buttons of the
// topmost part of the running scene that has any (a dialog covers the status bar under it).
// The mark shows from the first key (which only shows where the focus is: on the largest
// button, the topmost of equal ones) and hides when a touch begins.
//
// Keys shared with a scene (the board cursor of a level): a direct child of the running
// scene that is a KeyOwner is asked about the arrows, W A S D, Enter and Space before the
// ring acts on their release, and what it claims the ring leaves alone while no mark shows.
// While the mark shows, Enter and Space press the marked button (the owner leaves their
// press alone then: it sees focused() set), and an arrow or W A S D that the owner claims
// hides the mark: the keys go back to the owner. Tab always moves the mark.

#include <memory>
#include <vector>

#include "engine/core/key_codes.h"
#include "engine/scene/node.h"

namespace engine {
class Button;
class KeyListener;
class TouchListener;
}  // namespace engine

namespace ui {

class KeyOwner {
public:
    virtual ~KeyOwner() = default;
    // True when the key is the owner's now (a level in play, whose board cursor acts on the
    // key's press); false leaves it to the ring.
    virtual bool take_key(const engine::KeyEvent& key) = 0;
};

class FocusRing {
public:
    FocusRing();
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Listens to key releases after every listener of the scene (an overlay that swallows
    // keys keeps them from the ring) and to touches before them; until stop() or the end.
    void start();
    void stop();

    // The buttons in play, in reading order (rows top to bottom, each left to right).
    static std::vector<engine::Button*> buttons_in_play();
    // The marked button while the mark shows; null otherwise.
    engine::Button* focused() const;

    // What a key release does; the listener calls it.
    void on_key(const engine::KeyEvent& key);

private:
    void step(int direction);
    void move(engine::Vec2 direction);
    void press();
    void press_switch(const char* prefix);
    void follow_twin(engine::Vec2 at);
    void show(engine::Button* button);
    void hide();
    // The mark in the running scene, made there when it is not.
    void place_mark(engine::Button* target);
    // The marked button even while the mark is hidden, if it is still in play.
    engine::Button* marked() const;

    std::shared_ptr<engine::KeyListener> keys_;
    std::shared_ptr<engine::TouchListener> touches_;
    engine::WeakNode focused_;
    engine::WeakNode mark_;  // a child of the running scene; goes with it
    bool shown_ = false;
};

}  // namespace ui
