// The skeleton runtime on the virtual clock: pose, tracks, queues and completion.
#include "engine/effects/skeleton_node.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

const std::string fixtures = std::string(MORVEK_SOURCE_DIR) + "/tests/engine/fixtures/";

class Skeleton : public EngineTest {
protected:
    SkeletonNode* make(float scale = 1) {
        SkeletonNode* node = SkeletonNode::create(fixtures + "effects_skeleton.json",
                                                  fixtures + "effects_skeleton.atlas", scale);
        scene->add_child(node);
        return node;
    }

    static void expect_near(Vec2 actual, Vec2 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    }
};

// "idle": lid turns 0 -> 90 degrees over 1 s; its x steps to 4 at 0.5 s. "tip" hangs 10
// along the lid, so it shows both the turn (counter-clockwise) and the parent chain.
Vec2 tip_at(float degrees, float lid_x) {
    const float r = degrees * 3.14159265f / 180;
    return {lid_x + 10 * std::cos(r), 20 + 10 * std::sin(r)};
}

TEST_F(Skeleton, PoseAtGivenTimes) {
    SkeletonNode* node = make();
    ASSERT_TRUE(node->has_skeleton());
    expect_near(node->bone_world_position("tip"), {10, 20}, "setup");
    ASSERT_TRUE(node->set_animation(0, "idle", false));
    struct Row {
        double step;
        float degrees, lid_x;
    };
    const Row rows[] = {{0.25, 22.5f, 0}, {0.24, 44.1f, 0}, {0.01, 45, 4},
                        {0.25, 67.5f, 4}, {0.5, 90, 4},     {3.0, 90, 4}};
    double t = 0;
    for (const Row& row : rows) {
        backend.step(row.step);
        t += row.step;
        const std::string at = "t = " + std::to_string(t);
        expect_near(node->bone_world_position("lid"), {row.lid_x, 20}, at);
        expect_near(node->bone_world_position("tip"), tip_at(row.degrees, row.lid_x), at);
    }
}

TEST_F(Skeleton, ScaleAppliesToTheWholeSkeleton) {
    SkeletonNode* node = make(2);
    expect_near(node->bone_world_position("tip"), {20, 40}, "scaled setup");
    // The tip bone's own scaleX doubles its x axis on top.
    const Affine tip = node->bone_world_transform("tip");
    EXPECT_NEAR(tip.apply_vector({1, 0}).x, 4, 1e-4);
    EXPECT_NEAR(tip.apply_vector({0, 1}).y, 2, 1e-4);
}

TEST_F(Skeleton, LoopingWrapsAndCompletesEveryPassOnceCompletesOnce) {
    for (const bool loop : {true, false}) {
        SkeletonNode* node = make();
        std::vector<std::string> done;
        node->set_completion_listener([&](int track, const std::string& name) {
            done.push_back(std::to_string(track) + name);
        });
        node->set_animation(0, "idle", loop);
        for (int i = 0; i < 10; ++i) backend.step(0.25);  // 2.5 s
        const float degrees = loop ? 45 : 90;
        expect_near(node->bone_world_position("tip"), tip_at(degrees, 4), loop ? "loop" : "once");
        EXPECT_EQ(done, std::vector<std::string>(loop ? 2 : 1, "0idle"));
        EXPECT_EQ(node->current_animation(0), "idle");
        node->remove_from_parent();
    }
}

TEST_F(Skeleton, QueuedAnimationStartsWhenTheCurrentEnds) {
    SkeletonNode* node = make();
    node->set_animation(0, "open", false);  // 0.5 s
    node->add_animation(0, "idle", true, 0.25f);
    backend.step(0.5);
    EXPECT_EQ(node->current_animation(0), "open");
    backend.step(0.5);  // 0.25 s of the delay, then 0.25 s of idle
    EXPECT_EQ(node->current_animation(0), "idle");
    expect_near(node->bone_world_position("tip"), tip_at(22.5f, 0), "queued");

    // Behind a looping one, it waits for the end of the pass in progress.
    node->set_animation(0, "idle", true);
    backend.step(0.5);
    node->add_animation(0, "open", false);
    backend.step(0.25);
    EXPECT_EQ(node->current_animation(0), "idle");
    backend.step(0.5);
    EXPECT_EQ(node->current_animation(0), "open");
}

TEST_F(Skeleton, SlotTimelinesSwitchAttachmentsAndTint) {
    SkeletonNode* node = make();
    EXPECT_EQ(node->slot_attachment("lid"), "lid");
    EXPECT_NEAR(node->slot_color("lid").a, 128 / 255.0f, 1e-6);
    node->set_animation(0, "open", false);
    backend.step(0.25);
    EXPECT_EQ(node->slot_attachment("lid"), "lid_open");
    EXPECT_NEAR(node->slot_color("lid").r, 0.5f, 1e-6);
    backend.step(0.25);
    EXPECT_EQ(node->slot_attachment("lid"), "");
    EXPECT_EQ(node->slot_color("lid").a, 0);
}

TEST_F(Skeleton, DrawsOneQuadPerVisibleRegionInSlotOrder) {
    SkeletonNode* node = make();
    node->set_position(100, 100);
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.primitive_count(), 2u);
    const auto v = list.vertices();
    const float view_h = director().visible_size().height;
    // "box": 36 x 20 original centred at (0, 10); the stored 32 x 16 sits at offset (2, 2).
    EXPECT_FLOAT_EQ(v[0].x, 100 - 18 + 2);
    EXPECT_FLOAT_EQ(view_h - v[0].y, 100 + 10 - 10 + 2);
    EXPECT_FLOAT_EQ(v[2].x, 100 - 18 + 2 + 32);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 16 / 64.0f);
    // "lid" is stored turned: its lower left comes from the region's top left.
    EXPECT_FLOAT_EQ(v[4].u, 32 / 64.0f);
    EXPECT_FLOAT_EQ(v[4].v, 0);
    EXPECT_EQ(v[4].color.a, 128);

    node->set_animation(0, "open", false);
    backend.step(0.5);  // the lid's slot shows nothing now
    EXPECT_EQ(director().build_draw_list().primitive_count(), 1u);
}

TEST_F(Skeleton, UnknownAnimationOrTrackIsHarmless) {
    warnings_expected = true;
    SkeletonNode* node = make();
    node->set_animation(0, "idle", true);
    EXPECT_FALSE(node->set_animation(0, "animation_missing", false));
    EXPECT_FALSE(node->add_animation(0, "animation_missing", false));
    EXPECT_FALSE(node->set_animation(99, "idle", false));
    EXPECT_FALSE(node->set_animation(-1, "idle", false));
    EXPECT_EQ(log.warnings().size(), 4u);
    EXPECT_EQ(node->current_animation(0), "idle");
    EXPECT_EQ(node->current_animation(99), "");
    backend.step(0.25);
    expect_near(node->bone_world_position("tip"), tip_at(22.5f, 0), "unchanged");
}

TEST_F(Skeleton, MissingFilesGiveAnEmptyNodeThatDrawsNothing) {
    warnings_expected = true;
    SkeletonNode* node = SkeletonNode::create(fixtures + "effects_missing.json",
                                              fixtures + "effects_skeleton.atlas");
    scene->add_child(node);
    EXPECT_FALSE(node->has_skeleton());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_FALSE(node->set_animation(0, "idle", true));
    backend.step(0.5);
    EXPECT_EQ(director().build_draw_list().primitive_count(), 0u);
}

// The gift box opens, then removes itself from a delayed action and from its listener.
TEST_F(Skeleton, RemovalFromItsOwnListenerOrActionIsSafe) {
    SkeletonNode* first = make();
    first->set_animation(0, "open", false);
    first->run_action(Sequence::create({Delay::create(0.2), RemoveSelf::create()}));
    SkeletonNode* second = make();
    second->set_animation(0, "open", false);
    second->set_completion_listener(
        [second](int, const std::string&) { second->remove_from_parent(); });
    backend.run_for(1);
    EXPECT_EQ(scene->child_count(), 0u);
}

}  // namespace
}  // namespace engine::testing
