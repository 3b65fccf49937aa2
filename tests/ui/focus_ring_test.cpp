// The focus ring on plain buttons: which buttons are in play, the order Tab and the arrows
// follow, Enter's press, the mark, and the keys it shares with a scene's key owner.
#include "ui/focus_ring.h"

#include <string>
#include <vector>

#include "engine/core/key_codes.h"
#include "engine/engine_fixture.h"
#include "engine/scene/layer.h"
#include "engine/widgets/button.h"
#include "ui/focus_mark.h"

namespace {

using namespace engine;

// A layer that takes the arrows while `wants` says so, as a level in play takes them for its
// board cursor.
class OwnerLayer : public Layer, public ui::KeyOwner {
public:
    bool take_key(const KeyEvent& key) override {
        if (!wants) return false;
        taken.push_back(key.code);
        return true;
    }
    bool wants = false;
    std::vector<KeyCode> taken;
};

class FocusRingTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = make_node<OwnerLayer>();
        scene->add_child(layer);
        panel = Node::create();
        layer->add_child(panel);
        // Two rows: a wide button above two small ones.
        wide = add_button(panel, "wide", {240, 500}, {260, 76});
        left = add_button(panel, "left", {180, 380}, {72, 72});
        right = add_button(panel, "right", {300, 380}, {72, 72});
        ring.start();
        backend.step_frame();
    }

    Button* add_button(Node* parent, const std::string& name, Vec2 at, Size size) {
        Button* b = Button::create();
        b->set_name(name);
        b->set_content_size(size);
        b->set_position(at.x, at.y);
        b->set_click_listener([this, name](Button*) { clicks.push_back(name); });
        parent->add_child(b);
        return b;
    }

    std::string focus() const {
        Button* b = ring.focused();
        return b ? b->name() : "";
    }

    ui::FocusMark* mark() const {
        return dynamic_cast<ui::FocusMark*>(scene->child_by_name("focus_mark"));
    }

    ui::FocusRing ring;
    OwnerLayer* layer = nullptr;
    Node* panel = nullptr;
    Button *wide = nullptr, *left = nullptr, *right = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusRingTest, FirstKeyShowsTheLargestThenTabCyclesInReadingOrder) {
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(mark(), nullptr);
    backend.key(KeyCode::tab);
    EXPECT_EQ(focus(), "wide");
    ASSERT_NE(mark(), nullptr);
    EXPECT_EQ(mark()->target(), wide);
    const std::vector<std::pair<KeyEvent, const char*>> steps = {
        {{KeyCode::tab}, "left"},         {{KeyCode::tab}, "right"},
        {{KeyCode::tab}, "wide"},         {{KeyCode::tab, true}, "right"},
        {{KeyCode::tab, true}, "left"},   {{KeyCode::right}, "right"},
        {{KeyCode::right}, "right"},      {{KeyCode::up}, "wide"},
        {{KeyCode::up}, "wide"},          {{KeyCode::down}, "left"},
    };
    for (const auto& [key, expected] : steps) {
        backend.key(key.code, key.shift);
        EXPECT_EQ(focus(), expected) << key;
    }
    EXPECT_TRUE(clicks.empty());
    backend.key(KeyCode::enter);
    backend.key(KeyCode::space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"left", "left"}));
}

// Enter with nothing shown only shows; a touch hides the mark, and the next key shows it
// where it was.
TEST_F(FocusRingTest, TouchHidesTheMarkAndTheNextKeyShowsItAgain) {
    backend.key(KeyCode::enter);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(focus(), "wide");
    backend.key(KeyCode::tab);
    backend.tap({20, 20});
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(mark()->target(), nullptr);
    backend.key(KeyCode::enter);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(focus(), "left");
}

// Hidden, disabled and off-screen buttons are not in play; a part drawn above with buttons
// (a dialog) takes the focus from the ones under it, and the mark is not drawn on a covered
// button.
TEST_F(FocusRingTest, OnlyTheTopmostPartsShownEnabledButtonsAreInPlay) {
    left->set_enabled(false);
    right->set_visible(false);
    add_button(panel, "away", {-100, 380}, {72, 72});
    const auto names = [] {
        std::vector<std::string> out;
        for (Button* b : ui::FocusRing::buttons_in_play()) out.push_back(b->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"wide"}));

    backend.key(KeyCode::tab);
    backend.step_frame();
    const std::size_t with_mark = backend.last_primitive_count();
    Node* dialog = Node::create();
    layer->add_child(dialog, 10);
    add_button(dialog, "ok", {240, 300}, {200, 60});
    EXPECT_EQ(names(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(focus(), "");
    backend.step_frame();
    EXPECT_LT(backend.last_primitive_count(), with_mark);  // no mark on the covered button
    backend.key(KeyCode::down);
    EXPECT_EQ(focus(), "ok");
    backend.key(KeyCode::enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
}

// A switch hides itself and shows its twin in its place: the focus follows to the twin,
// whether Enter or the switch's letter pressed it.
TEST_F(FocusRingTest, FocusFollowsASwitchToItsTwin) {
    Button* on = add_button(panel, "button_music1", {400, 700}, {64, 64});
    Button* off = add_button(panel, "button_music2", {400, 700}, {64, 64});
    off->set_visible(false);
    const auto toggle = [on, off](Button*) {
        on->set_visible(!on->is_visible());
        off->set_visible(!off->is_visible());
    };
    on->set_click_listener(toggle);
    off->set_click_listener(toggle);
    backend.key(KeyCode::tab);
    backend.key(KeyCode::up);
    ASSERT_EQ(focus(), "button_music1");
    backend.key(KeyCode::enter);
    EXPECT_EQ(focus(), "button_music2");
    backend.key(KeyCode::m);
    EXPECT_EQ(focus(), "button_music1");
    EXPECT_TRUE(on->is_visible());
    // M presses the switch wherever the focus is, and leaves the focus there.
    backend.key(KeyCode::down);
    const std::string elsewhere = focus();
    backend.key(KeyCode::m);
    EXPECT_TRUE(off->is_visible());
    EXPECT_EQ(focus(), elsewhere);
}

// The owner's keys: arrows, W A S D, Enter and Space go to it while no mark shows; Tab brings
// the mark, Enter then presses the marked button, and an arrow the owner takes hides the mark.
TEST_F(FocusRingTest, AKeyOwnerTakesItsKeysWhileNoMarkShows) {
    layer->wants = true;
    for (KeyCode k : {KeyCode::left, KeyCode::w, KeyCode::s, KeyCode::enter, KeyCode::space}) {
        backend.key(k);
    }
    EXPECT_EQ(layer->taken, (std::vector<KeyCode>{KeyCode::left, KeyCode::w, KeyCode::s,
                                                  KeyCode::enter, KeyCode::space}));
    EXPECT_EQ(focus(), "");
    layer->taken.clear();
    backend.key(KeyCode::tab);
    EXPECT_EQ(focus(), "wide");
    backend.key(KeyCode::enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"wide"}));
    EXPECT_TRUE(layer->taken.empty());
    backend.key(KeyCode::down);
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(layer->taken, (std::vector<KeyCode>{KeyCode::down}));
    // An owner that declines (a dialog is open over the level) leaves the arrows to the ring.
    layer->wants = false;
    backend.key(KeyCode::down);
    EXPECT_EQ(focus(), "wide");
    backend.key(KeyCode::down);
    EXPECT_EQ(focus(), "left");
}

// An overlay that swallows keys (the desktop host's) hears them before the ring: behind it
// Tab moves nothing, and once Escape has closed it the ring works again.
TEST_F(FocusRingTest, AnOverlaySwallowingKeysComesFirst) {
    Node* overlay = Node::create();
    scene->add_child(overlay, 100000);
    auto keys = KeyListener::create();
    keys->set_swallow_keys(true);
    keys->on_key_released = [overlay](const KeyEvent& key) {
        if (key.code == KeyCode::back) overlay->remove_from_parent();
    };
    director().event_dispatcher().add_listener(keys, overlay);
    backend.key(KeyCode::tab);
    backend.key(KeyCode::enter);
    EXPECT_EQ(focus(), "");
    backend.key(KeyCode::escape);
    backend.step_frame();
    backend.key(KeyCode::tab);
    EXPECT_EQ(focus(), "wide");
    EXPECT_TRUE(clicks.empty());
}

// The ring outlives nothing it does not own: a scene change drops the focus with the old
// scene's mark, and a ring that stops leaves no listener behind.
TEST_F(FocusRingTest, NewSceneStartsWithoutFocusAndStopRemovesTheListeners) {
    backend.key(KeyCode::tab);
    ASSERT_EQ(focus(), "wide");
    Scene* next = Scene::create();
    Button* lone = add_button(next, "lone", {240, 400}, {100, 50});
    director().replace_scene(next);
    backend.step_frame();
    EXPECT_EQ(focus(), "");
    backend.key(KeyCode::tab);
    EXPECT_EQ(focus(), "lone");
    EXPECT_EQ(next->child_by_name("focus_mark") != nullptr, true);
    (void)lone;
    const std::size_t before = director().event_dispatcher().listener_count();
    ring.stop();
    EXPECT_EQ(director().event_dispatcher().listener_count(), before - 2);
    backend.key(KeyCode::tab);
    EXPECT_EQ(focus(), "");
}

}  // namespace
