#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/scene/action.h"
#include "engine/actions/animation.h"
#include "engine/core/geometry.h"

namespace engine {

// ---- instant ----

class Call : public ActionOf<Call, InstantAction, std::function<void()>> {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void execute() override;

private:
    // Cloning copies the function with its captures, so captured pointers must stay valid for as
    // long as any copy may run.
    std::function<void()> fn_;
};

class Show : public ActionOf<Show, InstantAction> {
protected:
    void execute() override;
};

class Hide : public ActionOf<Hide, InstantAction> {
protected:
    void execute() override;
};

// Removes the target from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionOf<RemoveSelf, InstantAction, bool> {
public:
    using ActionOf::create;
    // ActionOf::create takes exactly one bool, and the constructor's default does not carry over
    // to it, so the call without arguments needs its own overload.
    static std::shared_ptr<RemoveSelf> create() { return create(true); }
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}

protected:
    void execute() override;

private:
    bool cleanup_;
};

// ---- interval ----

class Delay : public ActionOf<Delay, IntervalAction, double> {
public:
    using ActionOf::ActionOf;

protected:
    // Nothing to change on the node: counting the elapsed time in the base class is the whole
    // effect.
    void update(double) override {}
};

class MoveBy : public ActionOf<MoveBy, IntervalAction, double, Vec2> {
public:
    MoveBy(double seconds, Vec2 delta) : ActionOf(seconds), delta_(delta) {}
    void start(Node* target) override;

protected:
    void update(double t) override;
    Vec2 delta_;
    Vec2 start_;
};

// Ends exactly on the position, which start + (end - start) in floats may miss by a bit.
class MoveTo : public ActionOf<MoveTo, MoveBy, double, Vec2> {
public:
    // The delta is passed as zero because the distance depends on where the node stands, which is
    // not known before start().
    MoveTo(double seconds, Vec2 position) : ActionOf(seconds, Vec2{}), end_(position) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    Vec2 end_;
};

// Jumps along delta: `jumps` arcs of the given height.
class JumpBy : public ActionOf<JumpBy, IntervalAction, double, Vec2, float, int> {
public:
    // A jump count below 1 becomes 1, so 0 or -3 gives a single arc and jumps_ is at least 1 for
    // the code that uses it.
    JumpBy(double seconds, Vec2 delta, float height, int jumps)
        : ActionOf(seconds), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void start(Node* target) override;

protected:
    void update(double t) override;
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
};

class JumpTo : public ActionOf<JumpTo, JumpBy, double, Vec2, float, int> {
public:
    // Height and count go through the JumpBy constructor, so the same lower limit holds here.
    JumpTo(double seconds, Vec2 position, float height, int jumps)
        : ActionOf(seconds, Vec2{}, height, jumps), end_(position) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionOf<ScaleTo, IntervalAction, double, float, float> {
public:
    using ActionOf::create;
    // Uniform scaling: one factor is used for both axes. The inherited create() always wants both,
    // so this overload supplies the second.
    static std::shared_ptr<ScaleTo> create(double seconds, float scale) {
        return create(seconds, scale, scale);
    }
    ScaleTo(double seconds, float scale) : ScaleTo(seconds, scale, scale) {}
    ScaleTo(double seconds, float sx, float sy) : ActionOf(seconds), end_x_(sx), end_y_(sy) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    float end_x_, end_y_;
    float start_x_ = 1, start_y_ = 1;
};

class RotateBy : public ActionOf<RotateBy, IntervalAction, double, float> {
public:
    // The angle is taken as given, not reduced to one turn: 360 is a full turn and not zero.
    RotateBy(double seconds, float degrees) : ActionOf(seconds), delta_(degrees) {}
    void start(Node* target) override;

protected:
    void update(double t) override;
    float delta_;
    float start_ = 0;
};

// Turns the shorter way to the given angle.
class RotateTo : public ActionOf<RotateTo, RotateBy, double, float> {
public:
    // The turn starts as zero, since the shorter way can only be chosen once the node's angle is
    // known.
    RotateTo(double seconds, float degrees) : ActionOf(seconds, 0.0f), end_(degrees) {}
    void start(Node* target) override;

private:
    float end_;
};

class FadeTo : public ActionOf<FadeTo, IntervalAction, double, std::uint8_t> {
public:
    // The end is an absolute opacity from 0 to 255, not a change relative to the present one.
    FadeTo(double seconds, std::uint8_t opacity) : ActionOf(seconds), end_(opacity) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

class FadeIn : public ActionOf<FadeIn, FadeTo, double> {
public:
    explicit FadeIn(double seconds) : ActionOf(seconds, std::uint8_t{255}) {}
};

// Adds only the end value 0 to FadeTo. It does not remove the node, so callers that want it gone
// put a RemoveSelf after it in a Sequence.
class FadeOut : public ActionOf<FadeOut, FadeTo, double> {
public:
    explicit FadeOut(double seconds) : ActionOf(seconds, std::uint8_t{0}) {}
};

// Frame animation on a Sprite target (other targets: the time passes, nothing shows).
class Animate : public ActionOf<Animate, IntervalAction, Animation> {
public:
    // Takes no seconds, unlike the other interval kinds: the length has to come from the animation
    // itself.
    explicit Animate(Animation animation);
    void start(Node* target) override;
    void stop() override;

protected:
    void update(double t) override;

private:
    Animation animation_;
    SpriteFrame original_;
    // Starts at -1, a value no frame index has.
    int shown_ = -1;
};

// ---- composite ----

// Runs its actions one after another; the time one leaves over goes to the next.
class Sequence : public ActionOf<Sequence, Action, std::vector<ActionPtr>> {
public:
    using ActionOf::create;
    // Lets callers list actions of different kinds in braces, each converted to ActionPtr. The
    // pointers are copied, so an action the caller also keeps is shared with the sequence and not
    // cloned.
    static std::shared_ptr<Sequence> create(std::initializer_list<ActionPtr> actions) {
        return create(std::vector<ActionPtr>(actions));
    }
    explicit Sequence(std::vector<ActionPtr> actions);
    // A default copy would share the parts, and two running sequences would then advance the same
    // objects; an action runs on one node at a time.
    Sequence(const Sequence& other);
    void start(Node* target) override;
    // If a Delay of 0.2 seconds gets a step of 0.5, it returns 0.3, which the next action receives
    // in the same step, so long frames do not stretch the sequence.
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    std::vector<ActionPtr> actions_;
    std::size_t current_ = 0;
    // Parts are started when their turn comes and not all at the beginning: a second MoveTo has to
    // set off from where the first one ended.
    bool current_started_ = false;
};

// Runs its actions at the same time; done when the longest is done.
class Spawn : public ActionOf<Spawn, Action, std::vector<ActionPtr>> {
public:
    using ActionOf::create;
    static std::shared_ptr<Spawn> create(std::initializer_list<ActionPtr> actions) {
        return create(std::vector<ActionPtr>(actions));
    }
    explicit Spawn(std::vector<ActionPtr> actions);
    Spawn(const Spawn& other);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    // Parts of 0.6 and 1.5 seconds give 1.5, so what follows in a Sequence waits for the slowest
    // part.
    double duration() const override;

private:
    std::vector<ActionPtr> actions_;
    double elapsed_ = 0;
};

// Runs the inner action `times` times (RepeatForever: until stopped).
class Repeat : public ActionOf<Repeat, Action, ActionPtr, int> {
public:
    Repeat(ActionPtr inner, int times);
    Repeat(const Repeat& other);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

protected:
    // The same object serves every round and is started again for each, so its start() must reset
    // all progress.
    ActionPtr inner_;
    int times_;  // < 0: forever
    int done_count_ = 0;
};

class RepeatForever : public ActionOf<RepeatForever, Repeat, ActionPtr> {
public:
    // The negative count is what makes it endless; in a Sequence, nothing after it would get its
    // turn.
    explicit RepeatForever(ActionPtr inner) : ActionOf(std::move(inner), -1) {}
};

}  // namespace engine
