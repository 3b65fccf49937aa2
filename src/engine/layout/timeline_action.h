#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/action.h"
#include "engine/actions/timeline.h"
#include "engine/scene/retained.h"

namespace engine {

class Node;

// Plays a layout timeline on the root node it runs on: tracks find their nodes by name in
// that tree when the action starts. Whole frames advance at fps x speed per second of the
// engine clock; frame `start` shows at once.
class TimelineAction : public Action {
public:
    explicit TimelineAction(std::shared_ptr<const TimelineDesc> timeline);
    static std::shared_ptr<TimelineAction> create(std::shared_ptr<const TimelineDesc> timeline);

    // Frames a to b (b < 0: the last frame), clamped to the timeline. Once: done at frame b,
    // then the finished callback runs. Loop: after b comes a again, until stopped.
    // Before run_action: sets the range. While running: jumps to the new range. Once
    // finished (also from the finished callback): runs again on the same root, from the next
    // frame, if that root still exists. A stopped timeline stays stopped.
    void play(int start, int end, bool loop);
    // A named animation range; false (nothing changes) when there is no such animation.
    bool play(std::string_view animation, bool loop);
    // Runs once when a non-looping play reaches its end frame. It may remove the root or
    // play again. Reach this timeline through a plain pointer here: a shared_ptr captured
    // by the callback would keep the timeline alive forever.
    void set_finished_callback(std::function<void()> callback) { finished_ = std::move(callback); }

    int current_frame() const { return current_; }
    int start_frame() const { return start_; }
    int end_frame() const { return end_; }
    bool is_looping() const { return loop_; }
    const TimelineDesc& timeline() const { return *timeline_; }

    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;
    ActionPtr clone() const override;

    // Applies one frame to the bound nodes (also usable while paused, e.g. by tools).
    void apply_frame(int frame);

private:
    struct Binding {
        const TimelineTrack* track;
        // Held: the tree may drop it while the timeline runs. Empty for the root itself,
        // which owns this action (holding it would keep it alive forever).
        Retained<Node> node;
    };

    void bind(Node* root);
    double frames_per_second() const;

    std::shared_ptr<const TimelineDesc> timeline_;
    std::vector<Binding> bindings_;
    std::function<void()> finished_;
    int start_ = 0;
    int end_ = 0;
    bool loop_ = false;
    int current_ = -1;
    double elapsed_ = 0;
};

// Sets one track's value on a node, by the node's kind (percent on loading bars, frames on
// sprites and images, text on text labels).
void apply_track_value(Node& node, TrackProperty property, const KeyValue& value);

}  // namespace engine
