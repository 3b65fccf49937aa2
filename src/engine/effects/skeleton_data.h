#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  // degrees counter-clockwise
    float scale_x = 1, scale_y = 1;
    float length = 0;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment; empty for none
    SkeletonColor color;
};

// A picture placed in a bone's space; the atlas region is looked up by `path`.
struct SkeletonRegionAttachment {
    int slot = 0;
    std::string name;
    std::string path;
    float x = 0, y = 0;
    float rotation = 0;  // degrees counter-clockwise
    float scale_x = 1, scale_y = 1;
    float width = 0, height = 0;
    bool has_size = false;  // false: take the region's original size
    SkeletonColor color;
};

enum class SkeletonCurve { linear, stepped };

struct SkeletonRotateKey {
    float time = 0;
    float angle = 0;
    SkeletonCurve curve = SkeletonCurve::linear;
};

struct SkeletonVec2Key {
    float time = 0;
    float x = 0, y = 0;
    SkeletonCurve curve = SkeletonCurve::linear;
};

struct SkeletonAttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // nullopt: show nothing
};

struct SkeletonColorKey {
    float time = 0;
    SkeletonColor color;
    SkeletonCurve curve = SkeletonCurve::linear;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonRotateKey> rotate;
    std::vector<SkeletonVec2Key> translate;
    std::vector<SkeletonVec2Key> scale;
};

struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> attachment;
    std::vector<SkeletonColorKey> color;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;  // the largest key time
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

// The setup pose, default skin and animations of a JSON skeleton (docs/effects-format.md).
struct SkeletonData {
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonRegionAttachment> attachments;
    std::vector<SkeletonAnimationData> animations;
    std::string source_file;

    bool empty() const { return bones.empty(); }
    int find_bone(std::string_view name) const;  // -1 when missing
    int find_slot(std::string_view name) const;
    const SkeletonAnimationData* find_animation(std::string_view name) const;
    const SkeletonRegionAttachment* find_attachment(int slot, std::string_view name) const;
};

// Parses a JSON skeleton. A damaged skeleton logs one line naming `source` and gives the empty
// skeleton.
SkeletonData parse_skeleton_data(std::string_view text, std::string_view source);
SkeletonData load_skeleton_data(const std::string& path);

}  // namespace engine
