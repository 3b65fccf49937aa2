#pragma once

#include <memory>
#include <vector>

#include "engine/scene/event_listener.h"
#include "engine/core/input_event.h"

namespace engine {

class Node;

// Delivers touches, pointer motion and keys. Scene-graph listeners are served in drawing order reversed:
// the node drawn on top first. Fixed-priority listeners with a negative priority come
// before them, positive ones after (lower first). A listener gets nothing while its node
// is off stage, paused, or invisible itself or through an ancestor.
class EventDispatcher {
public:
    // The listener stays registered until removed or until its node is cleaned up.
    void add_listener(std::shared_ptr<EventListener> listener, Node* node);
    void add_listener_with_fixed_priority(std::shared_ptr<EventListener> listener, int priority);
    void remove_listener(EventListener* listener);
    void remove_listener(const std::shared_ptr<EventListener>& listener) {
        remove_listener(listener.get());
    }
    void remove_listeners_for(Node* node);
    void remove_all_listeners();
    std::size_t listener_count() const { return listeners_.size(); }

    // Touch phases and keys from a backend (through Director::dispatch).
    void dispatch_touch(InputEvent::Type phase, int id, Vec2 location);
    void dispatch_key(InputEvent::Type phase, const KeyEvent& key);
    void dispatch_pointer(Vec2 location);

private:
    struct Claim {
        int touch_id;
        std::shared_ptr<TouchListener> listener;
        Touch touch;
    };

    void touch_began(int id, Vec2 location);
    void touch_followup(InputEvent::Type phase, int id, Vec2 location);
    // Listeners of the given kind in delivery order, held while delivering.
    template <class L>
    std::vector<std::shared_ptr<L>> ordered() const;
    static bool accepts(const EventListener& listener);

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::vector<Claim> claims_;
};

}  // namespace engine
