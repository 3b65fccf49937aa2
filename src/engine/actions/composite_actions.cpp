/*
 * Runs other actions as one: in order, side by side, or over and over. A child's step() hands back
 * the time it did not use, and passing that on lets the next child or pass begin in the middle of
 * a tick instead of a tick late. The composites start their children themselves and call finish()
 * once their own end condition holds. After a child steps, is_stopped() is checked before anything
 * else, because the child may have run code that stopped its parent.
 */
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

// The loops below call through their children unchecked, so nulls are dropped once, on
// construction.
std::vector<ActionPtr> without_nulls(std::vector<ActionPtr> actions) {
    std::erase(actions, nullptr);
    return actions;
}

std::vector<ActionPtr> clones(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> out;
    for (const ActionPtr& a : actions) {
        // A child whose clone() gives null is left out, which keeps the copy free of nulls too.
        if (ActionPtr c = a->clone()) out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

// ---- sequence ----

Sequence::Sequence(std::vector<ActionPtr> actions) : actions_(without_nulls(std::move(actions))) {}
Sequence::Sequence(const Sequence& other) : ActionOf(other), actions_(clones(other.actions_)) {}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    current_started_ = false;
}

double Sequence::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    while (current_ < actions_.size()) {
        // Held: a call inside may stop this sequence and drop the node's reference.
        ActionPtr child = actions_[current_];
        if (!current_started_) {
            child->start(target());
            current_started_ = true;
        }
        const double left = child->step(dt);
        if (is_stopped()) return 0;
        if (!child->is_done()) return 0;
        // If the first child gets 0.4 s and hands back 0.1, the second starts in this same call
        // with 0.1.
        dt = left;
        ++current_;
        current_started_ = false;
    }
    finish();
    return dt;
}

void Sequence::stop() {
    // Earlier children are done and later ones not started, so at most the current one has
    // anything to stop.
    if (current_started_ && current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

double Sequence::duration() const {
    double total = 0;
    for (const ActionPtr& a : actions_) total += a->duration();
    return total;
}

// ---- spawn ----

Spawn::Spawn(std::vector<ActionPtr> actions) : actions_(without_nulls(std::move(actions))) {}
Spawn::Spawn(const Spawn& other) : ActionOf(other), actions_(clones(other.actions_)) {}

void Spawn::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    for (const ActionPtr& a : actions_) a->start(target);
}

double Spawn::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    elapsed_ += dt;
    bool all_done = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        ActionPtr child = actions_[i];
        if (!child->is_done()) child->step(dt);
        if (is_stopped()) return 0;
        all_done = all_done && child->is_done();
    }
    if (!all_done) return 0;
    finish();
    // The longest child sets the end: with children of 0.4 s and 1.0 s and 1.1 s elapsed, 0.1 is
    // left over.
    return std::max(0.0, elapsed_ - duration());
}

void Spawn::stop() {
    for (const ActionPtr& a : actions_) {
        if (!a->is_done()) a->stop();
    }
    Action::stop();
}

double Spawn::duration() const {
    double longest = 0;
    for (const ActionPtr& a : actions_) longest = std::max(longest, a->duration());
    return longest;
}

// ---- repeat ----

Repeat::Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}

Repeat::Repeat(const Repeat& other)
    : ActionOf(other), inner_(other.inner_ ? other.inner_->clone() : nullptr), times_(other.times_) {}

void Repeat::start(Node* target) {
    Action::start(target);
    done_count_ = 0;
    if (inner_) inner_->start(target);
}

double Repeat::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    // Zero times ends at the first step with dt unused. A negative count never meets the limit
    // further down, so it repeats until stopped.
    if (!inner_ || times_ == 0) {
        finish();
        return dt;
    }
    // An inner action without duration runs once per step, so forever never spins.
    const bool timeless = inner_->duration() <= time_epsilon;
    for (;;) {
        const double left = inner_->step(dt);
        if (is_stopped()) return 0;
        if (!inner_->is_done()) return 0;
        ++done_count_;
        if (times_ > 0 && done_count_ >= times_) {
            finish();
            return left;
        }
        inner_->start(target());
        if (timeless && times_ < 0) return 0;
        // With an inner action of 0.2 s, a dt of 0.5 completes two passes and puts the last 0.1
        // into a third.
        dt = left;
    }
}

void Repeat::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

double Repeat::duration() const {
    if (times_ < 0) return forever;
    return inner_ ? inner_->duration() * times_ : 0;
}


}  // namespace engine
