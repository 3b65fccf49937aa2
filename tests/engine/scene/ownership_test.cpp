// Nodes removed while their own code runs stay alive until the step ends, then go.
// Meant to run under AddressSanitizer and LeakSanitizer.
#include <functional>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/layer.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

using Ownership = EngineTest;

TEST_F(Ownership, NodeRemovedInsideItsOwnActionIsFreedAfterTheStep) {
    Probe* probe = Probe::create();
    scene->add_child(probe);
    int seen_exits = -1;
    probe->run_action(Sequence::create({Delay::create(0.1), Call::create([probe, &seen_exits] {
                                            probe->remove_from_parent();
                                            // Still alive here: freeing waits for the step.
                                            probe->set_name("after removal");
                                            seen_exits = probe->exits;
                                        }),
                                        Delay::create(0.1)}));
    backend.step(0.1);
    EXPECT_EQ(seen_exits, 1);
    EXPECT_EQ(Probe::live, 0);
}

// A dialog with a button whose touch handler closes the dialog, as a real button does.
TEST_F(Ownership, ButtonWhoseHandlerClosesItsDialog) {
    Layer* dialog = Layer::create();
    scene->add_child(dialog, 10);
    Probe* button = Probe::create();
    button->set_content_size({100, 50});
    button->set_position(100, 100);
    dialog->add_child(button);
    dialog->add_child(Probe::create());

    bool clicked = false;
    auto listener = TouchListener::create();
    listener->set_swallow_touches(true);
    listener->on_began = [button](const Touch& t) { return button->hit_test(t.location); };
    listener->on_ended = [button, dialog, &clicked](const Touch& t) {
        if (!button->hit_test(t.location)) return;
        clicked = true;
        dialog->remove_from_parent();  // frees the button too, once dispatching is over
        button->set_visible(false);    // still safe
    };
    director().event_dispatcher().add_listener(listener, button);
    dialog->run_action(Sequence::create({Delay::create(1.0), Call::create([] { FAIL(); })}));
    backend.step_frame();  // the creation references go with the first frame

    backend.tap({150, 120});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Probe::live, 0);
    EXPECT_EQ(director().event_dispatcher().listener_count(), 0u);
    backend.run_for(2.0);  // the dialog's pending call went with it
}

TEST_F(Ownership, LayerRemovesAllItsChildrenFromInsideAChildsAction) {
    Layer* layer = Layer::create();
    scene->add_child(layer);
    for (int i = 0; i < 5; ++i) {
        Probe* p = Probe::create();
        layer->add_child(p);
        p->run_action(RepeatForever::create(MoveBy::create(0.1, {1, 0})));
    }
    Probe* trigger = static_cast<Probe*>(layer->children()[2]);
    trigger->run_action(Sequence::create({Delay::create(0.05), Call::create([layer] {
                                              layer->stop_all_actions();
                                              layer->remove_all_children();
                                          })}));
    backend.run_for(0.1);
    EXPECT_EQ(layer->child_count(), 0u);
    EXPECT_EQ(Probe::live, 0);
    backend.run_for(0.5);
}

// Effects that end in their own removal while another part of them still runs: a vanishing
// picture (fade and removal beside a shrink) and flying points (move and scale, then a call,
// then removal).
TEST_F(Ownership, RemovalInsideASpawnOrAfterACallEndsTheWholeAction) {
    struct Case {
        const char* what;
        std::function<ActionPtr(int&)> make;
        double removed_at;
        int calls;
    };
    const Case cases[] = {
        {"removal ends before the other branch",
         [](int&) {
             return Spawn::create({MoveBy::create(1.0, {100, 0}),
                                   Sequence::create({Delay::create(0.2), RemoveSelf::create()})});
         },
         0.2, 0},
        {"removal ends after the other branch",
         [](int&) {
             return Spawn::create(
                 {Sequence::create({ScaleTo::create(0.1, 1.2f), ScaleTo::create(0.5, 0.5f)}),
                  Sequence::create({FadeOut::create(1.5), RemoveSelf::create()})});
         },
         1.5, 0},
        {"call then removal after a spawn",
         [](int& calls) {
             return Sequence::create(
                 {Spawn::create({MoveTo::create(1.2, {240, 780}), ScaleTo::create(1.2, 0.6f)}),
                  Call::create([&calls] { ++calls; }), RemoveSelf::create()});
         },
         1.2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        Probe* probe = Probe::create();
        scene->add_child(probe);
        probe->run_action(c.make(calls));
        backend.run_for(c.removed_at - 0.05);
        EXPECT_EQ(Probe::live, 1);
        backend.run_for(0.1);
        EXPECT_EQ(Probe::live, 0);
        EXPECT_EQ(calls, c.calls);
        backend.run_for(0.5);
    }
}

// Moving a node that only its parent holds: the removal drops it to no reference, the
// add takes it again, so it must not be freed when the step ends.
TEST_F(Ownership, NodeMovedToAnotherParentInsideACallbackStaysAlive) {
    Layer* from = Layer::create();
    Layer* to = Layer::create();
    scene->add_child(from);
    scene->add_child(to);
    Probe* moved = Probe::create();
    from->add_child(moved);
    backend.step_frame();  // the creation references go
    from->run_action(Call::create([to, moved] {
        moved->remove_from_parent(false);
        to->add_child(moved);
    }));
    backend.step_frame();
    ASSERT_EQ(Probe::live, 1);
    EXPECT_EQ(moved->parent(), to);
    EXPECT_TRUE(moved->is_running());
    backend.step_frame();
    to->remove_all_children();
    EXPECT_EQ(Probe::live, 0);
}

// A leave-stage call that takes its own node out of the parent that is removing it, or
// moves it elsewhere or back: the removal must leave it to that code, not release it twice
// or leave it detached but still on the stage.
TEST_F(Ownership, LeaveStageCallThatRemovesOrMovesItsOwnNode) {
    struct Mover : Probe {
        Node* to = nullptr;
        void on_exit() override {
            Probe::on_exit();
            if (!parent()) return;
            remove_from_parent();
            if (to) to->add_child(this);
        }
    };
    Layer* other = Layer::create();
    scene->add_child(other);
    struct Case {
        const char* what;
        Node* from;
        Node* to;
    };
    const Case cases[] = {{"removes itself", scene, nullptr},
                          {"moves itself", scene, other},
                          {"moves itself back", other, other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* mover = make_node<Mover>();
        mover->to = c.to;
        c.from->add_child(mover);
        backend.step_frame();  // the creation reference goes
        mover->remove_from_parent();
        if (c.to) {
            ASSERT_EQ(Probe::live, 1);
            EXPECT_EQ(mover->parent(), other);
            EXPECT_TRUE(mover->is_running());
            EXPECT_EQ(other->child_count(), 1u);
            mover->to = nullptr;
            other->remove_all_children();
        }
        EXPECT_EQ(Probe::live, 0);
    }
}

// A leave-stage call that puts its parent back on the stage while the parent is leaving:
// the rest of the parent's children stay on the stage with it.
TEST_F(Ownership, LeaveStageCallThatPutsItsParentBackOnStage) {
    struct Returner : Probe {
        Node* to = nullptr;
        void on_exit() override {
            Probe::on_exit();
            Node* p = parent();
            if (!to || !p) return;
            Node* target = std::exchange(to, nullptr);
            p->remove_from_parent(false);
            target->add_child(p);
        }
    };
    Layer* other = Layer::create();
    scene->add_child(other);
    Node* parent = Node::create();
    scene->add_child(parent);
    auto* first = make_node<Returner>();
    first->to = other;
    parent->add_child(first);
    Probe* second = Probe::create();
    parent->add_child(second);
    backend.step_frame();
    {
        Director::BusyScope busy(director());  // as inside a callback
        parent->remove_from_parent();
    }
    EXPECT_EQ(parent->parent(), other);
    EXPECT_TRUE(parent->is_running());
    EXPECT_TRUE(first->is_running());
    EXPECT_TRUE(second->is_running());
    EXPECT_EQ(Probe::live, 2);
}

TEST_F(Ownership, NodeCreatedButNeverAddedIsFreedAfterTheFrame) {
    Probe::create();
    EXPECT_EQ(Probe::live, 1);
    backend.step_frame();
    EXPECT_EQ(Probe::live, 0);
}

TEST_F(Ownership, ReleaseOutsideAStepFreesAtOnce) {
    Probe* p = Probe::create();
    scene->add_child(p);
    backend.step_frame();
    p->remove_from_parent();
    EXPECT_EQ(Probe::live, 0);
}

TEST_F(Ownership, KeyListenerThatRemovesItsOwnLayer) {
    Layer* layer = Layer::create();
    scene->add_child(layer);
    layer->add_child(Probe::create());
    auto keys = KeyListener::create();
    keys->on_key_released = [layer](const KeyEvent&) { layer->remove_from_parent(); };
    director().event_dispatcher().add_listener(keys, layer);
    backend.step_frame();
    backend.key(KeyCode::back);
    EXPECT_EQ(Probe::live, 0);
    backend.key(KeyCode::back);  // listener went with the layer
}

// A layer kind whose set-up adds a child and may fail.
class SetUpLayer : public Layer {
public:
    explicit SetUpLayer(bool ok) : ok_(ok) { ++live; }
    ~SetUpLayer() override { --live; }
    bool init() override {
        if (!Layer::init()) return false;
        add_child(Probe::create());
        return ok_;
    }

    inline static int live = 0;

private:
    bool ok_;
};

TEST_F(Ownership, InitializedNodeOrNullFreesAFailedSetUpAtOnce) {
    EXPECT_EQ(make_initialized_node<SetUpLayer>(false), nullptr);
    EXPECT_EQ(SetUpLayer::live, 0);  // gone at once
    backend.step_frame();
    EXPECT_EQ(Probe::live, 0);  // what its set-up made goes with the frame's pool

    SetUpLayer* made = make_initialized_node<SetUpLayer>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->children().size(), 1u);
    scene->add_child(made);
    backend.step_frame();
    EXPECT_EQ(Probe::live, 1);  // kept by its parent, like any made node
}

TEST_F(Ownership, ShutdownFreesEveryScene) {
    Scene* covered = Scene::create();
    covered->add_child(Probe::create());
    director().push_scene(covered);
    backend.step_frame();
    director().push_scene(Scene::create());
    backend.step_frame();
    Probe::create();  // pending in the pool
    director().shutdown();
    EXPECT_EQ(Probe::live, 0);
    EXPECT_EQ(director().scene_count(), 0u);
}

}  // namespace
}  // namespace engine::testing
