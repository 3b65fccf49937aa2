// Play by touch: the selection table, scoring and combos, click sounds, the link effect, the
// flying points, and taps that must change nothing.
#include <cmath>
#include <limits>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "board/board_owner.h"
#include "board/panel_up.h"
#include "board_inspect.h"
#include "board_play.h"
#include "engine/effects/particle_system.h"
#include "engine/widgets/text_bmfont.h"
#include "ui/pui.h"

namespace board_testing {
namespace {

using Cells = std::vector<CellPoint>;
using Names = std::vector<std::string>;

// Top row first. A, C and E pairs touch; the B pair links once C is gone, the D pair once A
// and B are gone.
const std::vector<std::string> kBoard = {
    "AA_D",  // row 2
    "BCCB",  // row 1
    "D.EE",  // row 0
};

const std::string k0 = "music/combo0.mp3";
const std::string k1 = "music/combo1.mp3";

struct TapCase {
    const char* name;
    Cells taps;
    CellPoint current;
    int64_t score;
    int64_t combo;
    Names sounds;
    std::vector<int64_t> points;
    Names calls;
    friend void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }
};

class TapSequence : public BoardPlayTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapSequence, SelectsLinksScoresAndSounds) {
    const TapCase& c = GetParam();
    g->score_max = 100000;  // far from a record
    build(kBoard);
    std::vector<int64_t> points;
    for (CellPoint t : c.taps) {
        tap(t);
        for (int64_t p : new_flying_points()) points.push_back(p);
        backend.step_frame();
    }
    EXPECT_EQ(panel->current, c.current);
    EXPECT_EQ(g->score_current, c.score);
    EXPECT_EQ(g->il_combo, c.combo);
    EXPECT_EQ(effects(), c.sounds);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(owner.calls, c.calls);
    EXPECT_EQ(sprites_against_model(), "");
}

const CellPoint kNone{-1, -1};
const CellPoint a1{2, 0}, a2{2, 1}, b1{1, 0}, b2{1, 3}, c1{1, 1}, c2{1, 2}, d1{2, 3}, d2{0, 0},
    e1{0, 2}, e2{0, 3};
const CellPoint kEmpty{2, 2}, kHole{0, 1};

INSTANTIATE_TEST_SUITE_P(
    Board, TapSequence,
    ::testing::Values(
        TapCase{"Select", {a1}, a1, 0, 0, {k0}, {}, {}},
        TapCase{"SelectedCellAgain", {a1, a1}, a1, 0, 0, {k0}, {}, {}},
        TapCase{"EmptyAndHoleChangeNothing", {kEmpty, kHole, a1, kEmpty, kHole}, a1, 0, 0, {k0},
                {}, {}},
        TapCase{"Link", {a1, a2}, kNone, 20, 1, {k0, k1}, {10, 10}, {}},
        // The wrong pick restarts the pattern at its first entry.
        TapCase{"SelectWrongSymbolLink", {c1, a1, a2}, kNone, 20, 1, {k0, k0, k1}, {10, 10}, {}},
        TapCase{"SameSymbolWithoutPathMovesSilently", {b1, b2}, b2, 0, 0, {k0}, {}, {}},
        TapCase{"WrongPairBreaksTheRun",
                {a1, a2, b1, b2, c1, c2},
                kNone,
                40,
                1,
                {k0, k1, k0, k0, k1},
                {10, 10, 10, 10},
                {}},
        TapCase{"ThreeLinksInARun",
                {a1, a2, c1, c2, e1, e2},
                kNone,
                90,
                3,
                {k0, k1, k0, k1, k0, k1},
                {10, 10, 15, 15, 20, 20},
                {"of_play_combo_number", "of_play_combo_number"}},
        // The fifth link of a run is worth 60, and clearing the board ends the round.
        TapCase{"ClearTheBoard",
                {a1, a2, c1, c2, e1, e2, b1, b2, d1, d2},
                kNone,
                200,
                5,
                {k0, k1, k0, k1, k0, k1, k0, k1, k0, k1},
                {10, 10, 15, 15, 20, 20, 25, 25, 30, 30},
                {"of_play_combo_number", "of_play_combo_number", "of_play_combo_number",
                 "of_play_combo_number", "of_succ"}}),
    [](const ::testing::TestParamInfo<TapCase>& tap_case) { return std::string(tap_case.param.name); });

TEST_F(BoardPlayTest, LastPairSetsOverBeforeSuccessAndItsPointsStillFly) {
    build({"AA"});
    tap({0, 0});
    tap({0, 1});
    EXPECT_TRUE(owner.is_over());
    EXPECT_TRUE(owner.over_at_succ);
    EXPECT_EQ(owner.count("of_succ"), 1);
    EXPECT_EQ(new_flying_points(), (std::vector<int64_t>{10, 10}));
    backend.run_for(1.0);
    EXPECT_EQ(new_flying_points(), (std::vector<int64_t>{}));  // still on their way, not new
    int flying = 0;
    for (engine::Node* child : layer->children()) {
        flying += dynamic_cast<engine::LabelAtlas*>(child) ? 1 : 0;
    }
    EXPECT_EQ(flying, 2);
}

struct ComboCase {
    int64_t before;  // il_combo before the link
    std::vector<int> levels;
    bool number_shown;
    friend void PrintTo(const ComboCase& c, std::ostream* out) { *out << "combo " << c.before; }
};

class ComboCalls : public BoardPlayTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboCalls, EveryEighthLinkCallsTheComboWithItsLevel) {
    build(kBoard);
    g->il_combo = GetParam().before;
    tap(a1);
    tap(a2);
    EXPECT_EQ(g->il_combo, GetParam().before + 1);
    EXPECT_EQ(owner.combo_levels, GetParam().levels);
    ASSERT_EQ(owner.combo_numbers.size(), GetParam().number_shown ? 1u : 0u);
    if (GetParam().number_shown) {
        // Half the screen across, at the height between the two cells.
        const engine::Vec2 mid = panel->batch_symbol->convert_to_world_space(
            {1.0f * panel->cell_width, 2.5f * panel->cell_height});
        EXPECT_FLOAT_EQ(owner.combo_numbers[0].x, g->visible_size.width * 0.5f);
        EXPECT_FLOAT_EQ(owner.combo_numbers[0].y, mid.y);
    }
    // Points follow the run: 10 x (k + 1) for the link.
    EXPECT_EQ(g->score_current, 10 * (GetParam().before + 2));
}

INSTANTIATE_TEST_SUITE_P(Runs, ComboCalls,
                         ::testing::Values(ComboCase{0, {}, false}, ComboCase{1, {}, true},
                                           ComboCase{7, {1}, true}, ComboCase{8, {}, true},
                                           ComboCase{15, {2}, true}, ComboCase{23, {3}, true},
                                           ComboCase{31, {4}, true}, ComboCase{39, {4}, true},
                                           ComboCase{47, {4}, true}));

TEST_F(BoardPlayTest, ReachingOrPassingTheBestCallsTheNewRecord) {
    struct Case {
        int64_t best;
        int calls;  // the link brings the score from 0 to 10, then 20
    };
    for (const Case c : {Case{100, 0}, Case{21, 0}, Case{20, 1}, Case{15, 1}, Case{10, 2},
                         Case{0, 2}}) {
        SCOPED_TRACE(c.best);
        g->score_current = 0;
        g->score_max = c.best;
        g->il_combo = 0;
        owner.calls.clear();
        build({"AA"});
        tap({0, 0});
        tap({0, 1});
        EXPECT_EQ(owner.count("of_play_new_record"), c.calls);
        EXPECT_EQ(g->score_max, std::max<int64_t>(c.best, 20));
        panel.reset();
        layer->remove_from_parent();
    }
}

TEST_F(BoardPlayTest, PointsFlyToTheScoreLabelWhichUpdatesOnArrival) {
    build(kBoard);
    PanelUp up(&owner);
    owner.status_panel = &up;
    ASSERT_NE(up.label_score, nullptr);
    ASSERT_EQ(up.label_score->string(), "0");
    tap(a1);
    tap(a2);
    std::vector<engine::LabelAtlas*> labels;
    for (engine::Node* child : layer->children()) {
        if (auto* l = dynamic_cast<engine::LabelAtlas*>(child)) labels.push_back(l);
    }
    ASSERT_EQ(labels.size(), 2u);
    // Each starts on its cell, at 1.5 times the UI scale, above the layout.
    const engine::Vec2 start = layer->convert_to_world_space(labels[0]->position());
    const engine::Vec2 cell = panel->batch_symbol->convert_to_world_space(
        {0.5f * panel->cell_width, 2.5f * panel->cell_height});
    EXPECT_NEAR(start.x, cell.x, 1e-3);
    EXPECT_NEAR(start.y, cell.y, 1e-3);
    EXPECT_FLOAT_EQ(labels[0]->scale_x(), 1.5f * g->scale_ui);
    EXPECT_EQ(labels[0]->local_z_order(), 9);

    backend.run_for(1.1);
    EXPECT_EQ(up.label_score->string(), "0");
    const engine::Size size = up.label_score->content_size();
    const engine::Vec2 target =
        up.label_score->convert_to_world_space({size.width / 2, size.height / 2});
    backend.run_for(0.1 + 1.0 / 60);
    EXPECT_EQ(up.label_score->string(), "20");
    // Gone once arrived.
    for (engine::Node* child : layer->children()) {
        EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(child), nullptr);
    }

    // The time bonus flies big from the screen centre, for 3 s.
    panel->of_play_score_adding(0, {}, true, g->of_at_best());
    EXPECT_TRUE(new_flying_points().empty());
    panel->of_play_score_adding(120, {5000, 5000}, true, g->of_at_best());
    engine::LabelAtlas* bonus = nullptr;
    for (engine::Node* child : layer->children()) {
        if (auto* l = dynamic_cast<engine::LabelAtlas*>(child)) bonus = l;
    }
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->string(), "120");
    const engine::Vec2 centre = layer->convert_to_world_space(bonus->position());
    EXPECT_NEAR(centre.x, g->visible_size.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, g->visible_size.height / 2, 1e-3);
    EXPECT_FLOAT_EQ(bonus->scale_x(), 2.0f * g->scale_ui);
    backend.run_for(2.9);
    const engine::Vec2 near_end = layer->convert_to_world_space(bonus->position());
    EXPECT_NEAR(near_end.x, target.x, 0.05f * g->visible_size.width);
    EXPECT_NEAR(near_end.y, target.y, 0.05f * g->visible_size.height);
    owner.status_panel = nullptr;
}

TEST_F(BoardPlayTest, SelectionLookComesAndGoes) {
    build(kBoard);
    SpriteMorvek* a = panel->sprites[2][0];
    SpriteMorvek* c = panel->sprites[1][1];
    tap(a1);
    EXPECT_EQ(frame_name_of(a->frame), "frame1.png");
    engine::Node* look = PUI::of_find_by_name(a->frame, "csb_frame_select");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->parent(), a->frame);
    const engine::Size size = a->frame->content_size();
    EXPECT_EQ(look->position(), (engine::Vec2{size.width / 2, size.height / 2}));
    // The selected symbol jumps in place and comes back to its cell.
    backend.run_for(0.15);
    EXPECT_GT(a->position().y, 2.5f * panel->cell_height + 1.0f);
    backend.run_for(0.2);
    EXPECT_EQ(a->position(), (engine::Vec2{0.5f * panel->cell_width, 2.5f * panel->cell_height}));

    tap(c1);  // wrong symbol: the look moves
    EXPECT_EQ(frame_name_of(a->frame), "frame0.png");
    EXPECT_EQ(PUI::of_find_by_name(a->frame, "csb_frame_select"), nullptr);
    EXPECT_EQ(frame_name_of(c->frame), "frame1.png");
    EXPECT_NE(PUI::of_find_by_name(c->frame, "csb_frame_select"), nullptr);

    // A link takes both symbols and their frames away; the symbols shrink for 0.5 s.
    tap(c2);
    EXPECT_EQ(panel->sprites[1][1], nullptr);
    EXPECT_EQ(panel->sprites[1][2], nullptr);
    EXPECT_EQ(c->frame, nullptr);
    EXPECT_EQ(c->parent(), panel->batch_symbol);
    backend.run_for(0.25);
    EXPECT_GT(c->scale_x(), 0.0f);
    EXPECT_LT(c->scale_x(), panel->scale_symbol_x);
    backend.run_for(1.5);
    // Everything of the link is gone: eight symbols with their frames remain.
    EXPECT_EQ(panel->batch_symbol->child_count(), 16u);
}

TEST_F(BoardPlayTest, TurningPathShowsALineEachStepAndParticlesOnEveryCell) {
    // The only way round the holes: up, across the top and down again.
    build({"___", "_._", "A.A"});
    const size_t before = panel->batch_symbol->child_count();
    tap({0, 2});
    tap({0, 0});
    ASSERT_EQ(g->score_current, 20);
    int particles = 0, lines = 0, turned = 0, ends = 0;
    for (engine::Node* child : panel->batch_symbol->children()) {
        if (dynamic_cast<engine::ParticleSystem*>(child)) {
            ++particles;
            EXPECT_FLOAT_EQ(child->scale_x(), 0.8f);
            continue;
        }
        const std::string frame = frame_name_of(child);
        if (frame == "effect_line_0.png") {
            ++lines;
            turned += child->rotation() == 90.0f ? 1 : 0;
            EXPECT_EQ(child->local_z_order(), -1);
            EXPECT_FLOAT_EQ(child->scale_x(), panel->scale_symbol_x * 1.05f);
        }
        if (frame == "f00.png" && child->local_z_order() == 0) ++ends;
    }
    EXPECT_EQ(particles, 7);
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(turned, 2);
    EXPECT_EQ(ends, 2);
    // The lines play nine frames in 0.45 s and go; the end symbols fade for 1.5 s.
    backend.run_for(0.5);
    lines = 0;
    for (engine::Node* child : panel->batch_symbol->children()) {
        lines += frame_name_of(child).rfind("effect_line_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lines, 0);
    backend.run_for(3.0);
    EXPECT_EQ(panel->batch_symbol->child_count(), before - 4);
}

TEST_F(BoardPlayTest, TouchJustOutsideColumnOrRowZeroCountsAsThatCell) {
    build(kBoard);
    // Offsets from the cell's centre: 1.45 cells is just under one cell past the board's edge.
    tap(d2, -1.45f, 0);
    EXPECT_EQ(panel->current, d2);
    tap(e1, 0, -1.45f);
    EXPECT_EQ(panel->current, e1);
    tap(a1, -1.55f, 0);  // a whole cell off: nothing
    tap(d2, 0, -1.55f);
    tap(e2, 1.0f, 0);  // right of the last column
    tap(a1, 0, 1.0f);  // above the top row
    EXPECT_EQ(panel->current, e1);
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(BoardPlayTest, TapsFarOutsideOrNonsenseChangeNothing) {
    build(kBoard);
    tap(a1);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (engine::Vec2 w : {engine::Vec2{-1e30f, -1e30f}, engine::Vec2{1e30f, 1e30f},
                           engine::Vec2{3e9f, 100}, engine::Vec2{100, -3e9f},
                           engine::Vec2{inf, inf}, engine::Vec2{-inf, 10}, engine::Vec2{nan, nan},
                           engine::Vec2{10, nan}}) {
        touch_at(w);
    }
    EXPECT_EQ(panel->current, a1);
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_EQ(sprites_against_model(), "");
}

// A symbol the atlas lacks draws nothing, and its pair still plays off the board.
TEST_F(BoardPlayTest, SymbolWithoutFrameStillLinks) {
    warnings_expected = true;
    set_board({"A", "_", "A"});
    g->screen_symbol[0][0] = 75;
    g->screen_symbol[2][0] = 75;
    build_layer();
    panel = std::make_unique<PanelGame>(&owner);
    backend.run_for(2.5);
    tap({0, 0});
    tap({2, 0});
    EXPECT_EQ(g->score_current, 20);
    EXPECT_EQ(owner.count("of_succ"), 1);
    backend.run_for(3.0);
    EXPECT_EQ(panel->batch_symbol->child_count(), 0u);
}

TEST_F(BoardPlayTest, TapsAreIgnoredOnceATimedRoundIsUp) {
    build(kBoard);
    g->time_total = 60;
    g->time_left = 0;
    tap(a1);
    EXPECT_EQ(panel->current, kNone);
    g->time_left = 1;
    tap(a1);
    EXPECT_EQ(panel->current, a1);
    // An untimed round always plays.
    g->time_total = 0;
    g->time_left = 0;
    tap(a2);
    EXPECT_EQ(g->score_current, 20);
}

TEST_F(BoardPlayTest, ClickSoundsFollowThePatternAndTheSwitch) {
    build(kBoard);
    ASSERT_EQ(panel->sounds.size(), 16u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(panel->sounds[i], i % 2 ? k1 : k0);
    // The step wraps at the end of the list.
    panel->sound_step = 15;
    panel->of_music_step();
    panel->of_music_step();
    EXPECT_EQ(effects(), (Names{k1, k0}));
    EXPECT_EQ(panel->sound_step, 1u);
    panel->sound_step = 99;
    panel->of_music_step();
    EXPECT_EQ(panel->sound_step, 1u);
    // Sound off: the pattern still advances, nothing sounds.
    g->is_sound_on = false;
    panel->of_music_step();
    EXPECT_EQ(panel->sound_step, 2u);
    EXPECT_EQ(effects().size(), 3u);
    g->is_sound_on = true;
    panel->sounds.clear();
    panel->of_music_step();
    EXPECT_EQ(panel->sound_step, 2u);
}

// Whatever the player taps, the sprite table shows exactly the model's symbols and the score
// is the sum of the numbers that flew.
TEST_F(BoardPlayTest, RandomTapsKeepSpritesAndScoreWithTheModel) {
    for (const std::string mode : {"1", "2", "3"}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("mode " + mode + " seed " + std::to_string(seed));
            std::srand(seed);
            set_generated_board(mode);
            g->score_current = 0;
            g->il_combo = 0;
            build_layer();
            panel = std::make_unique<PanelGame>(&owner);
            backend.run_for(2.5);
            std::mt19937 rng(seed);
            int64_t flown = 0;
            for (int step = 0; step < 400 && !owner.is_over(); ++step) {
                const auto kind = rng() % 4;
                if (kind == 0) {
                    // A pair the hint search proposes.
                    const std::vector<CellPoint> pair = g->of_find_next();
                    if (pair.size() >= 2) {
                        tap(pair[0]);
                        tap(pair[1]);
                    }
                } else {
                    const auto r = static_cast<int32_t>(rng() % (g->row_count + 2)) - 1;
                    const auto c = static_cast<int32_t>(rng() % (g->column_count + 2)) - 1;
                    tap({r, c}, static_cast<float>(rng() % 100) / 100 - 0.5f,
                        static_cast<float>(rng() % 100) / 100 - 0.5f);
                }
                for (int64_t p : new_flying_points()) flown += p;
                if (rng() % 3 == 0) backend.step_frames(static_cast<int>(rng() % 40));
                const std::string diff = sprites_against_model();
                ASSERT_EQ(diff, "") << "after step " << step;
            }
            EXPECT_EQ(g->score_current, flown);
            EXPECT_GT(flown, 0);
            panel.reset();
            layer->remove_from_parent();
            owner.new_round();
            owner.calls.clear();
        }
    }
}

}  // namespace
}  // namespace board_testing
