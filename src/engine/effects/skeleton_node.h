#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/affine.h"
#include "engine/scene/node.h"
#include "engine/effects/skeleton_atlas.h"
#include "engine/effects/skeleton_data.h"

namespace engine {

class Texture;

// A skeleton with region attachments and keyframed animations on tracks
// (docs/effects-format.md). Time comes from the node's update on the engine clock.
class SkeletonNode : public Node {
public:
    static constexpr int track_count = 8;

    // JSON skeleton and text atlas by resource name; scale multiplies the whole skeleton.
    // A missing or damaged file gives an empty node (draws nothing) after one log line.
    static SkeletonNode* create(std::string_view skeleton_file, std::string_view atlas_file,
                                float scale = 1.0f);
    static SkeletonNode* create_with_data(SkeletonData data, SkeletonAtlas atlas,
                                          float scale = 1.0f);

    SkeletonNode(SkeletonData data, SkeletonAtlas atlas, float scale);

    bool has_skeleton() const { return !data_.empty(); }
    const SkeletonData& data() const { return data_; }

    // --- animation ---
    // Starts the animation on the track at once, dropping what the track played and queued.
    // An unknown name or track logs one line and changes nothing; returns false then.
    bool set_animation(int track, std::string_view name, bool loop);
    // Queues the animation after the track's current one ends (a looping one: at the end of
    // the pass in progress), plus delay seconds; on an empty track it starts after delay.
    bool add_animation(int track, std::string_view name, bool loop, float delay = 0);
    void clear_track(int track);
    void clear_tracks();
    // Name of the track's current animation; empty when none.
    std::string current_animation(int track) const;
    // Called each time an animation reaches its end (every pass of a looping one), after the
    // step that reached it; the listener may change animations or remove the node.
    using CompletionListener = std::function<void(int track, const std::string& name)>;
    void set_completion_listener(CompletionListener listener) {
        on_complete_ = std::move(listener);
    }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

    // --- pose (node space) ---
    // The bone's transform from bone space to node space; identity for an unknown name.
    Affine bone_world_transform(std::string_view bone) const;
    Vec2 bone_world_position(std::string_view bone) const;
    // The slot's current attachment name (empty for none) and tint.
    std::string slot_attachment(std::string_view slot) const;
    SkeletonColor slot_color(std::string_view slot) const;

    void on_enter() override;
    void update(double dt) override;
    void draw(const DrawContext& context) override;

private:
    struct Entry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0;
        double time = 0;                  // negative while waiting for a delay
        std::optional<double> switch_at;  // track time at which the queue's front starts
        bool completed = false;
    };
    struct Track {
        std::optional<Entry> current;
        std::deque<Entry> queue;
    };
    struct BonePose {
        float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
    };
    struct SlotPose {
        std::optional<std::string> attachment;
        SkeletonColor color;
    };
    struct Completion {
        int track;
        std::string name;
    };

    const SkeletonAnimationData* find_animation(int track, std::string_view name) const;
    void advance(int track, double dt, std::vector<Completion>& done);
    void note_completions(int track, Entry& e, double before, std::vector<Completion>& done);
    void update_pose();
    void apply(const Entry& e);
    void compute_world();
    void load_textures();
    void draw_slot(const DrawContext& context, std::size_t slot) const;

    SkeletonData data_;
    SkeletonAtlas atlas_;
    float scale_ = 1;
    float time_scale_ = 1;
    std::array<Track, track_count> tracks_;
    std::vector<BonePose> bone_pose_;
    std::vector<Affine> bone_world_;
    std::vector<SlotPose> slot_pose_;
    std::vector<Texture*> page_textures_;
    CompletionListener on_complete_;
};

}  // namespace engine
