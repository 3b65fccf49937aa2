#pragma once

#include "scenes/dialogs/dialog_action.h"

class DialogPub;

// Receives a dialog's choice. A dialog that passes itself expects the listener to close it.
class DialogListener {
public:
    virtual void doDialogAction(DialogPub* dialog, DialogAction action) = 0;

protected:
    ~DialogListener() = default;
};
