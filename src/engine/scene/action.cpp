#include "engine/scene/action.h"

#include <algorithm>

namespace engine {

void Action::start(Node* target) {
    target_ = WeakNode(target);
    done_ = false;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
}

double InstantAction::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    finish();
    execute();
    return dt;
}

IntervalAction::IntervalAction(double duration) : duration_(std::max(0.0, duration)) {}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    elapsed_ += dt;
    if (elapsed_ + time_epsilon >= duration_) {
        finish();
        update(1.0);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0;
}

}  // namespace engine
