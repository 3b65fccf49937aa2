#include "scenes/dialogs/dialog_pub.h"

#include <algorithm>

#include "model/morvek_manager.h"
#include "ui/pui.h"

namespace {

// Screens this small show a dialog without its backdrop.
bool is_very_small_screen() {
    return g->visible_size.height < 321.0f && g->visible_size.width < 241.0f;
}

std::vector<const DialogPub*>& live_dialogs() {
    static std::vector<const DialogPub*> dialogs;
    return dialogs;
}

}  // namespace

DialogPub::DialogPub() {
    live_dialogs().push_back(this);
}

DialogPub::~DialogPub() {
    if (counted_) g->dialog_closed();
    auto& dialogs = live_dialogs();
    dialogs.erase(std::find(dialogs.begin(), dialogs.end(), this));
}

const std::vector<const DialogPub*>& DialogPub::live() {
    return live_dialogs();
}

bool DialogPub::init() {
    if (!engine::Layer::init()) return false;
    listener = nullptr;
    g->dialog_opened();
    counted_ = true;
    of_init_ui();
    if (is_very_small_screen()) {
        if (engine::Node* back = PUI::of_find_by_name(this, "sprite_dialog_back")) {
            back->remove_from_parent(true);
        }
    }
    return true;
}

void DialogPub::of_close_dialog() {
    if (!counted_) return;
    counted_ = false;
    remove_from_parent(true);
    g->dialog_closed();
}
