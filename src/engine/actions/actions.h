#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/animation.h"
#include "engine/scene/geometry.h"

namespace engine {

// ---- instant ----

class Call : public InstantAction {
public:
    static std::shared_ptr<Call> create(std::function<void()> fn);
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    ActionPtr clone() const override;

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

class Show : public InstantAction {
public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;

protected:
    void execute() override;
};

class Hide : public InstantAction {
public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;

protected:
    void execute() override;
};

// Removes the target from its parent (with clean-up unless told otherwise).
class RemoveSelf : public InstantAction {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    ActionPtr clone() const override;

protected:
    void execute() override;

private:
    bool cleanup_;
};

// ---- interval ----

class Delay : public IntervalAction {
public:
    static std::shared_ptr<Delay> create(double seconds);
    using IntervalAction::IntervalAction;
    ActionPtr clone() const override;

protected:
    void update(double) override {}
};

class MoveBy : public IntervalAction {
public:
    static std::shared_ptr<MoveBy> create(double seconds, Vec2 delta);
    MoveBy(double seconds, Vec2 delta) : IntervalAction(seconds), delta_(delta) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;
    Vec2 delta_;
    Vec2 start_;
};

// Ends exactly on the position, which start + (end - start) in floats may miss by a bit.
class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(double seconds, Vec2 position);
    MoveTo(double seconds, Vec2 position) : MoveBy(seconds, {}), end_(position) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;

private:
    Vec2 end_;
};

// Jumps along delta: `jumps` arcs of the given height.
class JumpBy : public IntervalAction {
public:
    static std::shared_ptr<JumpBy> create(double seconds, Vec2 delta, float height, int jumps);
    JumpBy(double seconds, Vec2 delta, float height, int jumps)
        : IntervalAction(seconds), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
};

class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(double seconds, Vec2 position, float height, int jumps);
    JumpTo(double seconds, Vec2 position, float height, int jumps)
        : JumpBy(seconds, {}, height, jumps), end_(position) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;

private:
    Vec2 end_;
};

class ScaleTo : public IntervalAction {
public:
    static std::shared_ptr<ScaleTo> create(double seconds, float scale);
    static std::shared_ptr<ScaleTo> create(double seconds, float sx, float sy);
    ScaleTo(double seconds, float sx, float sy) : IntervalAction(seconds), end_x_(sx), end_y_(sy) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;

private:
    float end_x_, end_y_;
    float start_x_ = 1, start_y_ = 1;
};

class RotateBy : public IntervalAction {
public:
    static std::shared_ptr<RotateBy> create(double seconds, float degrees);
    RotateBy(double seconds, float degrees) : IntervalAction(seconds), delta_(degrees) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;
    float delta_;
    float start_ = 0;
};

// Turns the shorter way to the given angle.
class RotateTo : public RotateBy {
public:
    static std::shared_ptr<RotateTo> create(double seconds, float degrees);
    RotateTo(double seconds, float degrees) : RotateBy(seconds, 0), end_(degrees) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

private:
    float end_;
};

class FadeTo : public IntervalAction {
public:
    static std::shared_ptr<FadeTo> create(double seconds, std::uint8_t opacity);
    FadeTo(double seconds, std::uint8_t opacity) : IntervalAction(seconds), end_(opacity) {}
    void start(Node* target) override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;

private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(double seconds);
    explicit FadeIn(double seconds) : FadeTo(seconds, 255) {}
    ActionPtr clone() const override;
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(double seconds);
    explicit FadeOut(double seconds) : FadeTo(seconds, 0) {}
    ActionPtr clone() const override;
};

// Frame animation on a Sprite target (other targets: the time passes, nothing shows).
class Animate : public IntervalAction {
public:
    static std::shared_ptr<Animate> create(Animation animation);
    explicit Animate(Animation animation);
    void start(Node* target) override;
    void stop() override;
    ActionPtr clone() const override;

protected:
    void update(double t) override;

private:
    Animation animation_;
    SpriteFrame original_;
    int shown_ = -1;
};

// ---- composite ----

// Runs its actions one after another; the time one leaves over goes to the next.
class Sequence : public Action {
public:
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<ActionPtr> actions);
    explicit Sequence(std::vector<ActionPtr> actions);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;
    ActionPtr clone() const override;

private:
    std::vector<ActionPtr> actions_;
    std::size_t current_ = 0;
    bool current_started_ = false;
};

// Runs its actions at the same time; done when the longest is done.
class Spawn : public Action {
public:
    static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<ActionPtr> actions);
    explicit Spawn(std::vector<ActionPtr> actions);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;
    ActionPtr clone() const override;

private:
    std::vector<ActionPtr> actions_;
    double elapsed_ = 0;
};

// Runs the inner action `times` times (RepeatForever: until stopped).
class Repeat : public Action {
public:
    static std::shared_ptr<Repeat> create(ActionPtr inner, int times);
    Repeat(ActionPtr inner, int times);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;
    ActionPtr clone() const override;

protected:
    ActionPtr inner_;
    int times_;  // < 0: forever
    int done_count_ = 0;
};

class RepeatForever : public Repeat {
public:
    static std::shared_ptr<RepeatForever> create(ActionPtr inner);
    explicit RepeatForever(ActionPtr inner) : Repeat(std::move(inner), -1) {}
    ActionPtr clone() const override;
};

}  // namespace engine
