/*
 * Changes a node's position, scale, rotation, opacity or picture over time. start() records what
 * the node has now, and update(t) works out the new value from that record and t, the share of the
 * way covered. Nothing is added to the previous tick's value, so rounding errors do not build up.
 * Where the end is absolute, start() calls its base first, because the distance is taken from the
 * start_ that the base fills in.
 */
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/scene/node.h"
#include "engine/draw/sprite.h"

namespace engine {

namespace {

// In double, so t == 1 lands exactly on b.
float lerp(float a, float b, double t) {
    const double da = a;
    return static_cast<float>(da + (static_cast<double>(b) - da) * t);
}

}  // namespace

// ---- move ----

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
}

void MoveBy::update(double t) {
    target()->set_position(lerp(start_.x, start_.x + delta_.x, t),
                           lerp(start_.y, start_.y + delta_.y, t));
}

void MoveTo::start(Node* target) {
    MoveBy::start(target);
    delta_ = end_ - start_;
}

void MoveTo::update(double t) {
    // Aims at end_ itself, since start_ + delta_ in float can miss it by a rounding step.
    target()->set_position(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

// ---- jump ----

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
}

void JumpBy::update(double t) {
    // Each jump is a parabola that is 0 at both ends and `height` in the middle.
    const double phase = std::fmod(t * jumps_, 1.0);
    // With height_ 80, a phase of 0.25 gives 60 and 0.5 gives 80. The end is set to 0 outright, so
    // the landing does not depend on what fmod returns there.
    const double arc = (t >= 1.0) ? 0.0 : 4.0 * height_ * phase * (1.0 - phase);
    target()->set_position(lerp(start_.x, start_.x + delta_.x, t),
                           static_cast<float>(lerp(start_.y, start_.y + delta_.y, t) + arc));
}

void JumpTo::start(Node* target) {
    JumpBy::start(target);
    delta_ = end_ - start_;
}

void JumpTo::update(double t) {
    JumpBy::update(t);
    // The base adds delta_ back to start_, which may round to a point just beside end_, so the
    // last update sets it exactly.
    if (t >= 1.0) target()->set_position(end_);
}

// ---- scale ----

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    start_x_ = target->scale_x();
    start_y_ = target->scale_y();
}

void ScaleTo::update(double t) {
    target()->set_scale(lerp(start_x_, end_x_, t), lerp(start_y_, end_y_, t));
}

// ---- rotate ----

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->rotation();
}

void RotateBy::update(double t) {
    target()->set_rotation(lerp(start_, start_ + delta_, t));
}

void RotateTo::start(Node* target) {
    RotateBy::start(target);
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns on to 370 instead of almost all the way back.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}

// ---- fade ----

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->opacity();
}

void FadeTo::update(double t) {
    // Rounded before the cast, which would otherwise cut 254.6 down to 254.
    target()->set_opacity(static_cast<std::uint8_t>(std::lround(lerp(start_, end_, t))));
}

// ---- frame animation ----


Animate::Animate(Animation animation)
    : ActionOf(animation.duration()), animation_(std::move(animation)) {}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    // No frame has index -1, so the first update sets a picture even when it is frame 0.
    shown_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) original_ = sprite->sprite_frame();
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target());
    const auto count = static_cast<int>(animation_.frames.size());
    if (!sprite || count == 0) return;
    if (t >= 1.0 && animation_.restore_original_frame) {
        sprite->set_sprite_frame(original_);
        return;
    }
    const int loops = animation_.loops < 1 ? 1 : animation_.loops;
    const auto total = static_cast<double>(count) * loops;
    // Frame k shows from k/total of the way; the last frame stays at t = 1.
    auto index = static_cast<int>(std::floor(t * total + time_epsilon));
    // With 4 frames and 2 loops, t = 0.5 gives 4, which wraps to frame 0. At t = 1 the result is
    // 8, one past the end, and is pulled back to 7, which is frame 3.
    if (index >= count * loops) index = count * loops - 1;
    index %= count;
    if (index == shown_) return;
    shown_ = index;
    sprite->set_sprite_frame(animation_.frames[static_cast<std::size_t>(index)]);
}

void Animate::stop() {
    // Must be tested before the base stop() changes the state. A finished animation has had its
    // restore in update(), and a repeated stop should not overwrite a picture set since.
    if (animation_.restore_original_frame && !is_stopped() && !is_done()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->set_sprite_frame(original_);
    }
    IntervalAction::stop();
}

}  // namespace engine
