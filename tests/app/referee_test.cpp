// The autoplay's referee catches a game that breaks its invariants: each case spoils one
// thing a player would notice (a wrong symbol shown, a dialog counted that is not there, a
// saved game that no longer holds the level's start) and the referee must name it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "launch_fixture.h"
#include "model/morvek_manager.h"
#include "player_input.h"
#include "referee.h"
#include "scenes/layer_game.h"

namespace {

class RefereeTest : public flow::LaunchTest {
protected:
    // The menu, mode 1, and the round running under the referee's eye.
    void start_level() {
        lines.str({});
        referee.emplace(lines);
        launch_to_menu();
        tap("button_play1");
        frames(60);
        tap("button_play");
        frames(60);
        ASSERT_NE(app::running_game(), nullptr);
        ASSERT_TRUE(app::running_game()->is_playing());
        ASSERT_FALSE(referee->broken()) << referee->failure();
        ASSERT_NE(lines.str().find("begin mode 1 level 1 score 0"), std::string::npos)
            << lines.str();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->step_frame();
            referee->after_frame();
        }
    }

    std::ostringstream lines;
    std::optional<app::Referee> referee;
};

TEST_F(RefereeTest, APlayedLevelBreaksNothing) {
    start_level();
    for (int i = 0; i < 6; ++i) {
        const std::vector<CellPoint> hint = g->of_find_next();
        referee->check_hint(hint);
        ASSERT_EQ(hint.size(), 2u);
        app::tap_cell(hint[0]);
        app::tap_cell(hint[1]);
        frames(20);
    }
    EXPECT_FALSE(referee->broken()) << referee->failure();
    EXPECT_GT(g->score_current, 0);
}

TEST_F(RefereeTest, NamesTheBrokenInvariant) {
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* named;
    } cases[] = {
        {"two symbols swapped under their sprites",
         [] {
             auto& row = g->screen_symbol[0];
             for (std::size_t c = 1; c < row.size(); ++c) {
                 if (row[c] != row[0]) return std::swap(row[0], row[c]);
             }
         },
         "sprite shows another symbol"},
        {"a dialog counted that is not open", [] { ++g->dialog_count; },
         "open-dialog count"},
        {"the saved game replaced by a later level's",
         [this] {
             std::string saved = stored("llk_save_continue_1_continue");
             saved.replace(saved.find("[game_level]1["), 14, "[game_level]2[");
             store("llk_save_continue_1_continue", saved);
             // The pause dialog's retry begins the level again from the "begin" slot.
             app::press_key({engine::KeyCode::back});
             frames(30);
             referee->round_left("retry");
             tap("button_retry");
         },
         "saved game continue of mode 1 does not hold the level's start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start_level();
        c.spoil();
        frames(2);
        ASSERT_TRUE(referee->broken()) << lines.str();
        EXPECT_NE(referee->failure().find(c.named), std::string::npos) << referee->failure();
        g->dialog_count = 0;
    }
}

}  // namespace
