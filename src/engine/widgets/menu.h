#pragma once

#include <memory>

#include "engine/scene/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/retained.h"

namespace engine {

class MenuItem;

// A container of MenuItem children that serves touches like a button: a touch that begins
// on an enabled, visible item claims (and swallows) it, the item under the finger is
// selected, and the item is activated when the touch ends on it. The topmost item wins
// where items overlap. Anchor (0, 0), content size the visible size.
class Menu : public Node {
public:
    static Menu* create();

    Menu();
    // A disabled menu takes no touches; its items keep their own states.
    void set_enabled(bool enabled);
    bool is_enabled() const { return enabled_; }

    void on_enter() override;
    void on_exit() override;

private:
    bool touch_began(const Touch& touch);
    void touch_moved(const Touch& touch);
    void touch_ended(const Touch& touch);
    void touch_cancelled();
    MenuItem* item_at(Vec2 world_point) const;
    void select(MenuItem* item);

    bool enabled_ = true;
    Retained<MenuItem> selected_;  // held: an action may remove it during the touch
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace engine
