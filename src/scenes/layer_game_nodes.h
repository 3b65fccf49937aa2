#pragma once
// Small node helpers shared by the game layer's sources.

#include <functional>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_bmfont.h"
#include "ui/pui.h"

namespace layer_game_nodes {

// Connects the named button below root to fn; a missing button is skipped.
inline engine::Button* bind_button(engine::Node* root, std::string_view name,
                                   std::function<void()> fn) {
    auto* button = dynamic_cast<engine::Button*>(PUI::of_find_by_name(root, name));
    if (button) button->set_click_listener([fn = std::move(fn)](engine::Button*) { fn(); });
    return button;
}

inline void show_named(engine::Node* root, std::string_view name, bool visible) {
    if (engine::Node* node = PUI::of_find_by_name(root, name)) node->set_visible(visible);
}

inline void set_text(engine::Node* root, std::string_view name, std::string_view text) {
    if (auto* label = dynamic_cast<engine::TextBMFont*>(PUI::of_find_by_name(root, name))) {
        label->set_string(text);
    }
}

// Removes the named node below root with clean-up; nothing when there is none.
inline void remove_named(engine::Node* root, std::string_view name) {
    if (engine::Node* node = PUI::of_find_by_name(root, name)) node->remove_from_parent(true);
}

}  // namespace layer_game_nodes
