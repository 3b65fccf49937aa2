#include "ui/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "ui/focus_mark.h"

namespace ui {

namespace {

using engine::KeyCode;

engine::Vec2 centre_of(const engine::Node& node) {
    const engine::Size size = node.content_size();
    return node.convert_to_world_space({size.width / 2, size.height / 2});
}

// Its size as laid out: a button that grows in or breathes keeps its rank.
float area_of(const engine::Node& node) {
    const engine::Size size = node.content_size();
    return size.width * size.height;
}

// Children in drawing order: by z-order, then as added.
std::vector<engine::Node*> drawing_order(const engine::Node& node) {
    std::vector<engine::Node*> children = node.children();
    std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
        return a->local_z_order() < b->local_z_order();
    });
    return children;
}

// Its middle on the screen and not shrunk to nothing (a button still sliding or growing in
// from outside is not there yet).
bool on_screen(const engine::Button& button) {
    const engine::Size view = engine::Director::instance().visible_size();
    const engine::Size size = button.content_size();
    const engine::Vec2 a = button.convert_to_world_space({0, 0});
    const engine::Vec2 b = button.convert_to_world_space({size.width, size.height});
    const bool seen = std::fabs(b.x - a.x) >= 1 && std::fabs(b.y - a.y) >= 1;
    return seen && engine::Rect{{0, 0}, view}.contains(centre_of(button));
}

void collect(engine::Node& node, std::vector<engine::Button*>& out) {
    if (!node.is_visible()) return;
    if (auto* button = dynamic_cast<engine::Button*>(&node)) {
        if (button->accepts_touches() && on_screen(*button)) out.push_back(button);
    }
    for (engine::Node* child : drawing_order(node)) collect(*child, out);
}

// Rows from the top down, each from the left; a row holds the buttons whose centres lie
// within half a button's height of its first one.
void reading_order(std::vector<engine::Button*>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Button* a, engine::Button* b) {
        return centre_of(*a).y > centre_of(*b).y;
    });
    std::vector<engine::Button*>::iterator row = buttons.begin();
    while (row != buttons.end()) {
        const engine::Vec2 first = centre_of(**row);
        const float half = (*row)->content_size().height * std::fabs((*row)->scale_y()) / 2;
        auto end = std::find_if(row, buttons.end(), [&](engine::Button* b) {
            return first.y - centre_of(*b).y > half;
        });
        std::stable_sort(row, end, [](engine::Button* a, engine::Button* b) {
            return centre_of(*a).x < centre_of(*b).x;
        });
        row = end;
    }
}

// The running scene's child that shares keys with the ring, if any.
KeyOwner* key_owner() {
    engine::Scene* scene = engine::Director::instance().running_scene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (!child->is_running() || !child->is_visible()) continue;
        if (auto* owner = dynamic_cast<KeyOwner*>(child)) return owner;
    }
    return nullptr;
}

bool is_arrow(KeyCode key) {
    return key == KeyCode::left || key == KeyCode::right || key == KeyCode::up ||
           key == KeyCode::down;
}

bool is_owners(KeyCode key) {
    return is_arrow(key) || key == KeyCode::w || key == KeyCode::a || key == KeyCode::s ||
           key == KeyCode::d || key == KeyCode::enter || key == KeyCode::space;
}

engine::Vec2 direction_of(KeyCode key) {
    switch (key) {
        case KeyCode::left:
            return {-1, 0};
        case KeyCode::right:
            return {1, 0};
        case KeyCode::up:
            return {0, 1};
        default:
            return {0, -1};
    }
}

}  // namespace

FocusRing::FocusRing() = default;

FocusRing::~FocusRing() {
    stop();
}

void FocusRing::start() {
    if (keys_) return;
    engine::EventDispatcher& events = engine::Director::instance().event_dispatcher();
    keys_ = engine::KeyListener::create();
    keys_->on_key_released = [this](const engine::KeyEvent& key) { on_key(key); };
    events.add_listener_with_fixed_priority(keys_, 1);
    touches_ = engine::TouchListener::create();
    // Sees every touch first and claims none: a player who touches has left the keyboard.
    touches_->on_began = [this](const engine::Touch&) {
        shown_ = false;
        if (auto* mark = static_cast<FocusMark*>(mark_.get())) mark->set_target(nullptr);
        return false;
    };
    events.add_listener_with_fixed_priority(touches_, -1);
}

void FocusRing::stop() {
    engine::EventDispatcher& events = engine::Director::instance().event_dispatcher();
    if (keys_) events.remove_listener(keys_);
    if (touches_) events.remove_listener(touches_);
    keys_.reset();
    touches_.reset();
    if (engine::Node* mark = mark_.get()) mark->remove_from_parent(true);
    mark_ = {};
    focused_ = {};
    shown_ = false;
}

std::vector<engine::Button*> FocusRing::buttons_in_play() {
    std::vector<engine::Button*> out;
    engine::Scene* scene = engine::Director::instance().running_scene();
    if (!scene) return out;
    // The scene's layers and the parts of each (a panel, the status bar, a dialog): the
    // topmost part that holds buttons in play is the one in play.
    for (engine::Node* layer : drawing_order(*scene)) {
        if (!layer->is_visible()) continue;
        if (auto* button = dynamic_cast<engine::Button*>(layer)) {
            std::vector<engine::Button*> found;
            collect(*button, found);
            if (!found.empty()) out = std::move(found);
            continue;
        }
        for (engine::Node* part : drawing_order(*layer)) {
            std::vector<engine::Button*> found;
            collect(*part, found);
            if (!found.empty()) out = std::move(found);
        }
    }
    reading_order(out);
    return out;
}

engine::Button* FocusRing::marked() const {
    auto* button = static_cast<engine::Button*>(focused_.get());
    if (!button) return nullptr;
    const std::vector<engine::Button*> buttons = buttons_in_play();
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end() ? button : nullptr;
}

engine::Button* FocusRing::focused() const {
    if (!shown_) return nullptr;
    // The mark goes with its scene: a new scene starts without focus.
    const engine::Node* mark = mark_.get();
    if (!mark || mark->parent() != engine::Director::instance().running_scene()) return nullptr;
    return marked();
}

void FocusRing::on_key(const engine::KeyEvent& key) {
    const KeyCode code = key.code;
    if (code == KeyCode::tab) {
        step(key.shift ? -1 : +1);
        return;
    }
    if (is_owners(code)) {
        KeyOwner* owner = key_owner();
        if (!focused()) {
            if (owner && owner->take_key(key)) return;
        } else if (code != KeyCode::enter && code != KeyCode::space && owner &&
                   owner->take_key(key)) {
            hide();
            return;
        }
    }
    switch (code) {
        case KeyCode::left:
        case KeyCode::right:
        case KeyCode::up:
        case KeyCode::down:
            move(direction_of(code));
            break;
        case KeyCode::enter:
        case KeyCode::space:
            press();
            break;
        case KeyCode::m:
            press_switch("button_music");
            break;
        case KeyCode::s:
            press_switch("button_sound");
            break;
        default:
            break;
    }
}

// The first key only shows the focus: on the largest button (a dialog's main choice), the
// topmost of equal ones.
void FocusRing::step(int direction) {
    const std::vector<engine::Button*> buttons = buttons_in_play();
    if (buttons.empty()) return;
    engine::Button* from = focused();
    if (!from) {
        engine::Button* kept = shown_ ? nullptr : marked();
        if (kept) {
            show(kept);
            return;
        }
        engine::Button* largest = buttons.front();
        for (engine::Button* b : buttons) {
            if (area_of(*b) > area_of(*largest) * 1.01f) largest = b;
        }
        show(largest);
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(buttons.size());
    const std::ptrdiff_t at = std::find(buttons.begin(), buttons.end(), from) - buttons.begin();
    show(buttons[static_cast<std::size_t>(((at + direction) % n + n) % n)]);
}

// The nearest button that way; straight ahead counts nearer than the same distance aside.
void FocusRing::move(engine::Vec2 direction) {
    engine::Button* from = focused();
    if (!from) {
        step(+1);
        return;
    }
    const engine::Vec2 here = centre_of(*from);
    engine::Button* best = nullptr;
    float best_cost = std::numeric_limits<float>::max();
    for (engine::Button* b : buttons_in_play()) {
        const engine::Vec2 d = centre_of(*b) - here;
        const float along = d.x * direction.x + d.y * direction.y;
        if (b == from || along <= 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float cost = along + 2 * across;
        if (cost < best_cost) {
            best_cost = cost;
            best = b;
        }
    }
    if (best) show(best);
}

void FocusRing::press() {
    engine::Button* button = focused();
    if (!button) {
        step(+1);
        return;
    }
    const engine::Vec2 at = centre_of(*button);
    button->click();
    follow_twin(at);
}

void FocusRing::press_switch(const char* prefix) {
    for (engine::Button* b : buttons_in_play()) {
        if (!b->name().starts_with(prefix)) continue;
        const bool had_focus = b == focused();
        const engine::Vec2 at = centre_of(*b);
        b->click();
        if (had_focus) follow_twin(at);
        return;
    }
}

// A switch swaps its button for its twin in the same place: the focus goes to the twin.
void FocusRing::follow_twin(engine::Vec2 at) {
    if (marked()) return;
    for (engine::Button* b : buttons_in_play()) {
        const engine::Vec2 d = centre_of(*b) - at;
        if (std::fabs(d.x) < 1 && std::fabs(d.y) < 1) {
            show(b);
            return;
        }
    }
}

void FocusRing::show(engine::Button* button) {
    focused_ = engine::WeakNode(button);
    shown_ = button != nullptr;
    place_mark(button);
}

void FocusRing::hide() {
    shown_ = false;
    if (auto* mark = static_cast<FocusMark*>(mark_.get())) mark->set_target(nullptr);
}

void FocusRing::place_mark(engine::Button* target) {
    engine::Scene* scene = engine::Director::instance().running_scene();
    if (!scene) return;
    auto* mark = static_cast<FocusMark*>(mark_.get());
    if (mark && mark->parent() != scene) {
        mark->remove_from_parent(true);
        mark = nullptr;
    }
    if (!mark) {
        mark = engine::make_node<FocusMark>();
        scene->add_child(mark, FocusMark::kZOrder);
        mark_ = engine::WeakNode(mark);
    }
    mark->set_target(target);
}

}  // namespace ui
