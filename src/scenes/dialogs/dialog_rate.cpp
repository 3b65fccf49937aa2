/*
 * Wires three buttons that all end in on_close; two of them first send their request to the host.
 * The dialog closes itself, so it passes null to the listener, which then has no dialog to close.
 */
#include "scenes/dialogs/dialog_rate.h"

#include <string_view>

#include "engine/widgets/button.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "scenes/dialogs/dialog_listener.h"
#include "ui/pui.h"

namespace {

// A missing name and a node of another type both make the cast null, and the button is then left
// without a handler.
template <class Handler>
void bind(engine::Node* root, std::string_view name, Handler handler) {
    if (auto* button = dynamic_cast<engine::Button*>(PUI::of_find_by_name(root, name))) {
        button->set_click_listener([handler](engine::Button*) { handler(); });
    }
}

}  // namespace

void DialogRate::of_init_ui() {
    engine::Node* layout =
        PUI::of_create_dialog(this, "csb_ui1/dialog_rate.csb", 0, g->scale_ui, 40);
    bind(layout, "button_close", [this] { on_close(); });
    bind(layout, "button_like_it", [this] { on_likeit(); });
    bind(layout, "button_suggest", [this] { on_email(); });
}

void DialogRate::on_close() {
    if (listener) listener->doDialogAction(nullptr, DA_RATE_CLOSE);
    of_close_dialog();
    // The dialog may be freed by now; only the model is used from here.
    g->play_sound("music/combo0.ogg");
}

void DialogRate::on_likeit() {
    PFJava::of_static_call_pubfun_void("of_rate");
    on_close();
}

void DialogRate::on_email() {
    PFJava::of_static_call_pubfun_void("of_mail");
    on_close();
}
