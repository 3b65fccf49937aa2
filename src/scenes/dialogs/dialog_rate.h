#pragma once
// DialogRate: invites the player to rate the game or to send a suggestion by mail. Any of its
// buttons closes it; with a listener, DA_RATE_CLOSE is reported first.

#include "scenes/dialogs/dialog_pub.h"

class DialogRate : public DialogPub {
public:
    // Null when the dialog cannot be made; otherwise autoreleased, counted as open.
    static DialogRate* create() { return engine::make_initialized_node<DialogRate>(); }

    void on_close();
    void on_likeit();
    void on_email();

protected:
    void of_init_ui() override;
};
