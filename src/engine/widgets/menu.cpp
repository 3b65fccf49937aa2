/*
 * Turns touches into selecting and activating menu items. touch_began picks an item and claims the
 * touch, touch_moved lets the selection follow the finger, and touch_ended or touch_cancelled
 * clears it. All of them change the selection through select, which keeps at most one item
 * selected. Disabling the menu or leaving the scene clears it like a cancel.
 */
#include "engine/widgets/menu.h"

#include "engine/scene/director.h"
#include "engine/widgets/menu_item.h"

namespace engine {

Menu* Menu::create() {
    auto* menu = make_node<Menu>();
    menu->set_content_size(Director::instance().visible_size());
    return menu;
}

Menu::Menu() : listener_(TouchListener::create()) {
    listener_->set_swallow_touches(true);
    listener_->on_began = [this](const Touch& t) { return touch_began(t); };
    listener_->on_moved = [this](const Touch& t) { touch_moved(t); };
    listener_->on_ended = [this](const Touch& t) { touch_ended(t); };
    listener_->on_cancelled = [this](const Touch&) { touch_cancelled(); };
}

void Menu::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) touch_cancelled();
}

void Menu::on_enter() {
    Node::on_enter();
    // This class's on_exit does not remove the listener itself, so a later entry may find it still
    // registered and must not add it twice.
    if (!listener_->is_registered())
        Director::instance().event_dispatcher().add_listener(listener_, this);
}

void Menu::on_exit() {
    touch_cancelled();
    Node::on_exit();
}

MenuItem* Menu::item_at(Vec2 world_point) const {
    const auto& kids = children();
    // Walks backwards so that the later of two overlapping children is found first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->is_enabled() && item->is_visible() && item->hit_test(world_point))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item stop here, so selected() runs once on entering it, not on each move.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = Retained<MenuItem>(item);
    if (item) item->selected();
}

bool Menu::touch_began(const Touch& touch) {
    if (!enabled_ || !is_visible_in_tree() || selected_) return false;
    MenuItem* item = item_at(touch.location);
    if (!item) return false;
    select(item);
    return true;
}

void Menu::touch_moved(const Touch& touch) {
    select(enabled_ ? item_at(touch.location) : nullptr);
}

void Menu::touch_ended(const Touch& touch) {
    MenuItem* item = enabled_ ? item_at(touch.location) : nullptr;
    const bool hit = item && item == selected_.get();
    // hit is worked out first because this empties selected_; the callback then finds the item
    // already unselected.
    select(nullptr);
    if (!hit) return;
    const Retained<MenuItem> hold(item);  // the callback may remove it
    item->activate();
}

void Menu::touch_cancelled() {
    select(nullptr);
}

}  // namespace engine
