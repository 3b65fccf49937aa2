#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/picture_source.h"

namespace engine {

enum class Ease {
    linear,
    constant,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_sine,
    out_sine,
    in_out_sine,
    in_back,
    out_back,
    in_out_back,
    out_bounce,
};

// Maps t in [0, 1] through the curve; every curve maps 0 to 0 and 1 to 1 (constant: 0 below 1).
float apply_ease(Ease ease, float t);
// The ease of a name; nullopt for an unknown name.
std::optional<Ease> ease_from_name(std::string_view name);

enum class TrackProperty {
    position,
    x,
    y,
    scale,
    rotation,
    opacity,
    color,
    anchor,
    percent,
    visible,
    frame,
    text,
};

std::optional<TrackProperty> track_property_from_name(std::string_view name);
// Stepped properties jump from key to key instead of blending.
bool is_stepped(TrackProperty property);

// One key's value; which members count depends on the track's property.
struct KeyValue {
    std::array<float, 3> number{};  // x/y, sx/sy, r/g/b, or [0] alone
    bool flag = false;
    std::string text;
    PictureSource picture;
};

struct TimelineKey {
    int frame = 0;
    KeyValue value;
    Ease ease = Ease::linear;
};

struct TimelineTrack {
    std::string node;
    TrackProperty property = TrackProperty::position;
    std::vector<TimelineKey> keys;  // sorted by frame, one key per frame
};

struct TimelineAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineDesc {
    int duration = 0;  // the last frame
    float fps = 60.0f;
    float speed = 1.0f;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineAnimation> animations;

    const TimelineAnimation* animation(std::string_view name) const;
};

// The track's value at a frame; nullopt before its first key (the node keeps its own value).
std::optional<KeyValue> sample_track(const TimelineTrack& track, int frame);

}  // namespace engine
