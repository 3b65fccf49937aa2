// Buttons: click only for a touch that begins and ends on them, swallowing, enable/disable.
#include "engine/widgets/button.h"
#include "engine/scene/event_listener.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

class ButtonTouch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Under the button: a full-screen listener that sees what the button lets through.
        Node* below = Node::create();
        below->set_content_size({480, 800});
        scene->add_child(below, 0);
        auto l = TouchListener::create();
        l->on_began = [this](const Touch&) { return ++below_began, true; };
        director().event_dispatcher().add_listener(l, below);

        dialog = Node::create();
        scene->add_child(dialog, 1);
        button = Button::create(PictureSource{"ui_button.png", "", ""},
                                PictureSource{"ui_button_on.png", "", ""});
        button->set_position(100, 100);  // centre; covers 80..120 x 90..110
        button->set_click_listener([this](Button*) { ++clicks; });
        dialog->add_child(button);
        backend.step_frame();
    }

    Node* dialog = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    int below_began = 0;
};

TEST_F(ButtonTouch, ClicksOnlyWhenTheTouchEndsOnIt) {
    const struct {
        const char* what;
        Vec2 down, move, up;
        int clicks, below;
    } rows[] = {
        {"tap inside", {100, 100}, {101, 101}, {101, 101}, 1, 0},
        {"on the edge", {80, 90}, {80, 90}, {120, 110}, 1, 0},
        {"slides off", {100, 100}, {200, 200}, {200, 200}, 0, 0},
        {"slides off and back", {100, 100}, {200, 200}, {110, 100}, 1, 0},
        {"begins outside", {200, 200}, {100, 100}, {100, 100}, 0, 1},
    };
    for (const auto& r : rows) {
        clicks = below_began = 0;
        backend.touch_down(r.down);
        backend.touch_move(r.move);
        backend.touch_up(r.up);
        EXPECT_EQ(clicks, r.clicks) << r.what;
        EXPECT_EQ(below_began, r.below) << r.what;  // a claimed touch is swallowed
    }
}

TEST_F(ButtonTouch, ShowsPressedWhileTheFingerIsOnIt) {
    backend.touch_down({100, 100});
    EXPECT_TRUE(button->is_highlighted());
    backend.touch_move({300, 300});
    EXPECT_FALSE(button->is_highlighted());
    backend.touch_move({100, 100});
    EXPECT_TRUE(button->is_highlighted());
    backend.touch_up({100, 100});
    EXPECT_FALSE(button->is_highlighted());
}

TEST_F(ButtonTouch, SceneCoveredMidPressLeavesItUnpressedAndUnclicked) {
    backend.touch_down({100, 100});
    ASSERT_TRUE(button->is_highlighted());
    director().push_scene(Scene::create());
    backend.step_frame();
    EXPECT_FALSE(button->is_highlighted());
    backend.touch_up({100, 100});
    director().pop_scene();
    backend.step_frame();
    EXPECT_FALSE(button->is_highlighted());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTouch, DisabledHiddenOrPausedButtonsLetTheTouchThrough) {
    const std::function<void(bool)> states[] = {
        [&](bool on) { button->set_enabled(!on); },
        [&](bool on) { dialog->set_visible(!on); },
        [&](bool on) { on ? button->pause() : button->resume(); },
    };
    for (const auto& set : states) {
        clicks = below_began = 0;
        set(true);
        backend.tap({100, 100});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(below_began, 1);
        set(false);
        backend.tap({100, 100});
        EXPECT_EQ(clicks, 1);
    }
}

// A key's press: only where a tap would press it (not disabled, hidden, paused or covered).
TEST_F(ButtonTouch, ClickPressesLikeATapWouldReachIt) {
    const std::function<void(bool)> states[] = {
        [&](bool on) { button->set_enabled(!on); },
        [&](bool on) { dialog->set_visible(!on); },
        [&](bool on) { on ? button->pause() : button->resume(); },
        [&](bool on) {
            on ? director().push_scene(Scene::create()) : director().pop_scene();
            backend.step_frame();
        },
    };
    for (const auto& set : states) {
        clicks = 0;
        set(true);
        EXPECT_FALSE(button->accepts_touches());
        button->click();
        EXPECT_EQ(clicks, 0);
        set(false);
        button->click();
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonTouch, DisablingDuringATouchCancelsTheClick) {
    backend.touch_down({100, 100});
    button->set_enabled(false);
    backend.touch_up({100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTouch, HandlerMayCloseItsDialog) {
    Probe* probe = Probe::create();
    dialog->add_child(probe);
    button->set_click_listener([this](Button*) {
        ++clicks;
        dialog->remove_from_parent();
    });
    backend.tap({100, 100});
    backend.step_frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Probe::live, 0);
    EXPECT_EQ(scene->child_count(), 1u);
    backend.tap({100, 100});  // nothing left to click
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTouch, ReAddedAfterCleanupStillClicks) {
    button->retain();
    button->remove_from_parent(true);
    scene->add_child(button, 5);
    button->release();
    backend.tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
