#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/scene/node.h"

namespace engine {

// Times within this of a duration count as reached, so that 30 frames of 1/60 s complete
// a 0.5 s interval although the sum in floating point may fall a hair short.
inline constexpr double time_epsilon = 1e-6;
inline constexpr double forever = std::numeric_limits<double>::infinity();

// Something that changes a node over time. Runs on one node at a time (clone() gives a
// fresh copy). Time is always handed in: nothing here reads a clock.
class Action : public std::enable_shared_from_this<Action> {
public:
    Action() = default;
    virtual ~Action() = default;
    Action& operator=(const Action&) = delete;

    // Binds to the node and resets progress; called again when a repeat restarts it.
    virtual void start(Node* target);
    // Advances by dt seconds. Once done, returns the part of dt it did not use (the time
    // handed over to what comes next); returns 0 while still running.
    virtual double step(double dt) = 0;
    // Ends early (stop_all_actions, removal): no further steps.
    virtual void stop();
    // Seconds from start to done: 0 for instant actions, `forever` for endless ones.
    virtual double duration() const = 0;
    virtual ActionPtr clone() const { return nullptr; }

    bool is_done() const { return done_; }
    bool is_stopped() const { return stopped_; }
    // The node it was last started on; null before that and once that node is freed.
    Node* target() const { return target_.get(); }
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }

protected:
    // A copy has the settings of its kind and none of the progress: no node, no tag, not done.
    Action(const Action&) : std::enable_shared_from_this<Action>() {}
    void finish() { done_ = true; }

private:
    friend class Node;
    std::uint64_t run_serial_ = 0;  // when Node::run_action took it, in run order
    WeakNode target_;
    int tag_ = -1;
    bool done_ = false;
    bool stopped_ = false;
};

// Runs once, on the step after it was started, and hands the whole step on.
class InstantAction : public Action {
public:
    double step(double dt) override;
    double duration() const override { return 0; }

protected:
    virtual void execute() = 0;
};

// Lasts duration seconds; update(t) gets the fraction 0..1, exactly 1 at the end.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration);
    IntervalAction(const IntervalAction& other) : Action(other), duration_(other.duration_) {}

    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }

protected:
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

// An action kind's create() and clone() in one place. create() takes Params, the arguments
// of the kind's constructor (named, so that braced arguments such as {x, y} still work);
// clone() copies the kind, which copies its settings and none of its progress (composites
// clone their parts in their copy constructors).
template <class Kind, class Base, class... Params>
class ActionOf : public Base {
public:
    using Base::Base;

    static std::shared_ptr<Kind> create(Params... params) {
        return std::make_shared<Kind>(std::move(params)...);
    }
    ActionPtr clone() const override {
        return std::make_shared<Kind>(static_cast<const Kind&>(*this));
    }
};

}  // namespace engine
