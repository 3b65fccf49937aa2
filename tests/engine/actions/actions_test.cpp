// What each action does to its node along the way and at the end.
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class Actions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite = Sprite::create();
        scene->add_child(sprite);
    }
    Sprite* sprite = nullptr;
};

// An action already running on one node runs on another as a copy: the same settings, its
// own progress from the start, parts of composites copied too, no tag carried over.
TEST_F(Actions, ActionRunningElsewhereRunsAsAFreshCopy) {
    Sprite* other = Sprite::create();
    scene->add_child(other);
    int calls = 0;
    const ActionPtr shared = Sequence::create(
        {MoveBy::create(1.0, {100, 0}),
         Repeat::create(Sequence::create({Delay::create(0.25), Call::create([&] { ++calls; })}), 2)});
    shared->set_tag(7);
    EXPECT_EQ(sprite->run_action(shared), shared);
    backend.step(0.5);
    const ActionPtr copy = other->run_action(shared);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->tag(), -1);
    EXPECT_DOUBLE_EQ(copy->duration(), 1.5);
    backend.step(1.0);  // the first is done, the copy is half way through its repeats
    EXPECT_FLOAT_EQ(sprite->position().x, 100);
    EXPECT_FLOAT_EQ(other->position().x, 100);
    EXPECT_TRUE(shared->is_done());
    EXPECT_FALSE(copy->is_done());
    EXPECT_EQ(calls, 2);
    backend.step(0.5);
    EXPECT_TRUE(copy->is_done());
    EXPECT_EQ(calls, 4);
}

TEST_F(Actions, MoveToAndMoveBy) {
    sprite->set_position(10, 10);
    sprite->run_action(
        Sequence::create({MoveTo::create(1.0, {110, 10}), MoveBy::create(1.0, {0, 50})}));
    backend.step(0.25);
    EXPECT_FLOAT_EQ(sprite->position().x, 35);
    backend.step(1.75);
    EXPECT_EQ(sprite->position(), (Vec2{110, 60}));
}

// start + (end - start) in floats misses 45.2 when falling from 1045.2.
TEST_F(Actions, MoveToAndJumpToEndExactlyOnTheirPoint) {
    sprite->set_position(45.2f, 1045.2f);
    sprite->run_action(MoveTo::create(1.0, {45.2f, 45.2f}));
    backend.step(1.0);
    EXPECT_EQ(sprite->position(), (Vec2{45.2f, 45.2f}));
    sprite->set_position(0.1f, 1316.4f);
    sprite->run_action(JumpTo::create(0.3, {3.3f, 316.4f}, 5.0f, 1));
    backend.step(0.3);
    EXPECT_EQ(sprite->position(), (Vec2{3.3f, 316.4f}));
}

TEST_F(Actions, JumpRisesToItsHeightAndLandsOnTheTarget) {
    sprite->set_position(0, 0);
    sprite->run_action(JumpBy::create(1.0, {0, 0}, 20.0f, 2));
    backend.step(0.25);  // top of the first of two jumps
    EXPECT_NEAR(sprite->position().y, 20.0f, 1e-4);
    backend.step(0.25);
    EXPECT_NEAR(sprite->position().y, 0.0f, 1e-4);
    backend.step(0.5);
    EXPECT_EQ(sprite->position(), (Vec2{0, 0}));

    sprite->run_action(JumpTo::create(0.3, {40, 10}, 5.0f, 1));
    backend.step(0.3);
    EXPECT_EQ(sprite->position(), (Vec2{40, 10}));
}

TEST_F(Actions, ScaleToUniformAndPerAxis) {
    sprite->run_action(
        Sequence::create({ScaleTo::create(0.5, 2.0f), ScaleTo::create(0.5, 0.5f, 3.0f)}));
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->scale_x(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->scale_y(), 2.0f);
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->scale_x(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->scale_y(), 3.0f);
}

TEST_F(Actions, RotateByAddsAndRotateToTakesTheShortWay) {
    sprite->set_rotation(30);
    sprite->run_action(RotateBy::create(1.0, 360));
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->rotation(), 210);
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->rotation(), 390);

    sprite->set_rotation(350);
    sprite->run_action(RotateTo::create(1.0, 10));
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->rotation(), 360);
    backend.step(0.5);
    EXPECT_FLOAT_EQ(sprite->rotation(), 370);
}

TEST_F(Actions, FadesShowAndHide) {
    sprite->run_action(
        Sequence::create({FadeOut::create(1.0), Hide::create(), FadeTo::create(0.5, 128),
                          Show::create(), FadeIn::create(0.5)}));
    backend.step(0.5);
    EXPECT_NEAR(sprite->opacity(), 128, 1);
    backend.step(0.5);
    EXPECT_EQ(sprite->opacity(), 0);
    EXPECT_FALSE(sprite->is_visible());
    backend.step(0.5);
    EXPECT_EQ(sprite->opacity(), 128);
    EXPECT_TRUE(sprite->is_visible());
    backend.step(0.5);
    EXPECT_EQ(sprite->opacity(), 255);
}

TEST_F(Actions, RemoveSelfTakesTheNodeOff) {
    Probe* probe = Probe::create();
    scene->add_child(probe);
    probe->run_action(Sequence::create({Delay::create(0.1), RemoveSelf::create()}));
    backend.step(0.1);
    EXPECT_EQ(Probe::live, 0);
}

TEST_F(Actions, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    const std::uint8_t pixels[4 * 4 * 4] = {};
    Texture* tex = TextureCache::instance().add_pixels("anim", pixels, 4, 4);
    ASSERT_NE(tex, nullptr);
    const SpriteFrame original = SpriteFrame::from_rect(tex, {{0, 0}, {4, 4}});
    Animation anim;
    for (int i = 0; i < 3; ++i) {
        anim.frames.push_back(SpriteFrame::from_rect(tex, {{static_cast<float>(i), 0}, {1, 1}}));
    }
    anim.delay_per_frame = 0.05;
    anim.restore_original_frame = true;
    sprite->set_sprite_frame(original);
    sprite->run_action(Animate::create(anim));
    // 0.05 s per frame is three frames of 1/60 s; frame k shows from k * 0.05 s.
    const float expected_x[] = {0, 0, 1, 1, 1, 2, 2, 2};
    for (float x : expected_x) {
        backend.step_frame();
        EXPECT_FLOAT_EQ(sprite->sprite_frame().rect.origin.x, x);
    }
    backend.step_frame();
    EXPECT_EQ(sprite->running_action_count(), 0u);
    EXPECT_EQ(sprite->sprite_frame().rect, original.rect);
}

}  // namespace
}  // namespace engine::testing
