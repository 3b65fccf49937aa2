// Round states and dialog choices the level stories of game_*_test.cpp do not pass through:
// each row names the state it starts from, the event and the outcome. The state is the
// layer's round phase (and, before the start, whether the offer is open).
#include <string>
#include <vector>

#include "engine/core/key_codes.h"
#include "flow_fixture.h"
#include "scenes/dialogs/dialog_pause.h"
#include "scenes/dialogs/dialog_rate.h"

namespace flow {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The round state of the running scene: the layer's phase, and on a round not yet started
// whether its offer is open.
std::string round_state() {
    LayerGame* layer = game();
    if (!layer) return "menu";
    if (layer->round_phase() == RoundPhase::ready) return find("node_ad_gift") ? "offer" : "ready";
    return std::string(phase_name(layer->round_phase()));
}

// Returns the first direct child of the running layer that casts to T. It does not search deeper,
// and gives null both when no game runs and when no child matches.
template <class T>
T* child_of_game() {
    LayerGame* layer = game();
    if (!layer) return nullptr;
    for (engine::Node* child : layer->children()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// Row's function pointers need this name before the class exists, while the class needs the
// complete Row as its parameter type.
class States;

// The functions run in the order reach, act, check. The state text must equal what round_state()
// returns after reach; event and outcome only serve the messages.
struct Row {
    const char* state;
    const char* event;
    const char* outcome;
    void (*reach)(States&);
    void (*act)(States&);
    void (*check)(States&);
};

// GoogleTest finds this through Row's namespace and prints the sentence in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.state << ", " << row.event << " -> " << row.outcome;
}

// The row functions are free functions, so the fixture helpers they use are made public here. The
// fields carry what reach or act saw over to check.
class States : public FlowTest, public ::testing::WithParamInterface<Row> {
public:
    using FlowTest::host;
    using FlowTest::host_methods;
    using FlowTest::is_visible;
    using FlowTest::played;
    // Set by the test body before reach runs. The other fields keep their defaults unless a row
    // function fills them.
    LayerGame* layer = nullptr;
    int64_t level = 0;
    int64_t time_left = 0;
    DialogPause* pause = nullptr;
};

// ---- reaching a state ----

void reach_playing(States& t) {
    ASSERT_TRUE(start_round());
    t.time_left = g->time_left;
}

// The time is noted before the pause button is tapped, so check_still_paused compares against the
// clock as it stood when the round began.
void reach_paused(States& t) {
    reach_playing(t);
    ASSERT_TRUE(tap_button("button_pause"));
    t.pause = child_of_game<DialogPause>();
    ASSERT_NE(t.pause, nullptr);
}

// The rate dialog is opened by choices no dialog of the game sends; a sender would pass
// itself or none.
void open_rate(States& t, DialogAction action) {
    t.layer->doDialogAction(nullptr, action);
    // Stops one frame short of the delay, at about 0.183 s, to prove the dialog is not early; the
    // last frame then brings the total to 0.2 s.
    step(0.2 - kFrame);
    EXPECT_EQ(child_of_game<DialogRate>(), nullptr) << "before 0.2 s";
    step(kFrame);
}

// ---- rows ----

void empty_board_runs_out_of_time(States& t) {
    // With a video on offer, a missing video cannot be the reason that the go-on dialog stays away
    // in the check.
    t.host.set_answer("of_vedio_can_play", 1);
    // Each row keeps its length and only its cells become -1, so the board is empty but not
    // resized.
    for (auto& row : g->screen_symbol) row.assign(row.size(), -1);
    // Noted before time runs out, because the check expects exactly this number plus one.
    t.level = g->game_level;
    ASSERT_TRUE(run_out_of_time());
}
void check_cleared_then_next_level(States& t) {
    EXPECT_EQ(round_state(), "cleared");
    EXPECT_TRUE(t.played("music/sound_cheers.mp3"));
    EXPECT_EQ(find("node_dialog_goon"), nullptr);
    EXPECT_EQ(find("dialog_fail"), nullptr);
    // At about 5.483 s the old layer must still be there; two more frames pass the 5.5 s mark, to
    // about 5.517 s, and the new one must have replaced it.
    step(5.5 - kFrame);
    EXPECT_EQ(game(), t.layer);
    step(2 * kFrame);
    // From here on t.layer is the replaced layer, so it serves only for comparing addresses.
    ASSERT_NE(game(), t.layer);
    EXPECT_EQ(g->game_level, t.level + 1);
    // Half a second later the new level must show its gift offer, with no round flag set yet.
    step(0.5);
    EXPECT_EQ(round_state(), "offer");
}

// Two actions lead to the same dialog, so both go through open_rate and share one check with
// different buttons.
void thanks(States& t) {
    open_rate(t, DA_THANKS_GETIT);
}
void thanks2(States& t) {
    open_rate(t, DA_THANKS_GETIT2);
}

// Opens over the running round, which keeps counting; no pause while it is open; each of its
// buttons closes it, telling the host what the player chose.
void check_rate_dialog(States& t, const char* button, const char* host_call) {
    DialogRate* rate = child_of_game<DialogRate>();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->local_z_order(), 999);
    EXPECT_EQ(rate->listener, nullptr);
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_EQ(round_state(), "playing");
    key(engine::KeyCode::back);
    t.layer->do_pause();
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_EQ(child_of_game<DialogPause>(), nullptr);
    step(2.0);
    EXPECT_LT(g->time_left, t.time_left);

    t.host.clear();
    ASSERT_TRUE(tap_button(button));
    EXPECT_EQ(child_of_game<DialogRate>(), nullptr);
    EXPECT_EQ(g->dialog_count, 0);
    const std::vector<std::string> expected =
        host_call ? std::vector<std::string>{host_call} : std::vector<std::string>{};
    EXPECT_EQ(t.host_methods(), expected);
    EXPECT_TRUE(t.played("music/combo0.mp3"));
    EXPECT_EQ(round_state(), "playing");
    key(engine::KeyCode::back);
    EXPECT_EQ(round_state(), "paused");
}
void check_rate_like(States& t) {
    check_rate_dialog(t, "button_like_it", "of_rate");
}
void check_rate_suggest(States& t) {
    check_rate_dialog(t, "button_suggest", "of_mail");
}
void check_rate_close(States& t) {
    check_rate_dialog(t, "button_close", nullptr);
}

// Sends the action by hand with the dialog as sender, instead of tapping its button, so the
// layer's general handling of a sender is what runs.
void other_action_with_rate_dialog(States& t) {
    thanks(t);
    DialogRate* rate = child_of_game<DialogRate>();
    ASSERT_NE(rate, nullptr);
    t.host.clear();
    t.layer->doDialogAction(rate, DA_RATE_CLOSE);
}
void check_only_closed(States& t) {
    EXPECT_EQ(child_of_game<DialogRate>(), nullptr);
    EXPECT_EQ(g->dialog_count, 0);
    // The order counts too. The dialog's own close button makes no host call at all, as
    // check_rate_close expects, so the two ways of closing differ here.
    EXPECT_EQ(t.host_methods(), (std::vector<std::string>{"of_oriad_hide", "of_resume_game"}));
    EXPECT_EQ(round_state(), "playing");
    // Another second would bring out a delayed scene change.
    step(1.0);
    EXPECT_EQ(game(), t.layer);
}

// No frame is stepped here between the action and the tap, unlike in open_rate, so the 0.2 s wait
// is still pending when the player leaves.
void thanks_then_menu(States& t) {
    t.layer->doDialogAction(nullptr, DA_THANKS_GETIT);
    ASSERT_TRUE(tap_button("button_home"));
}
void check_no_rate_on_the_menu(States&) {
    // Well past the 0.2 s delay, so a dialog that outlived its round would have shown up by now.
    step(1.0);
    EXPECT_EQ(round_state(), "menu");
    EXPECT_EQ(director().scene_count(), 1u);
    EXPECT_EQ(g->dialog_count, 0);
    EXPECT_EQ(find("button_like_it"), nullptr);
}

// Each pair switches off and on again: after button_sound is tapped, button_sound2 takes its
// place. Two full passes must leave both settings on.
void switches(States&) {
    for (const char* name : {"button_sound", "button_sound2", "button_music", "button_music2",
                             "button_sound", "button_sound2", "button_music", "button_music2"}) {
        tap_button(name);
    }
}
void check_still_paused(States& t) {
    EXPECT_EQ(child_of_game<DialogPause>(), t.pause);
    EXPECT_EQ(g->dialog_count, 1);
    EXPECT_EQ(round_state(), "paused");
    EXPECT_TRUE(g->is_sound_on);
    EXPECT_TRUE(g->is_music_on);
    // Time passes for the engine but not for the round, so the clock must be exactly where it was.
    step(2.0);
    EXPECT_EQ(g->time_left, t.time_left);
}

// The sound is left switched off on purpose, so that the second dialog has a changed setting to
// show.
void resume_and_pause_again(States&) {
    tap_button("button_sound");
    ASSERT_TRUE(tap_button("button_close"));
    ASSERT_EQ(round_state(), "playing");
    ASSERT_TRUE(tap_button("button_pause"));
}
void check_new_pause_dialog(States& t) {
    DialogPause* again = child_of_game<DialogPause>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, t.pause);
    EXPECT_EQ(g->dialog_count, 1);
    // This counter adds up the pause dialogs opened so far, while dialog_count holds those open
    // now: 2 against 1.
    EXPECT_EQ(g->pause_dialog_count, 2);
    // Built afresh: it shows the switch as the first dialog left it.
    EXPECT_FALSE(t.is_visible("button_sound"));
    EXPECT_TRUE(t.is_visible("button_sound2"));
}

TEST_P(States, EventLeadsToItsOutcome) {
    const Row& row = GetParam();
    layer = open_game("1");
    ASSERT_NE(layer, nullptr);
    row.reach(*this);
    // A failed ASSERT inside reach returns from that function only, so the test has to stop itself
    // before it uses a half-built state.
    if (HasFatalFailure()) return;
    // Confirms the starting point before the event, so a wrong outcome cannot be blamed on a wrong
    // start.
    ASSERT_EQ(round_state(), row.state) << row.event;
    // Sounds and host calls from opening the game and from reach are dropped, leaving the checks
    // only what came later.
    clear_sounds();
    host.clear();
    row.act(*this);
    if (HasFatalFailure()) return;
    row.check(*this);
}

// The rows are named by position, row_0 to row_7, because their texts hold spaces and commas that
// test names cannot have. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Rows, States,
    ::testing::Values(
        Row{"playing", "time runs out on an empty board", "cleared; the next level 5.5 s later",
            reach_playing, empty_board_runs_out_of_time, check_cleared_then_next_level},
        Row{"playing", "DA_THANKS_GETIT", "the rate dialog 0.2 s later; like it rates",
            reach_playing, thanks, check_rate_like},
        Row{"playing", "DA_THANKS_GETIT2", "the rate dialog 0.2 s later; suggest mails",
            reach_playing, thanks2, check_rate_suggest},
        Row{"playing", "DA_THANKS_GETIT", "the rate dialog; close only closes it", reach_playing,
            thanks, check_rate_close},
        Row{"playing", "a value outside the table, passing a dialog",
            "that dialog closed, the two host calls, nothing more", reach_playing,
            other_action_with_rate_dialog, check_only_closed},
        Row{"paused", "DA_THANKS_GETIT, then the menu within 0.2 s",
            "the menu, and no rate dialog ever", reach_paused, thanks_then_menu,
            check_no_rate_on_the_menu},
        Row{"paused", "the sound and music switches, twice over", "still paused, same dialog",
            reach_paused, switches, check_still_paused},
        Row{"paused", "resume, then pause again", "a new pause dialog", reach_paused,
            resume_and_pause_again, check_new_pause_dialog}),
    [](const ::testing::TestParamInfo<Row>& p) { return "row_" + std::to_string(p.index); });

}  // namespace
}  // namespace flow
