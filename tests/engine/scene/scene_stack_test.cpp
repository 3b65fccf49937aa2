// Scene stack: deferred changes, leave-stage calls, pausing of covered scenes.
#include "engine/actions/actions.h"
#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine/scene/layer.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class ProbeScene : public Scene {
public:
    static ProbeScene* create() { return make_node<ProbeScene>(); }
    ProbeScene() { ++live; }
    ~ProbeScene() override { --live; }
    void on_exit() override {
        ++exits;
        Scene::on_exit();
    }
    void on_enter() override {
        ++enters;
        Scene::on_enter();
    }
    inline static int live = 0;
    int exits = 0;
    int enters = 0;
};

// A layer that registers its listeners in its set-up, before its scene runs, and drops its
// touch listener (not its key listener) when it leaves the stage, as the menu does.
class ListeningLayer : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        touch = TouchListener::create();
        touch->on_began = [this](const Touch&) { return ++touches > 0; };
        auto key = KeyListener::create();
        key->on_key_released = [this](const KeyEvent& k) { keys.push_back(k.code); };
        auto& dispatcher = Director::instance().event_dispatcher();
        dispatcher.add_listener(touch, this);
        dispatcher.add_listener(key, this);
        return true;
    }
    void on_exit() override {
        Layer::on_exit();
        if (drop_touch_on_exit) Director::instance().event_dispatcher().remove_listener(touch);
    }

    static Scene* scene_with(ListeningLayer*& layer, bool drop_touch_on_exit) {
        Scene* scene = Scene::create();
        layer = make_node<ListeningLayer>();
        layer->drop_touch_on_exit = drop_touch_on_exit;
        if (layer->init()) scene->add_child(layer);
        return scene;
    }

    std::shared_ptr<TouchListener> touch;
    bool drop_touch_on_exit = false;
    int touches = 0;
    std::vector<KeyCode> keys;
};

class SceneStack : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ProbeScene::live = 0;
        bottom = ProbeScene::create();
        director().replace_scene(bottom);
        backend.step_frame();
    }

    // A ticking action and a touch listener on a full-screen node of the scene.
    void instrument(Scene* s, int& ticks, int& touches) {
        Node* area = Node::create();
        area->set_content_size({480, 800});
        s->add_child(area);
        area->run_action(RepeatForever::create(
            Sequence::create({Delay::create(0.1), Call::create([&ticks] { ++ticks; })})));
        auto listener = TouchListener::create();
        listener->on_began = [&touches](const Touch&) {
            ++touches;
            return true;
        };
        director().event_dispatcher().add_listener(listener, area);
    }

    ProbeScene* bottom = nullptr;
};

TEST_F(SceneStack, ChangesTakeEffectAtTheNextFrame) {
    ProbeScene* top = ProbeScene::create();
    director().push_scene(top);
    EXPECT_EQ(director().running_scene(), bottom);
    EXPECT_EQ(bottom->exits, 0);
    backend.step_frame();
    EXPECT_EQ(director().running_scene(), top);
    EXPECT_EQ(director().scene_count(), 2u);
}

// Asked for while a change is being made (in a leave-stage or an enter-stage call), a
// change still waits for the next frame, so such calls cannot chain without end.
TEST_F(SceneStack, ChangesAskedForDuringAChangeWaitForTheNextFrame) {
    struct Chaining : ProbeScene {
        void on_enter() override {
            ProbeScene::on_enter();
            if (enters == 1) Director::instance().push_scene(make_node<Chaining>());
        }
    };
    Chaining* first = make_node<Chaining>();
    director().push_scene(first);
    backend.step_frame();
    EXPECT_EQ(director().running_scene(), first);
    EXPECT_EQ(director().scene_count(), 2u);
    backend.step_frame();
    EXPECT_NE(director().running_scene(), first);
    EXPECT_EQ(director().scene_count(), 3u);
}

TEST_F(SceneStack, PushPausesTheCoveredSceneAndPopResumesIt) {
    int ticks = 0, touches = 0;
    instrument(bottom, ticks, touches);
    backend.run_for(0.5);
    EXPECT_EQ(ticks, 5);

    ProbeScene* top = ProbeScene::create();
    director().push_scene(top);
    backend.step_frame();
    EXPECT_EQ(bottom->exits, 1);  // the covered scene got its leave-stage call
    backend.run_for(1.0);
    backend.tap({100, 100});
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(touches, 0);

    director().pop_scene();
    backend.step_frame();
    EXPECT_EQ(director().running_scene(), bottom);
    EXPECT_EQ(ProbeScene::live, 1);  // the popped scene is gone
    EXPECT_EQ(bottom->enters, 2);
    backend.tap({100, 100});
    EXPECT_EQ(touches, 1);
    backend.run_for(0.5);
    EXPECT_GE(ticks, 9);
}

TEST_F(SceneStack, ListenersMadeBeforeTheSceneRunsServeOnlyWhileItIsOnTop) {
    ListeningLayer* menu = nullptr;
    director().replace_scene(ListeningLayer::scene_with(menu, true));
    backend.key(KeyCode::back);  // the change waits for the next frame: nobody hears this
    backend.step_frame();
    backend.tap({10, 10});
    backend.key(KeyCode::back);
    EXPECT_EQ(menu->touches, 1);
    EXPECT_EQ(menu->keys, (std::vector<KeyCode>{KeyCode::back}));

    ListeningLayer* game = nullptr;
    director().push_scene(ListeningLayer::scene_with(game, false));
    backend.step_frame();
    backend.tap({10, 10});
    backend.key(KeyCode::backspace);
    EXPECT_EQ(game->touches, 1);
    EXPECT_EQ(game->keys, (std::vector<KeyCode>{KeyCode::backspace}));
    EXPECT_EQ(menu->touches, 1);
    EXPECT_EQ(menu->keys.size(), 1u);
    EXPECT_FALSE(menu->touch->is_registered());

    director().pop_scene();
    backend.step_frame();
    backend.tap({10, 10});
    backend.key(KeyCode::back);
    EXPECT_EQ(menu->touches, 1);  // dropped on leaving the stage
    EXPECT_EQ(menu->keys, (std::vector<KeyCode>{KeyCode::back, KeyCode::back}));
}

TEST_F(SceneStack, ReplaceDestroysTheOldSceneAfterItsLeaveStageCall) {
    Probe* child = Probe::create();
    bottom->add_child(child);
    director().replace_scene(ProbeScene::create());
    backend.step_frame();
    EXPECT_EQ(ProbeScene::live, 1);
    EXPECT_EQ(Probe::live, 0);
    EXPECT_EQ(director().scene_count(), 1u);
}

TEST_F(SceneStack, ReplaceInsideTheOldScenesOwnActionIsSafe) {
    Node* label = Node::create();
    bottom->add_child(label);
    bool after = false;
    label->run_action(Sequence::create(
        {Delay::create(0.2), Call::create([&] { director().replace_scene(ProbeScene::create()); }),
         Call::create([&] { after = true; })}));
    backend.run_for(0.2);
    EXPECT_TRUE(after);  // the change waits for the next frame
    backend.step_frame();
    EXPECT_EQ(ProbeScene::live, 1);
    EXPECT_NE(director().running_scene(), bottom);
}

TEST_F(SceneStack, PoppingTheLastSceneIsRefused) {
    warnings_expected = true;
    director().pop_scene();
    backend.step_frame();
    EXPECT_EQ(director().running_scene(), bottom);
    EXPECT_TRUE(log.contains("pop_scene"));
}

TEST_F(SceneStack, SeveralChangesInOneFrameApplyInOrder) {
    ProbeScene* a = ProbeScene::create();
    ProbeScene* b = ProbeScene::create();
    director().push_scene(a);
    director().replace_scene(b);
    backend.step_frame();
    EXPECT_EQ(director().running_scene(), b);
    EXPECT_EQ(director().scene_count(), 2u);
    EXPECT_EQ(ProbeScene::live, 2);
}

}  // namespace
}  // namespace engine::testing
