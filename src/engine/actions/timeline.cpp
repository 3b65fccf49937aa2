/*
 * Computes the value of a timeline track at a given frame and looks up curves, properties and
 * animation ranges by name. sample_track finds the keys on both sides of the frame, turns the
 * frame's place between them into a number from 0 to 1, bends it with the earlier key's curve and
 * mixes the two values. No state is kept and no node is touched, so the same track and frame give
 * the same value in whatever order frames are asked for.
 */
#include "engine/actions/timeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // the usual overshoot of the back curves

float out_bounce(float t) {
    // n is d squared, so the first arc reaches 1 at t = 1 / d. The second begins there at 0.25 +
    // 0.75, again 1, so the pieces meet without a jump.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    const auto arc = [](float u, float lift) { return n * u * u + lift; };
    if (t < 1 / d) return arc(t, 0);
    if (t < 2 / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}

// The first half is the given curve at double speed and half height, the second half the same
// turned around. With in_quad, 0.25 gives 0.125 and 0.75 gives 0.875.
float in_out(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float in_quad(float t) {
    return t * t;
}
float in_cubic(float t) {
    return t * t * t;
}
float in_sine(float t) {
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}
float in_back(float t) {
    // Dips below 0 before it rises: t = 0.5 gives about -0.088. Blended values can therefore leave
    // the range between their two keys.
    return t * t * ((kBack + 1) * t - kBack);
}

constexpr std::pair<const char*, Ease> kEaseNames[] = {
    {"linear", Ease::linear},           {"constant", Ease::constant},
    {"in_quad", Ease::in_quad},         {"out_quad", Ease::out_quad},
    {"in_out_quad", Ease::in_out_quad}, {"in_cubic", Ease::in_cubic},
    {"out_cubic", Ease::out_cubic},     {"in_out_cubic", Ease::in_out_cubic},
    {"in_sine", Ease::in_sine},         {"out_sine", Ease::out_sine},
    {"in_out_sine", Ease::in_out_sine}, {"in_back", Ease::in_back},
    {"out_back", Ease::out_back},       {"in_out_back", Ease::in_out_back},
    {"out_bounce", Ease::out_bounce},
};

constexpr std::pair<const char*, TrackProperty> kPropertyNames[] = {
    {"position", TrackProperty::position},
    {"x", TrackProperty::x},
    {"y", TrackProperty::y},
    {"scale", TrackProperty::scale},
    {"rotation", TrackProperty::rotation},
    {"opacity", TrackProperty::opacity},
    {"color", TrackProperty::color},
    {"anchor", TrackProperty::anchor},
    {"percent", TrackProperty::percent},
    {"visible", TrackProperty::visible},
    {"frame", TrackProperty::frame},
    {"text", TrackProperty::text},
};

KeyValue blend(const KeyValue& a, const KeyValue& b, float t) {
    // Copying a first means flag, text and picture come from the earlier key; just the numbers are
    // mixed.
    KeyValue out = a;
    for (std::size_t i = 0; i < out.number.size(); ++i)
        out.number[i] = a.number[i] + (b.number[i] - a.number[i]) * t;
    return out;
}

}  // namespace

float apply_ease(Ease ease, float t) {
    // Limits the input, not the result: the back curves still go outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::linear:
            return t;
        case Ease::constant:
            return t < 1 ? 0.0f : 1.0f;
        case Ease::in_quad:
            return in_quad(t);
        case Ease::out_quad:
            // The out curves are the in curves run backwards from the end. Here t = 0.25 gives 1 -
            // 0.5625 = 0.4375.
            return 1 - in_quad(1 - t);
        case Ease::in_out_quad:
            return in_out(t, in_quad);
        case Ease::in_cubic:
            return in_cubic(t);
        case Ease::out_cubic:
            return 1 - in_cubic(1 - t);
        case Ease::in_out_cubic:
            return in_out(t, in_cubic);
        case Ease::in_sine:
            return in_sine(t);
        case Ease::out_sine:
            return 1 - in_sine(1 - t);
        case Ease::in_out_sine:
            return in_out(t, in_sine);
        case Ease::in_back:
            return in_back(t);
        case Ease::out_back:
            return 1 - in_back(1 - t);
        case Ease::in_out_back:
            return in_out(t, in_back);
        case Ease::out_bounce:
            return out_bounce(t);
    }
    // Reached with a value that is none of the listed curves, which then counts as linear.
    return t;
}

std::optional<Ease> ease_from_name(std::string_view name) {
    for (const auto& [text, ease] : kEaseNames)
        if (name == text) return ease;
    return std::nullopt;
}

std::optional<TrackProperty> track_property_from_name(std::string_view name) {
    for (const auto& [text, property] : kPropertyNames)
        if (name == text) return property;
    return std::nullopt;
}

bool is_stepped(TrackProperty property) {
    return property == TrackProperty::visible || property == TrackProperty::frame ||
           property == TrackProperty::text;
}

const TimelineAnimation* TimelineDesc::animation(std::string_view name) const {
    // The first of several equal names wins. The pointer leads into animations and is good only
    // while that vector is unchanged.
    for (const TimelineAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<KeyValue> sample_track(const TimelineTrack& track, int frame) {
    const auto& keys = track.keys;
    // First key after the frame; the one before it governs.
    const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                       [](int f, const TimelineKey& k) { return f < k.frame; });
    // Covers a track without keys as well, where begin and end are the same.
    if (next == keys.begin()) return std::nullopt;
    const TimelineKey& from = *(next - 1);
    // Past the last key its value holds.
    if (next == keys.end() || is_stepped(track.property)) return from.value;
    // Between keys at 10 and 20, frame 15 gives 0.5. The divisor is at least 1, because next lies
    // after the frame and from does not.
    const float t =
        static_cast<float>(frame - from.frame) / static_cast<float>(next->frame - from.frame);
    return blend(from.value, next->value, apply_ease(from.ease, t));
}

}  // namespace engine
