#include "engine/actions/actions.h"
#include "engine/scene/node.h"

namespace engine {

std::shared_ptr<Call> Call::create(std::function<void()> fn) {
    return std::make_shared<Call>(std::move(fn));
}
ActionPtr Call::clone() const {
    return std::make_shared<Call>(fn_);
}
void Call::execute() {
    if (fn_) fn_();
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
ActionPtr Show::clone() const {
    return create();
}
void Show::execute() {
    target()->set_visible(true);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
ActionPtr Hide::clone() const {
    return create();
}
void Hide::execute() {
    target()->set_visible(false);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::make_shared<RemoveSelf>(cleanup);
}
ActionPtr RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::execute() {
    target()->remove_from_parent(cleanup_);
}

}  // namespace engine
