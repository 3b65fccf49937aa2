#pragma once

#include <functional>
#include <memory>

#include "engine/core/geometry.h"
#include "engine/core/key_codes.h"

namespace engine {

class Node;

// One finger (or the mouse). Locations in engine points, origin lower left.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous_location;
    Vec2 start_location;
};

class EventListener {
public:
    virtual ~EventListener() = default;

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // The node whose place in the scene graph orders this listener (null: fixed priority).
    Node* node() const { return node_; }
    int fixed_priority() const { return fixed_priority_; }
    bool is_registered() const { return registered_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixed_priority_ = 0;
};

// One touch at a time: the listener whose began returns true claims the touch and gets
// its moved, ended and cancelled. A swallowing claimer hides the touch from listeners
// below it.
class TouchListener : public EventListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> on_began;
    std::function<void(const Touch&)> on_moved;
    std::function<void(const Touch&)> on_ended;
    std::function<void(const Touch&)> on_cancelled;

    bool swallows_touches() const { return swallow_; }
    void set_swallow_touches(bool swallow) { swallow_ = swallow; }

private:
    bool swallow_ = false;
};

// A mouse moving with no button held: hover, never a touch. Every listener in play hears it
// (nothing claims or swallows it); touch screens send none.
class PointerListener : public EventListener {
public:
    static std::shared_ptr<PointerListener> create() {
        return std::make_shared<PointerListener>();
    }

    std::function<void(Vec2 location)> on_moved;
};

// Keys as the backend reports them (key_codes.h), with the Shift modifier.
class KeyListener : public EventListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }

    std::function<void(const KeyEvent& key)> on_key_pressed;
    std::function<void(const KeyEvent& key)> on_key_released;

    // A swallowing listener (a modal overlay) is the last one to hear a key: the listeners
    // under it get nothing while it is active.
    bool swallows_keys() const { return swallow_keys_; }
    void set_swallow_keys(bool swallow) { swallow_keys_ = swallow; }

private:
    bool swallow_keys_ = false;
};

}  // namespace engine
