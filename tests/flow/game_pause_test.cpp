// Pausing a level: the pause dialog's three choices, and the back key in every round state.
#include "flow_fixture.h"
#include "scenes/dialogs/dialog_pub.h"

namespace flow {
namespace {

using GamePause = FlowTest;

// Links one pair so that the level has moved on from its start.
void make_progress() {
    // A failed assertion here only leaves this helper and the calling test runs on, so a test that
    // relies on the progress has to check it itself.
    ASSERT_TRUE(link_pair());
    step_frame();
}

TEST_F(GamePause, PauseFreezesTheRoundAndResumeGoesOn) {
    LayerGame* layer = open_game("1");
    ASSERT_TRUE(start_round());
    clear_sounds();
    host.clear();

    ASSERT_TRUE(tap_button("button_pause"));
    EXPECT_FALSE(layer->is_playing());
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_TRUE(played("music/combo0.mp3"));
    EXPECT_EQ(host_count("of_pause_game"), 1);
    EXPECT_TRUE(is_visible("button_close"));

    // Nothing counts and no tap reaches the board while paused.
    const int64_t time_left = g->time_left;
    const IntMatrix board = g->screen_symbol;
    step(1.0);
    link_pair();
    step(3.0);
    EXPECT_EQ(g->time_left, time_left);
    EXPECT_EQ(g->screen_symbol, board);
    // A second pause request is refused while the dialog is open.
    key(engine::KeyCode::p);
    layer->do_pause();
    EXPECT_EQ(g->dialog_count, 1);

    host.clear();
    ASSERT_TRUE(tap_button("button_close"));
    EXPECT_TRUE(layer->is_playing());
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(find("button_close"), nullptr);
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_oriad_hide", "of_resume_game"}));
    EXPECT_GT(seconds_until([&] { return g->time_left == time_left - 1; }, 1.5), 0.0);

    // Paused again by the back key, now that no dialog is open.
    key(engine::KeyCode::backspace);
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_FALSE(layer->is_playing());
}

TEST_F(GamePause, RetryRestartsTheLevelFromItsStartBoard) {
    open_game("1");
    const IntMatrix start_board = g->screen_symbol;
    const int64_t start_score = g->score_current;
    ASSERT_TRUE(start_round());
    make_progress();
    ASSERT_NE(g->screen_symbol, start_board);
    LayerGame* layer = game();

    ASSERT_TRUE(tap_button("button_pause"));
    host.clear();
    ASSERT_TRUE(tap_button("button_retry"));
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(host_methods(),
              (std::vector<std::string>{"of_oriad_hide", "of_resume_game", "of_resume_game",
                                        "of_umeng_start", "of_umeng_fail"}));
    EXPECT_EQ(host.calls().back().longs, std::vector<int64_t>{1});
    step_frame();
    LayerGame* again = game();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, layer);
    EXPECT_EQ(g->game_level, 1);
    // The board the level was dealt, not its mirror image.
    EXPECT_EQ(g->screen_symbol, start_board);
    EXPECT_EQ(g->score_current, start_score);
    EXPECT_FALSE(again->is_started());
}

TEST_F(GamePause, MenuLeavesTheSavedGameAsItWas) {
    open_game("1");
    const std::string saved = stored("llk_save_continue_1_continue");
    // Two empty strings would compare equal at the end, so a save must exist first.
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(start_round());
    make_progress();

    ASSERT_TRUE(tap_button("button_pause"));
    host.clear();
    clear_sounds();
    ASSERT_TRUE(tap_button("button_home"));
    // Unlike a retry, no second of_resume_game and no of_umeng_start: no new level scene is
    // created.
    EXPECT_EQ(host_methods(),
              (std::vector<std::string>{"of_oriad_hide", "of_resume_game", "of_umeng_fail"}));
    step_frame();
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(backend->recorded_audio().current_music(), "music/music_menu.mp3");
    EXPECT_EQ(stored("llk_save_continue_1_continue"), saved);

    // Nothing of the left scene runs on: no tick, no late advertisement request.
    const int64_t time_left = g->time_left;
    host.clear();
    // Longer than the 3.0 s after which an open pause dialog makes its second advertisement
    // request, so a timer that outlived the scene would show up here.
    step(5.0);
    EXPECT_EQ(g->time_left, time_left);
    EXPECT_TRUE(host_methods().empty());
}

TEST_F(GamePause, OtherChoicesOnlyCloseTheDialogAndTheThanksOpenTheRating) {
    LayerGame* layer = open_game("1");
    ASSERT_TRUE(start_round());
    ASSERT_TRUE(tap_button("button_pause"));
    host.clear();
    // An unknown choice closes the dialog it came from and nothing else.
    DialogPub* pause = nullptr;
    for (engine::Node* child : layer->children()) {
        if (auto* d = dynamic_cast<DialogPub*>(child)) pause = d;
    }
    ASSERT_NE(pause, nullptr);
    layer->doDialogAction(pause, static_cast<DialogAction>(42));
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(find("button_close"), nullptr);
    EXPECT_FALSE(layer->is_playing());
    EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_oriad_hide", "of_resume_game"}));

    // The thanks choices open the rating dialog 0.2 s later, over everything.
    for (DialogAction thanks : {DA_THANKS_GETIT, DA_THANKS_GETIT2}) {
        layer->doDialogAction(nullptr, thanks);
        step(0.19);
        EXPECT_EQ(find("button_like_it"), nullptr);
        step(0.02);
        ASSERT_TRUE(is_visible("button_like_it"));
        EXPECT_EQ(g->dialog_count, 1);
        ASSERT_TRUE(tap_button("button_close"));
        step_frame();
        EXPECT_EQ(g->dialog_count, 0);
    }
}

// Where the round stands when the back key comes, and whether it may pause there (or, on the
// pause dialog, resume).
struct BackKeyCase {
    const char* state;
    void (*reach)(FlowTest&);
    bool pauses;
    bool resumes = false;
};

void reach_offer(FlowTest&) {
    step(0.6);
}
// The offer opens at 0.5 s and play begins 0.5 s after the tap, so 0.2 s stops in the middle of
// the ready-go cue.
void reach_ready(FlowTest&) {
    step(0.5);
    tap_button("button_play");
    step(0.2);
}
void reach_playing(FlowTest&) {
    start_round();
}
void reach_paused(FlowTest&) {
    start_round();
    tap_button("button_pause");
}
void reach_cleared(FlowTest&) {
    start_round();
    play_level();
}
void reach_time_up(FlowTest& t) {
    // Has to be set before the time runs out: with this answer the continue offer comes first,
    // while reach_failed goes without it.
    t.host.set_answer("of_vedio_can_play", 1);
    start_round();
    ASSERT_TRUE(run_out_of_time());
}
// 8.0 s falls between the notice at the fifth idle tick and the failure dialog 5.9 s after it. In
// that gap is_over and is_playing are both true, so is_playing alone cannot tell whether a pause
// is allowed.
void reach_no_move(FlowTest&) {
    start_round();
    fill_without_moves();
    step(8.0);
}
void reach_failed(FlowTest&) {
    start_round();
    ASSERT_TRUE(run_out_of_time());
}

class BackKey : public FlowTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, PausesOnlyARunningUndecidedRound) {
    LayerGame* layer = open_game("1");
    GetParam().reach(*this);
    ASSERT_EQ(game(), layer);
    const int open_before = g->dialog_count;
    const bool playing_before = layer->is_playing();
    host.clear();
    key(engine::KeyCode::back);
    if (GetParam().pauses) {
        EXPECT_EQ(g->dialog_count, 1);
        EXPECT_FALSE(layer->is_playing());
        EXPECT_EQ(host_count("of_pause_game"), 1);
    } else if (GetParam().resumes) {
        EXPECT_EQ(g->dialog_count, 0);
        EXPECT_TRUE(layer->is_playing());
        EXPECT_EQ(host_methods(), (std::vector<std::string>{"of_oriad_hide", "of_resume_game"}));
    } else {
        EXPECT_EQ(g->dialog_count, open_before);
        EXPECT_EQ(layer->is_playing(), playing_before);
        EXPECT_EQ(host_count("of_pause_game"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RoundStates, BackKey,
                         ::testing::Values(BackKeyCase{"offer", reach_offer, false},
                                           BackKeyCase{"ready", reach_ready, false},
                                           BackKeyCase{"playing", reach_playing, true},
                                           BackKeyCase{"paused", reach_paused, false, true},
                                           BackKeyCase{"cleared", reach_cleared, false},
                                           BackKeyCase{"time_up", reach_time_up, false},
                                           BackKeyCase{"no_move", reach_no_move, false},
                                           BackKeyCase{"failed", reach_failed, false}),
                         [](const ::testing::TestParamInfo<BackKeyCase>& p) {
                             return p.param.state;
                         });

}  // namespace
}  // namespace flow
