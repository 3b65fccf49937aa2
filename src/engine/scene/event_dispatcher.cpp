#include "engine/scene/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/director.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/retained.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Drawing order of every node of the tree: children below zero, the node, the rest.
void number_nodes(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->local_z_order() < 0; ++i) {
        number_nodes(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) number_nodes(children[i], order, next);
}

}  // namespace

void EventDispatcher::add_listener(std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node) {
        log_warning("engine", "add_listener: null listener or node ignored");
        return;
    }
    if (listener->registered_) {
        log_warning("engine", "add_listener: listener already registered");
        return;
    }
    listener->node_ = node;
    listener->fixed_priority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::add_listener_with_fixed_priority(std::shared_ptr<EventListener> listener,
                                                       int priority) {
    if (!listener || priority == 0 || listener->registered_) {
        log_warning("engine",
                    "add_listener_with_fixed_priority: needs a new listener, priority != 0");
        return;
    }
    listener->node_ = nullptr;
    listener->fixed_priority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::remove_listener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    listeners_.erase(it);
    std::erase_if(claims_, [&](const Claim& c) { return c.listener.get() == listener; });
}

void EventDispatcher::remove_listeners_for(Node* node) {
    if (listeners_.empty()) return;
    std::vector<EventListener*> doomed;
    for (const auto& l : listeners_) {
        if (l->node_ == node) doomed.push_back(l.get());
    }
    for (EventListener* l : doomed) remove_listener(l);
}

void EventDispatcher::remove_all_listeners() {
    for (const auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    listeners_.clear();
    claims_.clear();
}

bool EventDispatcher::accepts(const EventListener& listener) {
    if (!listener.registered_ || !listener.enabled_) return false;
    const Node* node = listener.node_;
    if (!node) return true;  // fixed priority
    return node->is_running() && !node->is_paused() && node->is_visible_in_tree();
}

template <class L>
std::vector<std::shared_ptr<L>> EventDispatcher::ordered() const {
    struct Entry {
        std::shared_ptr<L> listener;
        int group;  // 0: fixed negative, 1: scene graph, 2: fixed positive
        int key;
    };
    std::vector<Entry> entries;
    std::unordered_map<const Node*, int> order;
    bool numbered = false;
    for (const auto& base : listeners_) {
        auto listener = std::dynamic_pointer_cast<L>(base);
        if (!listener || !accepts(*listener)) continue;
        if (const Node* node = listener->node()) {
            if (!numbered) {
                int next = 0;
                if (Scene* scene = Director::instance().running_scene()) {
                    number_nodes(scene, order, next);
                }
                numbered = true;
            }
            auto it = order.find(node);
            if (it == order.end()) continue;  // not in the running scene
            entries.push_back({listener, 1, -it->second});
        } else {
            const int p = listener->fixed_priority();
            entries.push_back({listener, p < 0 ? 0 : 2, p});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.group != b.group ? a.group < b.group : a.key < b.key;
    });
    std::vector<std::shared_ptr<L>> out;
    out.reserve(entries.size());
    for (Entry& e : entries) out.push_back(std::move(e.listener));
    return out;
}

void EventDispatcher::dispatch_touch(InputEvent::Type phase, int id, Vec2 location) {
    if (phase == InputEvent::Type::touch_began) {
        touch_began(id, location);
    } else {
        touch_followup(phase, id, location);
    }
}

void EventDispatcher::touch_began(int id, Vec2 location) {
    // A new began for a touch still claimed: the old one was lost, cancel it first.
    touch_followup(InputEvent::Type::touch_cancelled, id, location);
    const Touch touch{id, location, location, location};
    for (const auto& listener : ordered<TouchListener>()) {
        if (!accepts(*listener) || !listener->on_began) continue;
        Retained<Node> hold(listener->node());
        const auto began = listener->on_began;  // copy: the handler may replace itself
        if (!began(touch)) continue;
        if (!listener->is_registered()) continue;  // removed itself while claiming
        claims_.push_back({id, listener, touch});
        if (listener->swallows_touches()) break;
    }
}

void EventDispatcher::touch_followup(InputEvent::Type phase, int id, Vec2 location) {
    std::vector<Claim> mine;
    for (Claim& c : claims_) {
        if (c.touch_id != id) continue;
        c.touch.previous_location = c.touch.location;
        c.touch.location = location;
        mine.push_back(c);
    }
    const bool last = phase != InputEvent::Type::touch_moved;
    if (last) std::erase_if(claims_, [&](const Claim& c) { return c.touch_id == id; });
    for (const Claim& c : mine) {
        TouchListener& l = *c.listener;
        if (!l.is_registered()) continue;
        // Off stage (removed, perhaps freed after this dispatch, or covered): nothing more.
        if (l.node() && !l.node()->is_running()) continue;
        Retained<Node> hold(l.node());
        const auto handler = phase == InputEvent::Type::touch_moved   ? l.on_moved
                             : phase == InputEvent::Type::touch_ended ? l.on_ended
                                                                      : l.on_cancelled;
        if (handler) handler(c.touch);
    }
}

void EventDispatcher::dispatch_key(InputEvent::Type phase, const KeyEvent& key) {
    for (const auto& listener : ordered<KeyListener>()) {
        if (!accepts(*listener)) continue;
        Retained<Node> hold(listener->node());
        const auto handler = phase == InputEvent::Type::key_pressed ? listener->on_key_pressed
                                                                    : listener->on_key_released;
        if (handler) handler(key);
        if (listener->swallows_keys()) return;
    }
}

void EventDispatcher::dispatch_pointer(Vec2 location) {
    for (const auto& listener : ordered<PointerListener>()) {
        if (!accepts(*listener)) continue;
        Retained<Node> hold(listener->node());
        if (listener->on_moved) listener->on_moved(location);
    }
}

}  // namespace engine
