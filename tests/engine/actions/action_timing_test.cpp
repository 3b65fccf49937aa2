// Timing of actions on the virtual clock: what must fire and what must not yet.
#include <vector>

#include "engine/actions/actions.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class ActionTiming : public EngineTest {
protected:
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene->add_child(node_);
        }
        return node_;
    }

    std::shared_ptr<Call> count_call() {
        return Call::create([this] { ++calls; });
    }

    Node* node_ = nullptr;
    int calls = 0;
};

TEST_F(ActionTiming, DelayThenCallFiresOnTheFrameWhereTheTimeHasPassed) {
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    backend.step_frames(29);  // 0.4833 s
    EXPECT_EQ(calls, 0);
    backend.step_frame();  // 30 frames of 1/60 s: 0.5 s, though the float sum may fall short
    EXPECT_EQ(calls, 1);
    backend.run_for(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, DelayWithArbitrarySteps) {
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    backend.step(0.49);
    EXPECT_EQ(calls, 0);
    backend.step(0.01);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, ZeroOrNegativeDelayCallsOnTheNextStep) {
    for (double seconds : {0.0, -1.0}) {
        calls = 0;
        node()->run_action(Sequence::create({Delay::create(seconds), count_call()}));
        EXPECT_EQ(calls, 0) << seconds;
        backend.step_frame();
        EXPECT_EQ(calls, 1) << seconds;
    }
}

// Seeds read the backend's wall clock: real epoch seconds, except on the headless backend,
// whose answer follows its virtual clock so that seeded runs repeat.
TEST_F(ActionTiming, WallClockIsEpochSecondsExceptHeadless) {
    EXPECT_GT(backend.Backend::wall_clock_seconds(), 1.6e9);
    EXPECT_DOUBLE_EQ(backend.wall_clock_seconds(), director().clock());
    backend.run_for(1.0);
    EXPECT_DOUBLE_EQ(backend.wall_clock_seconds(), director().clock());
}

TEST_F(ActionTiming, InstantActionRunsOnTheNextStepNotAtOnce) {
    node()->run_action(count_call());
    EXPECT_EQ(calls, 0);
    backend.step(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, ActionStartedInsideAStepBeginsOnTheNextStep) {
    Node* n = node();
    n->run_action(Call::create([this, n] { n->run_action(count_call()); }));
    backend.step_frame();
    EXPECT_EQ(calls, 0);
    backend.step_frame();
    EXPECT_EQ(calls, 1);
}

// The same for an action run on another node, whether the scheduler reaches that node
// before or after the caller in this frame.
TEST_F(ActionTiming, ActionStartedOnAnotherNodeInsideAStepBeginsOnTheNextStep) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "target stepped after the caller" : "target stepped before");
        calls = 0;
        Node* caller = Node::create();
        Node* target = Node::create();
        target->schedule_update();  // stepped every frame, with or without actions
        scene->add_child(later ? caller : target);
        scene->add_child(later ? target : caller);
        caller->run_action(Call::create([this, target] {
            target->run_action(Sequence::create({Delay::create(0.02), count_call()}));
        }));
        backend.step_frame();
        backend.step_frame();  // 1/60 s of the delay
        EXPECT_EQ(calls, 0);
        backend.step_frame();  // 2/60 s
        EXPECT_EQ(calls, 1);
        scene->remove_all_children();
    }
}

TEST_F(ActionTiming, SequenceHandsLeftoverTimeToTheNextAction) {
    node()->run_action(Sequence::create(
        {MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {0, 100}), count_call()}));
    backend.step(0.75);
    EXPECT_FLOAT_EQ(node()->position().x, 100);
    EXPECT_FLOAT_EQ(node()->position().y, 50);
    backend.step(0.25);
    EXPECT_FLOAT_EQ(node()->position().y, 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, OneLongStepRunsAWholeChainOfDelaysAndCalls) {
    std::vector<int> order;
    node()->run_action(Sequence::create({
        Delay::create(0.2),
        Call::create([&] { order.push_back(1); }),
        Delay::create(0.3),
        Call::create([&] { order.push_back(2); }),
        Delay::create(1.0),
        Call::create([&] { order.push_back(3); }),
    }));
    backend.step(0.6);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    backend.step(0.89);
    EXPECT_EQ(order.size(), 2u);
    backend.step(0.01);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTiming, SpawnEndsWithItsLongestActionAndHandsOverExactly) {
    node()->run_action(Sequence::create({
        Spawn::create({MoveBy::create(1.0, {100, 0}), ScaleTo::create(0.5, 2.0f)}),
        MoveBy::create(1.0, {0, 100}),
    }));
    backend.step(0.5);
    EXPECT_FLOAT_EQ(node()->scale(), 2.0f);
    EXPECT_FLOAT_EQ(node()->position().x, 50);
    backend.step(0.75);
    EXPECT_FLOAT_EQ(node()->position().x, 100);
    EXPECT_FLOAT_EQ(node()->position().y, 25);
}

TEST_F(ActionTiming, RepeatForeverRunsForTheLifeOfTheNode) {
    node()->run_action(RepeatForever::create(Sequence::create({Delay::create(1.0), count_call()})));
    backend.run_for(10.0);
    EXPECT_EQ(calls, 10);
    node()->remove_from_parent();
    node_ = nullptr;
    backend.run_for(3.0);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantActionRunsOncePerStep) {
    node()->run_action(RepeatForever::create(count_call()));
    backend.step_frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTiming, RepeatCountsWithinOneLongStep) {
    node()->run_action(Repeat::create(Sequence::create({Delay::create(0.2), count_call()}), 3));
    backend.step(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node()->running_action_count(), 0u);
}

TEST_F(ActionTiming, StopAllActionsCancelsPendingSteps) {
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    node()->run_action(Sequence::create({Delay::create(1.0), count_call()}));
    backend.step(0.4);
    node()->stop_all_actions();
    backend.run_for(2.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTiming, StopAllActionsFromInsideACallStopsTheRestOfItsSequence) {
    Node* n = node();
    n->run_action(Sequence::create(
        {Call::create([n] { n->stop_all_actions(); }), Delay::create(0.1), count_call()}));
    backend.run_for(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->running_action_count(), 0u);
}

TEST_F(ActionTiming, StopByTagLeavesOtherActions) {
    ActionPtr tagged = node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    tagged->set_tag(7);
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    node()->stop_action_by_tag(7);
    backend.run_for(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, RemovalWithCleanupCancelsWithoutCleanupOnlySuspends) {
    Node* parked = Node::create();
    scene->add_child(parked);
    parked->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    parked->retain();
    parked->remove_from_parent(false);
    node()->remove_from_parent(true);
    node_ = nullptr;
    backend.run_for(1.0);
    EXPECT_EQ(calls, 0);
    scene->add_child(parked);  // back on stage: its action goes on where it was
    parked->release();
    backend.run_for(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, PausedNodeHoldsItsActions) {
    node()->run_action(MoveBy::create(1.0, {100, 0}));
    backend.step(0.5);
    node()->pause();
    backend.run_for(1.0);
    EXPECT_FLOAT_EQ(node()->position().x, 50);
    node()->resume();
    backend.step(0.5);
    EXPECT_FLOAT_EQ(node()->position().x, 100);
}

TEST_F(ActionTiming, StoppedFrameLoopAdvancesNothing) {
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    director().stop_loop();
    const auto drawn = director().drawn_frame_count();
    backend.run_for(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().drawn_frame_count(), drawn);
    director().start_loop();
    backend.step(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, WithoutDrawingTimeRunsAndNothingIsSubmitted) {
    node()->run_action(Sequence::create({Delay::create(0.5), count_call()}));
    director().set_drawing(false);
    const auto submitted = backend.submitted_frames();
    backend.run_for(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backend.submitted_frames(), submitted);
    director().set_drawing(true);
    backend.step(1.0 / 60);
    EXPECT_EQ(backend.submitted_frames(), submitted + 1);
}

TEST_F(ActionTiming, AnActionRunTwiceRunsAsTwoCopies) {
    Node* other = Node::create();
    scene->add_child(other);
    auto move = MoveBy::create(1.0, {10, 0});
    node()->run_action(move);
    other->run_action(move);
    backend.step(1.0);
    EXPECT_FLOAT_EQ(node()->position().x, 10);
    EXPECT_FLOAT_EQ(other->position().x, 10);
}

}  // namespace
}  // namespace engine::testing
