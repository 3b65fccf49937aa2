// Touch, pointer and key delivery: order, claiming, swallowing, who gets nothing.
#include <string>
#include <vector>

#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class TouchOrder : public EngineTest {
protected:
    // A full-screen node that logs began/moved/ended and claims when told to.
    Node* area(Node* parent, const std::string& name, int z, bool swallow, bool claim = true) {
        Node* n = Node::create();
        n->set_name(name);
        n->set_content_size({480, 800});
        parent->add_child(n, z);
        auto l = TouchListener::create();
        l->set_swallow_touches(swallow);
        l->on_began = [this, name, claim](const Touch&) {
            events.push_back(name + ":began");
            return claim;
        };
        l->on_moved = [this, name](const Touch&) { events.push_back(name + ":moved"); };
        l->on_ended = [this, name](const Touch&) { events.push_back(name + ":ended"); };
        director().event_dispatcher().add_listener(l, n);
        return n;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TouchOrder, TopmostFirstAndSwallowingHidesTheTouchFromBelow) {
    area(scene, "game", 0, true);
    area(scene, "dialog", 10, true);
    backend.tap({10, 10});
    EXPECT_EQ(events, (Events{"dialog:began", "dialog:ended"}));
}

TEST_F(TouchOrder, DrawingOrderDecidesNotRegistrationOrder) {
    Node* layer = area(scene, "layer", 0, false);
    area(layer, "below", -1, false);  // drawn before its parent
    area(layer, "child", 0, false);
    area(scene, "later", 0, false);
    backend.touch_down({1, 1});
    EXPECT_EQ(events, (Events{"later:began", "child:began", "layer:began", "below:began"}));
}

TEST_F(TouchOrder, OnlyClaimersGetMovedAndEnded) {
    area(scene, "bottom", 0, false);
    area(scene, "top", 1, false, /*claim=*/false);
    backend.touch_down({1, 1});
    backend.touch_move({2, 2});
    backend.touch_up({2, 2});
    EXPECT_EQ(events, (Events{"top:began", "bottom:began", "bottom:moved", "bottom:ended"}));
}

TEST_F(TouchOrder, InvisiblePausedAndHiddenParentGetNothing) {
    Node* hidden = area(scene, "hidden", 3, false);
    hidden->set_visible(false);
    Node* parent = Node::create();
    parent->set_visible(false);
    scene->add_child(parent, 2);
    area(parent, "under-hidden", 0, false);
    Node* paused = area(scene, "paused", 1, false);
    paused->pause();
    area(scene, "plain", 0, false);
    backend.tap({1, 1});
    EXPECT_EQ(events, (Events{"plain:began", "plain:ended"}));
}

TEST_F(TouchOrder, NodesOffStageGetNothing) {
    Node* n = area(scene, "off", 0, false);
    n->retain();
    n->remove_from_parent(false);  // listener kept, node not running
    backend.tap({1, 1});
    EXPECT_TRUE(events.empty());
    n->release();
}

TEST_F(TouchOrder, ClickOnlyWhenTheTouchEndsOnTheButton) {
    Node* button = Node::create();
    button->set_position(100, 100);
    button->set_content_size({80, 40});
    scene->add_child(button);
    int clicks = 0;
    auto l = TouchListener::create();
    l->set_swallow_touches(true);
    l->on_began = [button](const Touch& t) { return button->hit_test(t.location); };
    l->on_ended = [button, &clicks](const Touch& t) { clicks += button->hit_test(t.location); };
    director().event_dispatcher().add_listener(l, button);

    struct Case {
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {{120, 110}, {130, 120}, 1},  // inside to inside
        {{120, 110}, {300, 300}, 0},  // dragged off
        {{10, 10}, {120, 110}, 0},    // began outside
    };
    for (const Case& c : cases) {
        clicks = 0;
        backend.touch_down(c.down);
        backend.touch_move(c.up);
        backend.touch_up(c.up);
        EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y;
    }
}

TEST_F(TouchOrder, FixedPriorityListenersAroundTheSceneGraph) {
    area(scene, "graph", 0, false);
    auto first = TouchListener::create();
    first->on_began = [this](const Touch&) {
        events.push_back("first");
        return false;
    };
    auto last = TouchListener::create();
    last->on_began = [this](const Touch&) {
        events.push_back("last");
        return false;
    };
    director().event_dispatcher().add_listener_with_fixed_priority(last, 5);
    director().event_dispatcher().add_listener_with_fixed_priority(first, -5);
    backend.touch_down({1, 1});
    EXPECT_EQ(events, (Events{"first", "graph:began", "last"}));
}

TEST_F(TouchOrder, RemovedListenerStopsReceivingTheTouchItClaimed) {
    Node* n = area(scene, "a", 0, false);
    backend.touch_down({1, 1});
    director().event_dispatcher().remove_listeners_for(n);
    backend.touch_up({1, 1});
    EXPECT_EQ(events, (Events{"a:began"}));
}

// A claimer whose node leaves the stage before the touch is over hears no more of it: not
// when another claimer's handler removes it (and drops its last reference), not when a
// scene is pushed over it.
TEST_F(TouchOrder, ClaimerTakenOffStageMidTouchGetsNoMoreOfIt) {
    Node* below = area(scene, "below", 0, false);
    Node* top = Node::create();
    scene->add_child(top, 1);
    auto l = TouchListener::create();
    l->on_began = [](const Touch&) { return true; };
    l->on_ended = [this, below](const Touch&) {
        events.push_back("top:ended");
        below->remove_from_parent(false);  // listener kept, node freed after the dispatch
    };
    director().event_dispatcher().add_listener(l, top);
    backend.step_frame();  // the creation references go
    backend.tap({1, 1});
    EXPECT_EQ(events, (Events{"below:began", "top:ended"}));
    EXPECT_EQ(director().event_dispatcher().listener_count(), 1u);

    events.clear();
    director().event_dispatcher().remove_listener(l);
    area(scene, "covered", 2, false);
    backend.touch_down({1, 1});
    director().push_scene(Scene::create());
    backend.step_frame();
    backend.touch_move({2, 2});
    backend.touch_up({2, 2});
    EXPECT_EQ(events, (Events{"covered:began"}));
}

TEST_F(TouchOrder, KeyReleasesCarryEngineCodesAndShift) {
    std::vector<KeyEvent> keys;
    Node* n = Node::create();
    scene->add_child(n);
    auto l = KeyListener::create();
    l->on_key_released = [&keys](const KeyEvent& k) { keys.push_back(k); };
    director().event_dispatcher().add_listener(l, n);
    backend.key(KeyCode::escape);
    backend.key(KeyCode::backspace);
    backend.key(KeyCode::tab, true);
    backend.press_key(KeyCode::enter);  // a press alone is not a release
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{KeyCode::back}, {KeyCode::backspace},
                                           {KeyCode::tab, true}}));
}

// Scripts name keys; a name reads back as the same key, and what is not a key reads as nothing.
TEST(KeyNames, ReadAsKeys) {
    for (const KeyName& k : key_names()) {
        EXPECT_EQ(parse_key(k.name), (KeyEvent{k.code})) << k.name;
        EXPECT_EQ(key_name(k.code), k.name);
    }
    EXPECT_EQ(key_names().size(), 16u);
    EXPECT_EQ(parse_key("Escape"), (KeyEvent{KeyCode::back}));
    EXPECT_EQ(parse_key("shift+TAB"), (KeyEvent{KeyCode::tab, true}));
    EXPECT_EQ(parse_key("6"), (KeyEvent{KeyCode::back}));
    for (const char* bad : {"", "shift+", "f12", "5", "99999999999", "tab+shift", " tab"}) {
        EXPECT_FALSE(parse_key(bad).has_value()) << bad;
    }
}

TEST_F(TouchOrder, PointerMotionReachesEveryListenerInPlayAndNoTouchListener) {
    area(scene, "touch", 5, true);
    std::vector<std::string> heard;
    auto listen = [&](const std::string& name, bool visible) {
        Node* n = Node::create();
        n->set_visible(visible);
        scene->add_child(n);
        auto l = PointerListener::create();
        l->on_moved = [&heard, name](Vec2 p) {
            heard.push_back(name + " " + std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)));
        };
        director().event_dispatcher().add_listener(l, n);
    };
    listen("a", true);
    listen("b", true);
    listen("hidden", false);
    backend.pointer_move({12, 34});
    // Topmost first, like touches, but none hides it from the others.
    EXPECT_EQ(heard, (std::vector<std::string>{"b 12,34", "a 12,34"}));
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine::testing
