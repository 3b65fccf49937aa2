#include "engine/actions/timeline.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TimelineTrack track(TrackProperty property, std::vector<TimelineKey> keys) {
    TimelineTrack t;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

TimelineKey key(int frame, float value, Ease ease = Ease::linear) {
    TimelineKey k;
    k.frame = frame;
    k.value.number = {value, value * 2, 0};
    k.ease = ease;
    return k;
}

TEST(Timeline, SamplesBetweenAroundAndOnKeys) {
    const TimelineTrack x = track(TrackProperty::x, {key(10, 100), key(20, 200), key(30, 0)});
    const struct {
        int frame;
        std::optional<float> value;
    } rows[] = {
        {0, std::nullopt},  // before the first key the node keeps its own value
        {9, std::nullopt}, {10, 100.f}, {15, 150.f}, {20, 200.f},
        {25, 100.f},       {30, 0.f},   {99, 0.f},  // after the last key the last value holds
    };
    for (const auto& r : rows) {
        const auto v = sample_track(x, r.frame);
        ASSERT_EQ(v.has_value(), r.value.has_value()) << r.frame;
        if (v) {
            EXPECT_FLOAT_EQ(v->number[0], *r.value) << r.frame;
        }
    }
    EXPECT_FLOAT_EQ(sample_track(x, 15)->number[1], 300);  // both components blend
}

TEST(Timeline, EaseOfTheStartingKeyShapesTheSegment) {
    const TimelineTrack quad = track(TrackProperty::x, {key(0, 0, Ease::in_quad), key(10, 100)});
    EXPECT_FLOAT_EQ(sample_track(quad, 5)->number[0], 25);
    const TimelineTrack hold = track(TrackProperty::x, {key(0, 0, Ease::constant), key(10, 100)});
    EXPECT_FLOAT_EQ(sample_track(hold, 9)->number[0], 0);
    EXPECT_FLOAT_EQ(sample_track(hold, 10)->number[0], 100);
}

TEST(Timeline, SteppedPropertiesJump) {
    TimelineKey off = key(0, 0);
    TimelineKey on = key(10, 0);
    on.value.flag = true;
    const TimelineTrack visible = track(TrackProperty::visible, {off, on});
    EXPECT_FALSE(sample_track(visible, 9)->flag);
    EXPECT_TRUE(sample_track(visible, 10)->flag);
}

TEST(Timeline, EveryEaseRunsFromZeroToOne) {
    for (int e = 0; e <= static_cast<int>(Ease::out_bounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(apply_ease(ease, 0), 0, 1e-5) << e;
        EXPECT_NEAR(apply_ease(ease, 1), 1, 1e-5) << e;
    }
    EXPECT_GT(apply_ease(Ease::out_back, 0.8f), 1);  // overshoots
}

}  // namespace
}  // namespace engine
