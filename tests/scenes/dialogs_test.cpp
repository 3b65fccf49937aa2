// The pause and rate dialogs on the headless backend with the shipped layouts: the open-dialog
// count, the small-screen backdrop rule, the switches, the advertisement requests and the
// choices reported to the listener.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "host/host.h"
#include "host/recording_host.h"
#include "model/fresh_game.h"
#include "model/morvek_manager.h"
#include "scenes/dialogs/dialog_listener.h"
#include "scenes/dialogs/dialog_pause.h"
#include "scenes/dialogs/dialog_rate.h"
#include "text/pf.h"
#include "ui/pui.h"

using engine::Node;

namespace {

// Records each choice and, like the game layer, closes a dialog that passes itself.
class FakeListener : public DialogListener {
public:
    virtual ~FakeListener() = default;
    void doDialogAction(DialogPub* dialog, DialogAction action) override {
        got.emplace_back(dialog, action);
        if (dialog) dialog->of_close_dialog();
    }
    std::vector<std::pair<DialogPub*, DialogAction>> got;
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources/");
        set_screen(480, 800);
        scene = engine::Scene::create();
        engine::Director::instance().run_with_scene(scene);
        layer = engine::Layer::create();
        scene->add_child(layer);
        backend.step_frame();
    }

    // A warning captured at any point of a test fails it here, so the tests need no check of their
    // own.
    void TearDown() override {
        for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
    }

    // Sets the size in the backend and in the game model together, and derives the interface scale
    // from the width alone: half the design width gives 0.5.
    void set_screen(float width, float height) {
        backend.set_view_size({width, height});
        g->visible_size = {width, height};
        g->scale_ui = width / MorvekManager::kDesignWidth;
    }

    // Owner and listener are set before add_child, so whatever runs while the dialog joins the
    // layer already sees them. A failed create comes back as null for the test to assert on.
    template <class T>
    T* open(DialogListener* to, int z_order) {
        T* dialog = T::create();
        if (dialog == nullptr) return nullptr;
        dialog->owner = layer;
        dialog->listener = to;
        layer->add_child(dialog, z_order);
        return dialog;
    }
    DialogPause* open_pause() { return open<DialogPause>(&listener, 10); }

    // A node that is not found counts as hidden, so a false result does not prove that the button
    // exists.
    bool shown(Node* root, const char* name) {
        Node* node = PUI::of_find_by_name(root, name);
        return node != nullptr && node->is_visible();
    }

    // The centre of a named node of the running scene, in engine points.
    engine::Vec2 centre(const char* name) {
        // Searches the whole scene, not one dialog. Tests that tap keep a single dialog open, so
        // the name leads to its button.
        Node* node = PUI::of_find_by_name(scene, name);
        EXPECT_NE(node, nullptr) << name;
        if (node == nullptr) return {-1, -1};
        const engine::Size size = node->content_size();
        return node->convert_to_world_space({size.width / 2, size.height / 2});
    }
    void tap(const char* name) { backend.tap(centre(name)); }

    // Counts the click sound and passes over other effects. The record grows until clear_calls(),
    // so a test with several rounds clears it in each.
    std::vector<std::string> clicks() {
        std::vector<std::string> out;
        for (const std::string& e : backend.recorded_audio().effects_played()) {
            if (e == "music/combo0.mp3") out.push_back(e);
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse: the log capture is in place before
    // the backend exists, and the installation ends before the host it refers to.
    FreshGame fresh_game;
    engine::LogCapture log;
    engine::headless::HeadlessBackend backend;
    host::RecordingHost host;
    host::ScopedInstall installed{host};
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    FakeListener listener;
};

TEST_F(Dialogs, OpenDialogCountRisesOnOpenAndFallsOnceOnClose) {
    // A negative count left by an extra close is taken as 0.
    for (const auto& [before, open_count, after_close] :
         std::vector<std::tuple<int, int, int>>{{0, 1, 0}, {-3, 1, 0}, {2, 3, 2}}) {
        g->dialog_count = before;
        DialogPause* dialog = open_pause();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(g->dialog_count, open_count) << before;
        dialog->of_close_dialog();
        // From 2 the count goes to 3 and back to 2; this second close must not take it to 1.
        dialog->of_close_dialog();
        EXPECT_EQ(g->dialog_count, after_close) << before;
        EXPECT_EQ(dialog->parent(), nullptr);
        backend.step_frame();
    }
    // One opening for each of the three cases; closing does not lower this count.
    EXPECT_EQ(g->pause_dialog_count, 3);
}

TEST_F(Dialogs, DialogFreedWithItsSceneUnclosedIsNoLongerCounted) {
    ASSERT_NE(open_pause(), nullptr);
    ASSERT_NE(open<DialogRate>(nullptr, 999), nullptr);
    EXPECT_EQ(g->dialog_count, 2);
    // Neither dialog is closed: taking their layer out of the scene and stepping a frame must undo
    // both counts, from 2 to 0.
    layer->remove_from_parent();
    backend.step_frame();
    EXPECT_EQ(g->dialog_count, 0);
}

TEST_F(Dialogs, VerySmallScreensDropTheBackdrop) {
    struct Case {
        float width, height;
        bool backdrop;
    };
    // One unit more on either side brings the backdrop back, so width and height must both be
    // small for it to be dropped.
    for (const Case& c : {Case{240, 320, false}, Case{241, 320, true}, Case{240, 321, true},
                          Case{480, 800, true}}) {
        set_screen(c.width, c.height);
        // Both dialogs are opened before the loop body first runs, so names are looked up inside
        // each dialog, not in the scene.
        for (DialogPub* dialog : {static_cast<DialogPub*>(open_pause()),
                                  static_cast<DialogPub*>(open<DialogRate>(nullptr, 999))}) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(PUI::of_find_by_name(dialog, "sprite_dialog_back") != nullptr, c.backdrop)
                << c.width << "x" << c.height;
            EXPECT_NE(PUI::of_find_by_name(dialog, "button_close"), nullptr);
            dialog->of_close_dialog();
        }
        backend.step_frame();
    }
}

TEST_F(Dialogs, PauseChoicesPlayTheClickAndReachTheListener) {
    for (const auto& [button, action] :
         std::vector<std::pair<const char*, DialogAction>>{{"button_close", DA_PAUSE_RESUME},
                                                           {"button_home", DA_PAUSE_MENU},
                                                           {"button_retry", DA_PAUSE_RETRY}}) {
        listener.got.clear();
        backend.recorded_audio().clear_calls();
        DialogPause* dialog = open_pause();
        backend.run_for(0.6);  // the opening animation
        // The place of another button is taken now, because it can no longer be looked up by name
        // once the dialog has left the scene. std::string makes the comparison one of text, not of
        // pointers.
        const engine::Vec2 other =
            centre(button == std::string("button_close") ? "button_home" : "button_close");
        tap(button);
        ASSERT_EQ(listener.got.size(), 1u) << button;
        // The dialog reports itself and the listener closes it in turn, which is why the count is
        // back at 0 before the next frame.
        EXPECT_EQ(listener.got[0], std::make_pair(static_cast<DialogPub*>(dialog), action));
        EXPECT_EQ(clicks().size(), 1u);
        EXPECT_EQ(g->dialog_count, 0);
        backend.step_frame();
        backend.tap(other);
        EXPECT_EQ(listener.got.size(), 1u) << "a closed dialog takes no taps";
    }
}

// Two buttons share the switch: button_sound2 shows while sound is off, button_sound while it is
// on. Tapping the visible one flips the state, the stored text and which of the two shows.
TEST_F(Dialogs, SoundSwitchIsStoredAndClicksOnlyWhenTurnedOn) {
    g->is_sound_on = false;
    DialogPause* dialog = open_pause();
    backend.run_for(0.6);
    EXPECT_TRUE(shown(dialog, "button_sound2"));
    EXPECT_FALSE(shown(dialog, "button_sound"));

    tap("button_sound2");
    EXPECT_TRUE(g->is_sound_on);
    EXPECT_TRUE(shown(dialog, "button_sound"));
    EXPECT_FALSE(shown(dialog, "button_sound2"));
    EXPECT_EQ(PF::read_string("ib_sound"), "true");
    EXPECT_EQ(clicks().size(), 1u);

    tap("button_sound");
    EXPECT_FALSE(g->is_sound_on);
    EXPECT_EQ(PF::read_string("ib_sound"), "false");
    EXPECT_EQ(clicks().size(), 1u) << "turned off silently";
    EXPECT_TRUE(shown(dialog, "button_sound2"));
    EXPECT_EQ(dialog->parent(), layer) << "switches leave the dialog open";
    EXPECT_TRUE(listener.got.empty());
}

// Unlike the sound switch, this one clicks both ways, so the count goes to 1 and then 2: turning
// the music off leaves the effects on.
TEST_F(Dialogs, MusicSwitchStartsAndStopsTheMenuMusic) {
    g->is_music_on = false;
    DialogPause* dialog = open_pause();
    backend.run_for(0.6);
    EXPECT_TRUE(shown(dialog, "button_music2"));
    EXPECT_FALSE(shown(dialog, "button_music"));

    tap("button_music2");
    auto& audio = backend.recorded_audio();
    EXPECT_TRUE(g->is_music_on);
    EXPECT_TRUE(audio.is_background_music_playing());
    EXPECT_EQ(audio.current_music(), "music/music_menu.mp3");
    EXPECT_EQ(PF::read_string("ib_music"), "true");
    EXPECT_TRUE(shown(dialog, "button_music"));
    EXPECT_FALSE(shown(dialog, "button_music2"));
    EXPECT_EQ(clicks().size(), 1u);

    tap("button_music");
    EXPECT_FALSE(g->is_music_on);
    EXPECT_FALSE(audio.is_background_music_playing());
    // The click is the last audio call, so the music is stopped before it plays.
    EXPECT_EQ(audio.calls().back().kind, engine::headless::AudioCall::Kind::play_effect);
    EXPECT_EQ(PF::read_string("ib_music"), "false");
    EXPECT_TRUE(shown(dialog, "button_music2"));
    EXPECT_EQ(clicks().size(), 2u);
}

TEST_F(Dialogs, SecondFullAdFollowsThreeSecondsAfterOpening) {
    open_pause();
    EXPECT_EQ(host.methods(),
              (std::vector<std::string>{"of_show_full_ad_0", "of_oriad_can_play_with_full",
                                        "of_oriad_can_play"}));
    host.clear();
    // 2.95 s falls just short of the delay; 0.1 s more makes 3.05 s and crosses it. The five
    // seconds after that show that the request is not repeated.
    backend.run_for(2.95);
    EXPECT_TRUE(host.methods().empty());
    backend.run_for(0.1);
    EXPECT_EQ(host.methods(), std::vector<std::string>{"of_show_full_ad_1"});
    backend.run_for(5.0);
    EXPECT_EQ(host.methods().size(), 1u);
}

TEST_F(Dialogs, ResumingEarlyLosesTheSecondFullAd) {
    open_pause();
    // 2.9 s is before the mark, and the five seconds after the close go well past it. clear()
    // drops the calls made so far, so one found at the end would come from the closed dialog.
    backend.run_for(2.9);
    tap("button_close");
    host.clear();
    backend.run_for(5.0);
    EXPECT_TRUE(host.methods().empty());
}

TEST_F(Dialogs, InLayoutAdOnlyWhenBothChecksSayOne) {
    struct Case {
        int with_full, can_play;
        bool shown;
    };
    // 1 is the one answer that counts as yes: 2 and -1 fail although they are not zero.
    for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}, Case{2, 1, false},
                          Case{1, -1, false}}) {
        host.clear();
        host.set_answer("of_oriad_can_play_with_full", c.with_full);
        host.set_answer("of_oriad_can_play", c.can_play);
        DialogPause* dialog = open_pause();
        const std::vector<std::string> methods = host.methods();
        ASSERT_GE(methods.size(), 3u);
        // Both questions are asked even when the first answer is no, as in the case 0, 1.
        EXPECT_EQ(methods[1], "of_oriad_can_play_with_full");
        EXPECT_EQ(methods[2], "of_oriad_can_play");
        const bool requested = methods.size() == 4 && methods[3] == "of_oriad_play";
        EXPECT_EQ(requested, c.shown) << c.with_full << "," << c.can_play;
        if (requested) {
            // The area's screen rectangle: left, bottom, width, height.
            Node* area = PUI::of_find_by_name(dialog, "sp_oriad");
            ASSERT_NE(area, nullptr);
            const engine::Vec2 low = area->convert_to_world_space({0, 0});
            // calls()[3] is the request found at methods[3]. The casts cut fractions off, so 12.7
            // is expected as 12.
            EXPECT_EQ(host.calls()[3].longs,
                      (std::vector<std::int64_t>{
                          static_cast<std::int64_t>(low.x), static_cast<std::int64_t>(low.y),
                          static_cast<std::int64_t>(area->content_size().width),
                          static_cast<std::int64_t>(area->content_size().height)}));
        }
        dialog->of_close_dialog();
        backend.step_frame();
    }
}

TEST_F(Dialogs, RateButtonsCallTheHostAndClose) {
    // With or without a listener, the host call, the click and the count must come out the same.
    for (const bool with_listener : {true, false}) {
        for (const auto& [button, method] :
             std::vector<std::pair<const char*, const char*>>{{"button_close", ""},
                                                              {"button_like_it", "of_rate"},
                                                              {"button_suggest", "of_mail"}}) {
            host.clear();
            listener.got.clear();
            backend.recorded_audio().clear_calls();
            DialogRate* dialog = open<DialogRate>(with_listener ? &listener : nullptr, 999);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(g->dialog_count, 1);
            backend.run_for(0.8);
            tap(button);
            // An empty name stands for no host call at all, as for the close button.
            EXPECT_EQ(host.methods(),
                      *method ? std::vector<std::string>{method} : std::vector<std::string>{})
                << button;
            EXPECT_EQ(g->dialog_count, 0);
            EXPECT_EQ(clicks().size(), 1u);
            // The reported dialog is null, so FakeListener has nothing to close: the dialog closes
            // itself, and the count is already 0 above.
            if (with_listener) {
                EXPECT_EQ(
                    listener.got,
                    (std::vector<std::pair<DialogPub*, DialogAction>>{{nullptr, DA_RATE_CLOSE}}));
            }
            backend.step_frame();
            // Nothing of this dialog may remain, or the next round's tap could find the old
            // button.
            EXPECT_EQ(PUI::of_find_by_name(scene, "button_like_it"), nullptr);
        }
    }
}

}  // namespace
