// The once-a-second check: hints from the fifth idle tick, the no-move notice, the time-out,
// and that a round is decided only once.
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board_play.h"
#include "host/host.h"
#include "host/recording_host.h"

namespace board_testing {
namespace {

using Names = std::vector<std::string>;

const std::vector<std::string> kBoard = {
    "AA_D",  // row 2
    "BCCB",  // row 1
    "D.EE",  // row 0
};
// Equal symbols never meet and no empty cell lets them link.
const std::vector<std::string> kStuck = {"AB", "BA"};

const std::string kGameOver = "music/sound_gameover.mp3";

class Hints : public BoardPlayTest {
protected:
    // One countdown tick, then the second up to the next one.
    void tick() {
        panel->do_help_next_points();
        backend.run_for(0.5);
    }

    // Symbols turned away from upright (a whole turn is upright), as row-column text.
    Names turned() const {
        Names out;
        for (size_t r = 0; r < panel->sprites.size(); ++r) {
            for (size_t c = 0; c < panel->sprites[r].size(); ++c) {
                const SpriteMorvek* s = panel->sprites[r][c];
                if (s && std::fmod(s->rotation(), 360.0f) != 0.0f) {
                    out.push_back(std::to_string(r) + "," + std::to_string(c));
                }
            }
        }
        return out;
    }

    size_t label_count() const { return owner.label_root->child_count(); }
};

TEST_F(Hints, PairSpinsFromTheFifthIdleTickUntilAPairAttempt) {
    build(kBoard);
    // The hint search proposes the E pair side by side on row 0.
    const Names pair = {"0,2", "0,3"};
    for (int i = 0; i < 3; ++i) tick();
    // Selecting, and tapping the selected cell again, are no pair attempts.
    tap({2, 0});
    tap({2, 0});
    tick();
    EXPECT_EQ(panel->idle_ticks, 4);
    EXPECT_TRUE(turned().empty());
    backend.run_for(0.5);

    tick();  // the fifth
    EXPECT_EQ(turned(), pair);
    EXPECT_NEAR(panel->sprites[0][2]->rotation(), 180.0f, 1.0f);
    backend.run_for(0.5);
    tick();  // and every tick after: the pair keeps turning
    EXPECT_EQ(turned(), pair);
    EXPECT_NEAR(panel->sprites[0][3]->rotation(), 180.0f, 1.0f);

    // A pair attempt (here the wrong symbol) stops the hints after the running turn.
    tap({1, 1});
    EXPECT_EQ(panel->idle_ticks, 0);
    backend.run_for(0.5 + 1.0 / 60);
    EXPECT_TRUE(turned().empty());
    for (int i = 0; i < 4; ++i) {
        tick();
        EXPECT_TRUE(turned().empty()) << "tick " << i + 1;
        backend.run_for(0.5);
    }
    tick();
    EXPECT_EQ(turned(), pair);
    // Hints decide nothing.
    EXPECT_FALSE(owner.is_over());
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(effects().size(), 2u);  // the two taps' click sounds
}

TEST_F(Hints, NoMoveShowsTheNoticeAndTheFailureDialogOnce) {
    build(kStuck);
    const size_t labels_before = label_count();
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_FALSE(owner.is_over());
    EXPECT_EQ(label_count(), labels_before);

    panel->do_help_next_points();  // the fifth idle tick
    EXPECT_TRUE(owner.is_over());
    EXPECT_EQ(effects(), (Names{kGameOver}));
    ASSERT_EQ(label_count(), labels_before + 2);
    const std::vector<engine::Node*>& kids = owner.label_root->children();
    engine::Node* why = nullptr;
    engine::Node* title = nullptr;
    for (engine::Node* k : kids) {
        if (k->position() == engine::Vec2{240, 600}) why = k;
        if (k->position() == engine::Vec2{240, 1400}) title = k;
    }
    ASSERT_NE(why, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(why->local_z_order(), 9);
    EXPECT_EQ(title->local_z_order(), 9);
    EXPECT_EQ(why->scale_x(), 0.0f);
    EXPECT_FALSE(title->is_visible());

    // Time running out during the notice, and further checks, change nothing.
    backend.run_for(1.0);
    EXPECT_FLOAT_EQ(why->scale_x(), 1.0f);
    panel->do_finish_time();
    tick();
    tick();
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(effects(), (Names{kGameOver}));
    // 2.0 s: the title shows and drops, settling at (240, 400) 2.9 s in.
    EXPECT_TRUE(title->is_visible());
    backend.run_for(1.0);
    EXPECT_EQ(title->position(), (engine::Vec2{240, 400}));
    // The dialog 5.9 s after the notice began, and only once.
    backend.run_for(2.9 - 1.0 / 60);
    EXPECT_TRUE(owner.calls.empty());
    backend.step_frames(2);
    EXPECT_EQ(owner.calls, (Names{"of_show_finish_dialog"}));
    backend.run_for(10);
    for (int i = 0; i < 6; ++i) panel->do_help_next_points();
    EXPECT_EQ(owner.calls, (Names{"of_show_finish_dialog"}));
    EXPECT_EQ(label_count(), labels_before + 2);
}

TEST_F(Hints, StuckBoardIsLostOnlyAtTheFifthTickAfterTheLastAttempt) {
    build({"A_A", "BCD"});  // the A pair links; then nothing is left to link
    for (int i = 0; i < 3; ++i) tick();
    tap({1, 0});
    tap({1, 2});
    ASSERT_EQ(g->score_current, 20);
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_FALSE(owner.is_over());
    tick();
    EXPECT_TRUE(owner.is_over());
}

struct TimeOutCase {
    const char* name;
    std::vector<std::string> board;
    std::optional<int64_t> host_answer;  // none: the host lacks "of_vedio_can_play"
    bool host_installed;
    Names calls;
    RoundPhase phase_after;
    friend void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.name; }
};

class TimeOut : public Hints, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOut, DecidesTheRoundOnce) {
    const TimeOutCase& c = GetParam();
    host::RecordingHost recording;
    if (c.host_answer) {
        recording.set_answer("of_vedio_can_play", *c.host_answer);
    } else {
        recording.set_missing("of_vedio_can_play");
    }
    std::optional<host::ScopedInstall> installed;
    if (c.host_installed) installed.emplace(recording);
    build(c.board);
    panel->do_finish_time();
    EXPECT_TRUE(owner.is_over());
    EXPECT_EQ(owner.round_phase(), c.phase_after);
    EXPECT_EQ(owner.calls, c.calls);
    // A second time-out and a later no-move check find the round decided.
    panel->do_finish_time();
    for (int i = 0; i < 6; ++i) panel->do_help_next_points();
    backend.run_for(7.0);
    EXPECT_EQ(owner.calls, c.calls);
    EXPECT_TRUE(effects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeOut,
    ::testing::Values(
        TimeOutCase{"EmptyBoardCountsAsCleared", {"__", "._"}, 1, true, {"of_succ"},
                    RoundPhase::cleared},
        TimeOutCase{"VideoOffersAContinue", kStuck, 1, true, {"of_goon"}, RoundPhase::time_up},
        TimeOutCase{"NoVideo", kStuck, 0, true, {"of_show_finish_dialog"}, RoundPhase::time_up},
        TimeOutCase{"OddAnswer", kStuck, 2, true, {"of_show_finish_dialog"},
                    RoundPhase::time_up},
        TimeOutCase{"HostWithoutTheMethod", kStuck, std::nullopt, true,
                    {"of_show_finish_dialog"}, RoundPhase::time_up},
        TimeOutCase{"NoHost", kStuck, 1, false, {"of_show_finish_dialog"}, RoundPhase::time_up}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info_case) {
        return std::string(info_case.param.name);
    });

// Boards no screen should give: nothing crashes, and the round still ends sensibly.
TEST_F(Hints, BoardWithoutRowsCountsAsClearedAndIgnoresTaps) {
    build({});
    tap({0, 0});
    touch_at({100, 100});
    EXPECT_EQ(panel->current, (CellPoint{-1, -1}));
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(owner.calls, (Names{"of_succ"}));
    panel->do_finish_time();
    EXPECT_EQ(owner.calls, (Names{"of_succ"}));
    EXPECT_TRUE(effects().empty());
}

TEST_F(Hints, OneCellBoardSelectsAndThenHasNoMove) {
    build({"A"});
    tap({0, 0});
    EXPECT_EQ(panel->current, (CellPoint{0, 0}));
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_TRUE(owner.is_over());
    backend.run_for(6.0);
    EXPECT_EQ(owner.calls, (Names{"of_show_finish_dialog"}));
}

// The attack: a damaged game layout without "panel_symbol". The batches once hung only from
// that node, were freed after the first frame, and the idle hint then spun freed sprites.
TEST_F(Hints, LayoutWithoutThePanelNodeKeepsTheBoardAliveThroughHintsAndTaps) {
    set_board(kBoard);
    build_layer();
    layout->find_descendant("panel_symbol")->remove_from_parent();
    panel = std::make_unique<PanelGame>(&owner);
    EXPECT_EQ(panel->node_symbol, nullptr);
    const engine::WeakNode symbols(panel->batch_symbol);
    const engine::WeakNode one_sprite(panel->sprites[0][2]);
    backend.run_for(2.5);  // frames end: whatever nothing holds is freed by now
    ASSERT_TRUE(symbols) << "the symbols' batch was freed with the frame";
    ASSERT_TRUE(one_sprite);
    // The hint turns the E pair (off screen: the board has no place in the scene), and taps
    // miss a board without a size.
    for (int i = 0; i < 6; ++i) tick();
    tap({0, 2});
    tap({0, 3});
    backend.run_for(1.0);
    EXPECT_TRUE(one_sprite);
    EXPECT_EQ(g->screen_symbol[0][2], 4);
    panel.reset();
    backend.run_for(0.1);
    EXPECT_FALSE(symbols) << "the panel's batches outlived it";
}

}  // namespace
}  // namespace board_testing
