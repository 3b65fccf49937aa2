#include "engine/layout/timeline_action.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/picture.h"
#include "engine/draw/sprite.h"
#include "engine/scene/node.h"
#include "engine/core/log.h"
#include "engine/widgets/image_view.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/text_bmfont.h"

namespace engine {
namespace {

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

void apply_frame_picture(Node& node, const PictureSource& picture) {
    if (auto* image = dynamic_cast<ImageView*>(&node)) {
        image->load_texture(picture);
    } else if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        const SpriteFrame frame = resolve_picture(picture);
        if (frame.valid()) sprite->set_sprite_frame(frame);
    }
}

void apply_text(Node& node, const std::string& text) {
    if (auto* bm = dynamic_cast<TextBMFont*>(&node)) bm->set_string(text);
    if (auto* atlas = dynamic_cast<LabelAtlas*>(&node)) atlas->set_string(text);
}

}  // namespace

void apply_track_value(Node& node, TrackProperty property, const KeyValue& value) {
    const auto& n = value.number;
    switch (property) {
        case TrackProperty::position:
            node.set_position(n[0], n[1]);
            break;
        case TrackProperty::x:
            node.set_position_x(n[0]);
            break;
        case TrackProperty::y:
            node.set_position_y(n[0]);
            break;
        case TrackProperty::scale:
            node.set_scale(n[0], n[1]);
            break;
        case TrackProperty::rotation:
            node.set_rotation(n[0]);
            break;
        case TrackProperty::opacity:
            node.set_opacity(to_byte(n[0]));
            break;
        case TrackProperty::color:
            node.set_color({to_byte(n[0]), to_byte(n[1]), to_byte(n[2])});
            break;
        case TrackProperty::anchor:
            node.set_anchor_point({n[0], n[1]});
            break;
        case TrackProperty::percent:
            if (auto* bar = dynamic_cast<LoadingBar*>(&node)) bar->set_percent(n[0]);
            break;
        case TrackProperty::visible:
            node.set_visible(value.flag);
            break;
        case TrackProperty::frame:
            apply_frame_picture(node, value.picture);
            break;
        case TrackProperty::text:
            apply_text(node, value.text);
            break;
    }
}

TimelineAction::TimelineAction(std::shared_ptr<const TimelineDesc> timeline)
    : timeline_(timeline ? std::move(timeline) : std::make_shared<const TimelineDesc>()) {
    play(0, -1, false);
}

std::shared_ptr<TimelineAction> TimelineAction::create(
    std::shared_ptr<const TimelineDesc> timeline) {
    return std::make_shared<TimelineAction>(std::move(timeline));
}

void TimelineAction::play(int start, int end, bool loop) {
    const int last = timeline_->duration;
    start_ = std::clamp(start, 0, last);
    end_ = end < 0 ? last : std::clamp(end, start_, last);
    loop_ = loop;
    elapsed_ = 0;
    current_ = -1;
    if (is_done() && !is_stopped()) {
        // Bindings were let go at the end: running again binds afresh.
        if (Node* root = target()) root->run_action(shared_from_this());
    } else if (target() && !is_stopped()) {
        apply_frame(start_);
    }
}

bool TimelineAction::play(std::string_view animation, bool loop) {
    const TimelineAnimation* range = timeline_->animation(animation);
    if (!range) return false;
    play(range->start, range->end, loop);
    return true;
}

void TimelineAction::start(Node* target) {
    Action::start(target);
    bind(target);
    elapsed_ = 0;
    current_ = -1;
    apply_frame(start_);
}

void TimelineAction::bind(Node* root) {
    bindings_.clear();
    if (!root) return;
    for (const TimelineTrack& track : timeline_->tracks) {
        Node* node = track.node.empty() ? root : root->find_descendant(track.node);
        if (!node) {
            log_warning("layout", "timeline track for missing node \"" + track.node + "\" skipped");
            continue;
        }
        bindings_.push_back({&track, node == root ? Retained<Node>() : Retained<Node>(node)});
    }
}

void TimelineAction::apply_frame(int frame) {
    if (frame == current_) return;
    current_ = frame;
    for (const Binding& b : bindings_) {
        Node* node = b.node ? b.node.get() : target();
        if (!node) continue;
        if (const auto value = sample_track(*b.track, frame))
            apply_track_value(*node, b.track->property, *value);
    }
}

// Documents bound fps and speed when they are read; a timeline made in code is held to a
// sane range here, so a frame number always fits an int.
double TimelineAction::frames_per_second() const {
    const double fps = static_cast<double>(timeline_->fps) * static_cast<double>(timeline_->speed);
    return std::isfinite(fps) ? std::clamp(fps, 1e-3, 1e6) : 60.0;
}

double TimelineAction::duration() const {
    return loop_ ? forever : (end_ - start_) / frames_per_second();
}

double TimelineAction::step(double dt) {
    if (is_done() || is_stopped()) return dt;
    elapsed_ += dt;
    const double fps = frames_per_second();
    // The epsilon lets 30 steps of 1/60 s land exactly on frame 30.
    const double frames = std::floor(elapsed_ * fps + 1e-6);
    const int span = end_ - start_;
    if (loop_) {
        apply_frame(span == 0 ? start_ : start_ + static_cast<int>(std::fmod(frames, span)));
        return 0;
    }
    if (frames < span) {
        apply_frame(start_ + static_cast<int>(frames));
        return 0;
    }
    apply_frame(end_);
    finish();
    // Done: hold the tree's nodes no longer (a caller may keep this timeline long after).
    bindings_.clear();
    const double left = std::max(0.0, elapsed_ - span / fps);
    // Last: the callback may remove the root and with it this action.
    if (finished_) {
        const std::function<void()> finished = finished_;
        finished();
    }
    return left;
}

void TimelineAction::stop() {
    Action::stop();
    bindings_.clear();
}

ActionPtr TimelineAction::clone() const {
    auto copy = create(timeline_);
    copy->play(start_, end_, loop_);
    copy->set_finished_callback(finished_);
    return copy;
}

}  // namespace engine
