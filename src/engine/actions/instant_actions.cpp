/*
 * One-shot actions: execute() does the whole effect at once, on the target node or by calling a
 * stored function.
 */
#include "engine/actions/actions.h"
#include "engine/scene/node.h"

namespace engine {

void Call::execute() {
    if (fn_) fn_();
}

void Show::execute() {
    target()->set_visible(true);
}

void Hide::execute() {
    target()->set_visible(false);
}

void RemoveSelf::execute() {
    target()->remove_from_parent(cleanup_);
}

}  // namespace engine
