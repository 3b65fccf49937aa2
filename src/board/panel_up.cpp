/*
 * Connects the status bar nodes of the game layout with the model. Construction looks the nodes up
 * by name under the owner's node and fills them; after that, the refresh methods copy the model's
 * current values into the labels and the time bar. Nothing here watches the model, so whoever
 * changes score or time must call the matching refresh.
 */
#include "board/panel_up.h"

#include "board/board_owner.h"
#include "engine/widgets/button.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/text_bmfont.h"
#include "model/morvek_manager.h"
#include "text/pf.h"
#include "ui/pui.h"

namespace {

// A node missing from the layout, or of another kind, is skipped rather than trusted.
template <class T>
T* find(BoardOwner* owner, std::string_view name) {
    return dynamic_cast<T*>(PUI::of_find_by_name(owner->owner_node(), name));
}

void set_text(engine::TextBMFont* label, int64_t value) {
    if (label != nullptr) label->set_string(PF::tostring(value));
}

}  // namespace

PanelUp::PanelUp(BoardOwner* game_layer) : owner(game_layer) {
    of_init();
    of_refresh();
}

PanelUp::~PanelUp() {
    *self_ = nullptr;
}

void PanelUp::of_init() {
    if (owner == nullptr) return;
    label_level = find<engine::TextBMFont>(owner, "label_level");
    set_text(label_level, g->game_level);
    label_score = find<engine::TextBMFont>(owner, "label_score");
    label_max = find<engine::TextBMFont>(owner, "label_max");
    of_refresh();
    if (auto* pause = find<engine::Button>(owner, "button_pause")) {
        // The listener holds its own share of the pointer cell, so the cell can still be read
        // after the panel is destroyed.
        pause->set_click_listener([self = self_](engine::Button*) {
            if (*self != nullptr) (*self)->onPause();
        });
    }
    progress_time = find<engine::LoadingBar>(owner, "progress_time");
    of_refresh_progress();
}

void PanelUp::of_refresh() {
    set_text(label_score, g->score_current);
    set_text(label_max, g->score_max);
}

void PanelUp::of_refresh_progress() {
    // An untimed level leaves the bar as it is, and the division below never sees a zero total.
    // With 45 of 60 seconds left the bar shows 75 percent.
    if (progress_time == nullptr || g->time_total < 1) return;
    progress_time->set_percent(static_cast<float>(g->time_left) * 100.0f /
                               static_cast<float>(g->time_total));
}

void PanelUp::onPause() {
    if (owner != nullptr) owner->do_pause();
}
