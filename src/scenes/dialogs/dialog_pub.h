#pragma once
// DialogPub: the base of the game scene's modal dialogs. It counts open dialogs in the model
// (the game refuses to pause while one is open) and closes a dialog.

#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/node.h"

class DialogListener;

class DialogPub : public engine::Layer {
public:
    DialogPub();
    // A dialog lowers the count when its scene frees it unclosed, so that a scene closed over
    // an open dialog does not block every later pause.
    ~DialogPub() override;

    // Every dialog that exists, on stage or not: an outside check counts the ones on stage
    // without looking at every node's type.
    static const std::vector<const DialogPub*>& live();

    // Raises the open-dialog count and builds the content (of_init_ui).
    bool init() override;
    // Removes the dialog with clean-up and lowers the count; nothing of it is touched after.
    // A second call does nothing.
    void of_close_dialog();

    engine::Node* owner = nullptr;
    DialogListener* listener = nullptr;

protected:
    virtual void of_init_ui() = 0;

private:
    bool counted_ = false;
};
