// The menu, the dialogs and the offers worked by keys alone, as a desktop player would: Tab
// and the arrows move the focus, Enter or Space press, P pauses, Escape resumes, M and S
// switch the music and the sound.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/key_codes.h"
#include "engine/widgets/button.h"
#include "flow_driver.h"
#include "launch_fixture.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "ui/focus_mark.h"

namespace flow {
namespace {

using engine::KeyCode;
using engine::KeyEvent;

class KeyboardTest : public LaunchTest {
protected:
    ui::FocusRing& ring() { return morvek_native_application()->focus(); }

    std::string focused() {
        engine::Button* b = ring().focused();
        return b ? b->name() : "";
    }

    // The menu once its buttons have slid in.
    void open_menu() {
        launch_to_menu();
        backend->run_for(1.0);
    }

    void key(KeyCode code, bool shift = false) {
        backend->key(code, shift);
        backend->step_frame();
    }

    // Tab until the named button has the focus, once round at most.
    void focus_on(const std::string& name) {
        for (int i = 0; i < 12 && focused() != name; ++i) key(KeyCode::tab);
        ASSERT_EQ(focused(), name) << "Tab never reached " << name;
    }

    void press(const std::string& name, KeyCode code = KeyCode::enter) {
        focus_on(name);
        key(code);
    }

    bool shown(const char* name) const {
        engine::Node* node = find(name);
        return node && node->is_visible_in_tree();
    }


    // The menu's first mode by keys, then the round-start offer's Play.
    void start_level_by_keys() {
        open_menu();
        press("button_play1");
        ASSERT_NE(game(), nullptr);
        backend->run_for(0.5);
        press("button_play", KeyCode::space);
        backend->run_for(0.6);
        ASSERT_TRUE(game()->is_playing());
    }

    void time_up() {
        g->time_left = 2;
        backend->run_for(3.5);
        ASSERT_FALSE(game()->is_playing());
    }
};

TEST_F(KeyboardTest, MenuByTabArrowsAndEnterStartsAMode) {
    open_menu();
    EXPECT_EQ(focused(), "");
    key(KeyCode::down);  // the first key shows the focus, on the first mode
    EXPECT_EQ(focused(), "button_play1");
    const std::vector<std::pair<KeyEvent, const char*>> steps = {
        {{KeyCode::down}, "button_play2"},   {{KeyCode::down}, "button_play3"},
        {{KeyCode::up}, "button_play2"},     {{KeyCode::tab}, "button_play3"},
        {{KeyCode::tab}, "button_rate"},     {{KeyCode::tab}, "button_rank"},
        {{KeyCode::tab, true}, "button_rate"},
    };
    for (const auto& [k, expected] : steps) {
        key(k.code, k.shift);
        EXPECT_EQ(focused(), expected) << k;
    }
    // The switches stand above the modes, side by side.
    for (int i = 0; i < 6; ++i) key(KeyCode::up);
    EXPECT_TRUE(focused().starts_with("button_music") || focused().starts_with("button_sound"))
        << focused();
    key(KeyCode::up);
    EXPECT_TRUE(focused().starts_with("button_music") || focused().starts_with("button_sound"));

    press("button_play2");
    EXPECT_EQ(g->mode, "2");
    EXPECT_NE(game(), nullptr);
}

TEST_F(KeyboardTest, TheMarkShowsFromTheFirstKeyAndHidesAtATouch) {
    open_menu();
    EXPECT_EQ(find("focus_mark"), nullptr);
    key(KeyCode::enter);  // only shows: no mode starts
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_EQ(focused(), "button_play1");
    auto* mark = dynamic_cast<ui::FocusMark*>(find("focus_mark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->target(), find("button_play1"));

    backend->tap({240, 700});
    backend->step_frame();
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(mark->target(), nullptr);
    EXPECT_EQ(director().scene_count(), 1u);
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_play1");
}

TEST_F(KeyboardTest, MAndSSwitchTheMusicAndSoundOnTheMenu) {
    open_menu();
    ASSERT_TRUE(g->is_music_on);
    ASSERT_TRUE(g->is_sound_on);
    key(KeyCode::m);
    key(KeyCode::s);
    EXPECT_FALSE(g->is_music_on);
    EXPECT_FALSE(g->is_sound_on);
    EXPECT_FALSE(shown("button_music1"));
    EXPECT_TRUE(shown("button_music2"));
    EXPECT_FALSE(shown("button_sound1"));
    EXPECT_TRUE(shown("button_sound2"));
    EXPECT_EQ(stored("ib_music"), "false");
    key(KeyCode::m);
    EXPECT_TRUE(g->is_music_on);
    EXPECT_TRUE(shown("button_music1"));
    EXPECT_FALSE(shown("button_music2"));
}

// P pauses, Escape resumes; then the pause dialog's switches, Retry and Home by focus.
TEST_F(KeyboardTest, PauseDialogByKeys) {
    start_level_by_keys();
    key(KeyCode::p);
    ASSERT_FALSE(game()->is_playing());
    ASSERT_EQ(g->dialog_count, 1);
    key(KeyCode::escape);
    EXPECT_TRUE(game()->is_playing());
    EXPECT_EQ(g->dialog_count, 0);

    // Tab reaches the level's own pause button; Enter presses it.
    press("button_pause");
    ASSERT_EQ(g->dialog_count, 1);
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_close");  // Resume, the dialog's main choice
    press("button_music");
    EXPECT_FALSE(g->is_music_on);
    EXPECT_TRUE(shown("button_music2"));
    EXPECT_EQ(focused(), "button_music2");
    key(KeyCode::m);
    EXPECT_TRUE(g->is_music_on);
    EXPECT_TRUE(shown("button_music"));
    key(KeyCode::s);
    EXPECT_FALSE(g->is_sound_on);
    EXPECT_TRUE(shown("button_sound2"));
    press("button_sound2", KeyCode::space);
    EXPECT_TRUE(g->is_sound_on);
    press("button_close");
    EXPECT_TRUE(game()->is_playing());

    key(KeyCode::p);
    press("button_retry");
    backend->run_for(0.6);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(g->dialog_count, 0);
    backend->run_for(0.5);
    press("button_play");
    backend->run_for(0.6);
    ASSERT_TRUE(game()->is_playing());

    key(KeyCode::p);
    press("button_home");
    backend->run_for(0.6);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(director().scene_count(), 1u);
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_play1");
}

TEST_F(KeyboardTest, FailureDialogByKeys) {
    start_level_by_keys();
    time_up();
    ASSERT_TRUE(shown("dialog_fail"));
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_retry");
    key(KeyCode::down);
    EXPECT_EQ(focused(), "button_home");
    key(KeyCode::up);
    key(KeyCode::enter);
    backend->run_for(0.6);
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(shown("button_play"));  // the level again, from its offer

    press("button_play");
    backend->run_for(0.6);
    time_up();
    press("button_home");
    backend->run_for(0.6);
    EXPECT_EQ(game(), nullptr);
}

// The continue offer at time-up: its video by Enter; another time, its close, which brings the
// failure dialog.
TEST_F(KeyboardTest, ContinueOfferByKeys) {
    host.set_answer("of_vedio_can_play", 1);
    start_level_by_keys();
    time_up();
    ASSERT_TRUE(shown("node_dialog_goon"));
    key(KeyCode::space);
    EXPECT_EQ(focused(), "button_video");
    key(KeyCode::space);
    EXPECT_EQ(find("node_dialog_goon"), nullptr);
    EXPECT_TRUE(game()->is_playing());

    time_up();
    ASSERT_TRUE(shown("node_dialog_goon"));
    key(KeyCode::down);
    key(KeyCode::down);
    EXPECT_EQ(focused(), "button_close");
    key(KeyCode::enter);
    EXPECT_TRUE(shown("dialog_fail"));
}

// The round-start offer's gift (from level 2): Up from Play reaches it, Enter takes it.
TEST_F(KeyboardTest, RoundStartOfferGiftByKeys) {
    host.set_answer("of_gift_ad_can_play", 1);
    start_level_by_keys();
    ASSERT_TRUE(play_level());
    for (int i = 0; i < 600 && !shown("button_gift"); ++i) backend->step_frame();
    ASSERT_TRUE(shown("button_gift"));
    EXPECT_EQ(g->game_level, 2);
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_play");
    key(KeyCode::up);
    EXPECT_EQ(focused(), "button_gift");
    const int64_t left = g->time_left;
    key(KeyCode::enter);
    EXPECT_EQ(g->time_left, left + 30);
    EXPECT_FALSE(shown("button_gift"));
    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_play");
    key(KeyCode::enter);
    backend->run_for(0.6);
    EXPECT_TRUE(game()->is_playing());
}

// In a level the board's cursor has the arrows, Enter and Space; Tab lends them to the
// focus on the pause button, and an arrow gives them back.
TEST_F(KeyboardTest, BoardCursorAndFocusShareTheKeysInALevel) {
    start_level_by_keys();
    BoardCursor* cursor = board_cursor();
    ASSERT_NE(cursor, nullptr);
    key(KeyCode::right);  // shows the cursor
    key(KeyCode::right);
    EXPECT_TRUE(cursor->is_shown());
    EXPECT_EQ(focused(), "");
    const CellPoint cell = cursor->cell();

    key(KeyCode::tab);
    EXPECT_EQ(focused(), "button_pause");
    key(KeyCode::right);  // gives the keys back, and only that
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(cursor->cell(), cell);
    key(KeyCode::right);
    EXPECT_EQ(cursor->cell().column, cell.column + 1);

    key(KeyCode::tab);
    const IntMatrix board = g->screen_symbol;
    const CellPoint selected = game()->board_panel->current;
    key(KeyCode::enter);  // the pause button's, not the board's
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_EQ(g->screen_symbol, board);
    EXPECT_EQ(game()->board_panel->current, selected);
    // Over the dialog the arrows are the focus's again.
    key(KeyCode::down);
    EXPECT_EQ(focused(), "button_close");
    key(KeyCode::enter);
    EXPECT_TRUE(game()->is_playing());
    EXPECT_EQ(focused(), "");
    key(KeyCode::left);
    EXPECT_EQ(cursor->cell(), cell);
}

}  // namespace
}  // namespace flow
