// The board played by keys: the cursor's start, its edges and its ring, a level of every mode
// cleared with keys alone, keys and the mouse taking turns, and the keys a dialog keeps.
#include "engine/draw/sprite.h"
#include "flow_fixture.h"
#include "model/game_modes.h"

namespace flow {
namespace {

using BoardKeys = FlowTest;

CellPoint top_left() {
    return {static_cast<int32_t>(g->row_count - 1), 0};
}

// The ring the cursor draws: the one child of the board's effect batch.
const engine::Node* ring() {
    LayerGame* layer = game();
    if (!layer || !layer->board_panel || !layer->board_panel->batch_effect) return nullptr;
    const auto& children = layer->board_panel->batch_effect->children();
    return children.empty() ? nullptr : children.front();
}

bool ring_shown() {
    const engine::Node* r = ring();
    return r && r->is_visible_in_tree();
}

// What a tap can change in the model, for "nothing changed" checks.
struct ModelState {
    IntMatrix symbols;
    int64_t score;
    int64_t combo;
    CellPoint current;
    bool operator==(const ModelState&) const = default;
};

ModelState model_state() {
    LayerGame* layer = game();
    return {g->screen_symbol, g->score_current, g->il_combo,
            layer && layer->board_panel ? layer->board_panel->current : CellPoint{-1, -1}};
}

TEST_F(BoardKeys, ClearsALevelOfEveryModeWithKeysAlone) {
    for (const std::string& mode : game_mode_ids()) {
        SCOPED_TRACE("mode " + mode);
        LayerGame* layer = open_game(mode);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(start_round());
        EXPECT_FALSE(ring_shown()) << "hidden until a key asks for it";
        EXPECT_EQ(board_cursor()->cell(), top_left());
        int links = 0;
        while (!g->is_passed()) {
            ASSERT_TRUE(key_link_pair()) << "after " << links << " links";
            ++links;
            if (!g->is_passed()) step_frame();
        }
        EXPECT_EQ(layer->round_phase(), RoundPhase::cleared);
        EXPECT_TRUE(played("music/sound_cheers.mp3"));

        // The next level's board starts its cursor afresh, hidden on the top-left cell.
        ASSERT_GT(seconds_until([&] { return game() && game() != layer; }, 10.0), 0.0);
        EXPECT_EQ(board_cursor()->cell(), top_left());
        EXPECT_FALSE(board_cursor()->is_shown());
        director().pop_scene();
        step_frame();
    }
}

TEST_F(BoardKeys, TheFirstKeyShowsTheCursorAndTheEdgesHoldIt) {
    ASSERT_NE(open_game("2"), nullptr);
    ASSERT_TRUE(start_round());
    BoardCursor& cursor = *board_cursor();
    const ModelState before = model_state();
    key(engine::KeyCode::enter);  // shows; taps nothing
    EXPECT_TRUE(ring_shown());
    EXPECT_EQ(cursor.cell(), top_left());
    EXPECT_EQ(model_state(), before);

    const int32_t rows = static_cast<int32_t>(g->row_count);
    const int32_t columns = static_cast<int32_t>(g->column_count);
    using engine::KeyCode;
    struct Case {
        KeyCode key;
        int presses;
        CellPoint expected;
    };
    const Case cases[] = {
        {KeyCode::up, 2, {rows - 1, 0}},  // already at the top and the left
        {KeyCode::left, 2, {rows - 1, 0}},
        {KeyCode::w, 1, {rows - 1, 0}},
        {KeyCode::a, 1, {rows - 1, 0}},
        {KeyCode::right, columns + 3, {rows - 1, columns - 1}},
        {KeyCode::down, rows + 3, {0, columns - 1}},
        {KeyCode::right, 1, {0, columns - 1}},
        {KeyCode::d, 1, {0, columns - 1}},
        {KeyCode::s, 1, {0, columns - 1}},
        {KeyCode::left, 1, {0, columns - 2}},
        {KeyCode::up, 1, {1, columns - 2}},
        {KeyCode::w, 2, {3, columns - 2}},
        {KeyCode::s, 1, {2, columns - 2}},
        {KeyCode::a, 2, {2, columns - 4}},
        {KeyCode::d, 1, {2, columns - 3}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) key(c.key);
        EXPECT_EQ(cursor.cell(), c.expected) << "key " << c.key;
        // The ring sits on the cell, the size of a cell.
        const PanelGame& panel = *game()->board_panel;
        const engine::Vec2 centre = cell_centre(panel, cursor.cell());
        const engine::Vec2 at = ring()->convert_to_world_space(
            {ring()->content_size().width / 2, ring()->content_size().height / 2});
        EXPECT_NEAR(at.x, centre.x, 0.01f);
        EXPECT_NEAR(at.y, centre.y, 0.01f);
    }
}

TEST_F(BoardKeys, EnterOnAnEmptyCellChangesNothing) {
    ASSERT_NE(open_game("1"), nullptr);
    ASSERT_TRUE(start_round());
    const std::vector<CellPoint> gone = linkable_pair();
    ASSERT_TRUE(key_link_pair());
    step_frame();
    const CellPoint filled = linkable_pair()[0];
    // With nothing selected, then with a symbol selected (which stays so).
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a symbol selected" : "nothing selected");
        if (selected) {
            ASSERT_TRUE(key_to_cell(filled));
            key(engine::KeyCode::enter);
            ASSERT_EQ(game()->board_panel->current, filled);
        }
        ASSERT_TRUE(key_to_cell(gone[0]));
        const ModelState before = model_state();
        clear_sounds();
        key(engine::KeyCode::enter);
        key(engine::KeyCode::space);
        EXPECT_EQ(model_state(), before);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(BoardKeys, MouseAndKeysTakeTurnsInOneLevel) {
    ASSERT_NE(open_game("1"), nullptr);
    ASSERT_TRUE(start_round());
    BoardCursor& cursor = *board_cursor();

    // One end tapped, the other chosen by keys.
    const std::vector<CellPoint> pair = linkable_pair();
    ASSERT_TRUE(tap_cell(pair[0]));
    EXPECT_EQ(game()->board_panel->current, pair[0]);
    const ModelState before = model_state();
    ASSERT_TRUE(key_to_cell(pair[1]));
    EXPECT_EQ(model_state(), before) << "walking taps nothing";
    key(engine::KeyCode::space);
    EXPECT_LT(g->screen_symbol[static_cast<std::size_t>(pair[1].row)]
                              [static_cast<std::size_t>(pair[1].column)],
              0);
    EXPECT_EQ(g->il_combo, 1);

    // The mouse moving hides the cursor; the next key shows it where it was, without moving.
    backend->pointer_move({10, 10});
    EXPECT_FALSE(cursor.is_shown());
    EXPECT_FALSE(ring_shown());
    key(engine::KeyCode::left);
    EXPECT_TRUE(ring_shown());
    EXPECT_EQ(cursor.cell(), pair[1]);

    // A touch hides it too, and the keys go on from the same cell.
    step_frame();
    const std::vector<CellPoint> next = linkable_pair();
    ASSERT_TRUE(key_to_cell(next[0]));
    key(engine::KeyCode::enter);
    ASSERT_TRUE(tap_cell(next[1]));
    EXPECT_FALSE(ring_shown());
    EXPECT_EQ(g->il_combo, 2);
    EXPECT_EQ(cursor.cell(), next[0]);
}

TEST_F(BoardKeys, DialogsAndOffersKeepTheBoardsKeys) {
    ASSERT_NE(open_game("1"), nullptr);
    step(0.5);
    ASSERT_NE(find("node_ad_gift"), nullptr);
    key(engine::KeyCode::right);  // the round-start offer is open
    EXPECT_FALSE(board_cursor()->is_shown());
    ASSERT_TRUE(tap_button("button_play"));
    step(0.5);
    ASSERT_TRUE(game()->is_playing());

    key(engine::KeyCode::right);
    key(engine::KeyCode::right);
    const CellPoint at = board_cursor()->cell();
    key(engine::KeyCode::back);  // pauses
    ASSERT_EQ(game()->round_phase(), RoundPhase::paused);
    const ModelState before = model_state();
    for (engine::KeyCode k : {engine::KeyCode::left, engine::KeyCode::s, engine::KeyCode::enter,
                              engine::KeyCode::space}) {
        key(k);
    }
    EXPECT_EQ(board_cursor()->cell(), at);
    EXPECT_EQ(model_state(), before);

    ASSERT_TRUE(tap_button("button_close"));  // resume
    step_frame();
    key(engine::KeyCode::left);
    EXPECT_EQ(board_cursor()->cell(), (CellPoint{at.row, at.column - 1}));

    // A retry deals the level again, the cursor back on the top-left cell and hidden.
    key(engine::KeyCode::back);
    ASSERT_TRUE(tap_button("button_retry"));
    step_frame();
    ASSERT_NE(board_cursor(), nullptr);
    EXPECT_EQ(board_cursor()->cell(), top_left());
    EXPECT_FALSE(board_cursor()->is_shown());
}

}  // namespace
}  // namespace flow
