#pragma once
// DialogPause: the pause menu (resume, home, retry, the music and sound switches). It asks the
// host for a full-screen advertisement at once and another 3.0 s later, and shows the host's
// in-layout advertisement when both availability checks say yes. Closed by its listener.

#include "scenes/dialogs/dialog_action.h"
#include "scenes/dialogs/dialog_pub.h"

namespace engine {
class Button;
}

class DialogPause : public DialogPub {
public:
    // Null when the dialog cannot be made; otherwise autoreleased, counted as open.
    static DialogPause* create() { return engine::make_initialized_node<DialogPause>(); }

    void on_resume();
    void on_menu();
    void on_retry();
    void on_sound();
    void on_music();
    // Shows exactly one button of each switch pair, for the model's flags.
    void of_set_button();
    void of_show_full_ad();

    // Nodes of the layout, not owned; null when the layout lacks them.
    engine::Button* button_music = nullptr;
    engine::Button* button_music2 = nullptr;
    engine::Button* button_sound = nullptr;
    engine::Button* button_sound2 = nullptr;

protected:
    void of_init_ui() override;

private:
    void report(DialogAction action);
};
