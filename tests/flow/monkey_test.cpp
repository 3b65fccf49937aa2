// A seeded monkey: random taps (on the board, on buttons, anywhere), back keys and trips to
// the background through whole games of every mode, checking the game's invariants after
// every frame. The default run is short; scripts/monkey runs it long:
//   MORVEK_MONKEY_SEEDS=1-200 MORVEK_MONKEY_ACTIONS=20000 scripts/monkey
// A failure names its seed; MORVEK_MONKEY_SEEDS=<seed> replays exactly that run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "engine/core/key_codes.h"
#include "engine/widgets/button.h"
#include "engine/widgets/menu_item.h"
#include "flow_driver.h"
#include "launch_fixture.h"
#include "model/morvek_manager.h"
#include "scenes/dialogs/dialog_pause.h"
#include "scenes/dialogs/dialog_pub.h"

namespace {

using flow::game;

// Seeds from "1-20", "3,7,9" or a mix; empty or bad text gives the default.
std::vector<unsigned> seeds_from(const char* text, std::vector<unsigned> fallback) {
    if (text == nullptr || *text == '\0') return fallback;
    // Items are split at commas, and strtoul stops at the dash, so "2-4,9" gives 2, 3, 4, 9: the
    // first item runs from 2 to the number after its dash, the second is a range of one. A range
    // that runs backwards, such as "9-3", adds nothing. The size test in the loop caps the list at
    // 100000 seeds, however wide the range.
    std::vector<unsigned> seeds;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const auto dash = item.find('-');
        const unsigned long first = std::strtoul(item.c_str(), nullptr, 10);
        const unsigned long last =
            dash == std::string::npos ? first : std::strtoul(item.c_str() + dash + 1, nullptr, 10);
        for (unsigned long s = first; s <= last && seeds.size() < 100000; ++s) {
            seeds.push_back(static_cast<unsigned>(s));
        }
    }
    return seeds.empty() ? fallback : seeds;
}

// The default run is short; under the sanitizers, whose frames cost some forty times more,
// shorter still (scripts/monkey --asan runs it long there).
#if defined(__SANITIZE_ADDRESS__)
#define MORVEK_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for the feature sits in its own nested #if because a preprocessor without __has_feature
// could not parse the call on the same line as the defined() check.
#define MORVEK_MONKEY_SANITIZED 1
#endif
#endif
#ifdef MORVEK_MONKEY_SANITIZED
constexpr int kDefaultActions = 300;
#else
constexpr int kDefaultActions = 1000;
#endif

int actions_from_env() {
    // An unset variable, text without a leading number, zero and negative numbers all end as 0 or
    // less and so select the default count.
    const char* text = std::getenv("MORVEK_MONKEY_ACTIONS");
    const long n = text ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(n) : kDefaultActions;
}

// The screen follows from the seed, so a seed alone replays its run.
engine::Size screen_for(unsigned seed) {
    // Seed 7 takes index 7 % 5 = 2, the 1080x1920 screen. Adding or reordering sizes changes what
    // the existing seeds replay.
    static const engine::Size sizes[] = {
        {480, 800}, {240, 320}, {1080, 1920}, {720, 1280}, {600, 800}};
    return sizes[seed % std::size(sizes)];
}

// Gives mode "1", "2" or "3"; seed 7 starts in 7 % 3 + 1 = mode 2.
std::string first_mode_for(unsigned seed) {
    return std::to_string(seed % 3 + 1);
}

// Totals of one run for the line printed at the end. No invariant is judged by them, but the
// action and frame counts also go into the failure message, and the action count numbers the
// history.
struct Figures {
    int actions = 0;
    int taps = 0;
    long frames = 0;
    double seconds = 0;
    int rounds = 0;
    int levels_cleared = 0;
    int failures = 0;
    int pauses = 0;
    int continue_offers = 0;
    int backgrounds = 0;
    int64_t best_level = 0;
};

class Monkey : public flow::LaunchTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void run(int actions) {
        // Seeding has to come before the first pick(), which is already needed for the host's
        // answers just below.
        random.seed(GetParam());
        for (const char* check : {"of_vedio_can_play", "of_gift_ad_can_play", "of_oriad_can_play",
                                  "of_oriad_can_play_with_full", "of_iconad_can_play"}) {
            host.set_answer(check, pick(2));
        }
        view = screen_for(GetParam());
        launch_to_menu(view);
        // A failed ASSERT inside launch_to_menu() returns only from that helper, so the run has to
        // stop here itself instead of playing on without a menu.
        if (HasFatalFailure()) return;
        tap_mode(first_mode_for(GetParam()));
        for (int i = 0; i < actions && !failed; ++i) {
            ++figures.actions;
            act();
            // Host calls pile up otherwise; nothing here reads them.
            if (host.calls().size() > 1000) host.clear();
        }
    }

    // ---- actions ----

    // How the monkey plays one scene: a player mostly links and resumes, a chaotic one taps
    // everything, an idle one mostly lets time run (time-up, hints, no move).
    enum class Mood { player, chaos, idle };

    // Chooses one action by the scene and the mood. Without a game the menu has its own odds;
    // within one, the mood is redrawn about once in 200 actions, besides the draw at each scene
    // change.
    void act() {
        if (!game()) return menu_act();
        if (pick(200) == 0) mood = pick_mood();
        // A player answers a pause soon, and mostly by resuming.
        if (mood != Mood::chaos && pause_dialog() && pick(2) == 0) return button_tap();
        // The limits below are cumulative. For a player, 0 to 69 links, 70 to 73 taps a random
        // cell, 74 to 83 a button, and so on, leaving 89 to 99, or 11 in 100, for waiting. An idle
        // monkey waits on 40 to 99, which is 60 in 100.
        const int roll = pick(100);
        switch (mood) {
            case Mood::player:
                if (roll < 70) return link_tap();
                if (roll < 74) return random_cell_tap();
                if (roll < 84) return button_tap();
                if (roll < 86) return anywhere_tap();
                if (roll < 88) return back_key();
                if (roll < 89) return background(pick(40));
                return wait();
            case Mood::chaos:
                if (roll < 35) return link_tap();
                if (roll < 50) return random_cell_tap();
                if (roll < 62) return button_tap();
                if (roll < 65) return two_buttons_at_once();
                if (roll < 75) return anywhere_tap();
                if (roll < 82) return back_key();
                if (roll < 85) return background(pick(40));
                return wait();
            case Mood::idle:
                if (roll < 15) return link_tap();
                if (roll < 35) return button_tap();
                if (roll < 38) return back_key();
                if (roll < 40) return background(pick(40));
                return wait();
        }
    }

    void menu_act() {
        const int roll = pick(100);
        if (roll < 70) return tap_mode(std::to_string(pick(3) + 1));
        if (roll < 85) return button_tap();
        if (roll < 88) return back_key();
        if (roll < 90) return background(pick(40));
        return wait();
    }

    void tap_mode(const std::string& mode) {
        // Later levels too, as an earlier run's saved game gives them: less time, and the gift.
        if (pick(2) == 0) {
            g->of_init_model(mode);
            g->of_start(pick(40));
        }
        engine::Node* button = find(("button_play" + mode).c_str());
        // Falling back to a tap anywhere keeps the action from being empty when the button is
        // absent or hidden, so a frame still passes and is checked.
        if (!button || !button->is_visible_in_tree()) return anywhere_tap();
        note("menu: mode " + mode);
        tap(flow::world_centre(button));
    }

    Mood pick_mood() {
        const int roll = pick(10);
        return roll < 5 ? Mood::player : roll < 8 ? Mood::chaos : Mood::idle;
    }

    void back_key() {
        note("back key");
        backend->key(pick(2) == 0 ? engine::KeyCode::back : engine::KeyCode::backspace);
        frames(1);
    }

    // Long enough now and then for the offers, the countdown and time-up to happen.
    void wait() {
        // One wait in four lasts 60 to 480 frames, which is 1 to 8 seconds at 60 frames a second;
        // the others last 1 to 20 frames.
        const int n = pick(4) == 0 ? 60 * (1 + pick(8)) : 1 + pick(20);
        note("wait " + std::to_string(n) + " frames");
        frames(n);
    }

    // A link takes two actions: the first taps one cell of a pair that of_find_next() gives and
    // keeps the other in pending, the next link_tap() taps that one. Other actions may fall
    // between them, so the second cell can be out of date by then, which is part of the play being
    // tested.
    void link_tap() {
        if (pending.row < 0) {
            const std::vector<CellPoint> pair = g->of_find_next();
            if (pair.size() < 2) return random_cell_tap();
            // Stored before the tap, because the tap runs a frame, and a scene change seen in that
            // frame clears pending. Stored afterwards, a cell of the old board would survive into
            // the new scene.
            pending = pair[1];
            tap_cell(pair[0], "link first");
        } else {
            const CellPoint second = pending;
            pending = {-1, -1};
            tap_cell(second, "link second");
        }
    }

    // The range reaches one cell past the board on each side: with 8 rows, pick(10) - 1 gives -1
    // to 8.
    void random_cell_tap() {
        const int rows = static_cast<int>(g->row_count) + 2;
        const int columns = static_cast<int>(g->column_count) + 2;
        tap_cell({pick(rows) - 1, pick(columns) - 1}, "cell");
    }

    void tap_cell(CellPoint cell, const char* what) {
        LayerGame* layer = game();
        // Cell positions are worked out from the panel, so without a layer, a panel or its symbol
        // batch there is no cell to aim at.
        if (!layer || !layer->board_panel || !layer->board_panel->batch_symbol) {
            return anywhere_tap();
        }
        note(std::string(what) + " " + std::to_string(cell.row) + "," +
             std::to_string(cell.column));
        tap(flow::cell_centre(*layer->board_panel, cell));
    }

    // Picks evenly among the visible, enabled buttons of the whole scene, then bends the choice by
    // mood. Calling link_tap() from here cannot loop, since that never comes back to button_tap().
    void button_tap() {
        std::vector<engine::Node*> buttons;
        collect_buttons(director().running_scene(), buttons);
        if (buttons.empty()) return anywhere_tap();
        engine::Node* button =
            buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
        // A player seldom pauses, and mostly resumes rather than leaving the level.
        if (button->name() == "button_pause" && mood != Mood::chaos && pick(5) != 0) {
            return link_tap();
        }
        // The draw comes last in the condition, so it is made only when a pause dialog is open and
        // the mood is not chaos. In 8 of 10 such cases the close button replaces the one picked.
        if (DialogPub* pause = pause_dialog(); pause && mood != Mood::chaos && pick(10) < 8) {
            if (engine::Node* resume = PUI::of_find_by_name(pause, "button_close")) button = resume;
        }
        note("button " + button->name());
        tap(flow::world_centre(button));
    }

    // Two fingers lifting off two buttons in one frame: the second must find the first's
    // choice already made (a closed dialog, a scene on its way out).
    void two_buttons_at_once() {
        std::vector<engine::Node*> buttons;
        collect_buttons(director().running_scene(), buttons);
        if (buttons.size() < 2) return button_tap();
        const auto count = static_cast<int>(buttons.size());
        engine::Node* first = buttons[static_cast<std::size_t>(pick(count))];
        // Drawn independently of the first, so both taps may land on the same button.
        engine::Node* second = buttons[static_cast<std::size_t>(pick(count))];
        note("buttons " + first->name() + " and " + second->name() + " in one frame");
        // Both points before either tap: the first may free the second button.
        const engine::Vec2 a = flow::world_centre(first);
        const engine::Vec2 b = flow::world_centre(second);
        figures.taps += 2;
        backend->tap(a);
        backend->tap(b);
        frames(1);
    }

    static DialogPub* pause_dialog() {
        LayerGame* layer = game();
        if (!layer) return nullptr;
        for (engine::Node* child : layer->children()) {
            if (auto* dialog = dynamic_cast<DialogPause*>(child)) return dialog;
        }
        return nullptr;
    }

    // On a screen 480 wide, pick(520) - 20 gives x from -20 to 499, so up to 20 units beyond
    // either edge.
    void anywhere_tap() {
        // A little outside the screen too.
        const float x = static_cast<float>(pick(static_cast<int>(view.width) + 40) - 20);
        const float y = static_cast<float>(pick(static_cast<int>(view.height) + 40) - 20);
        note("anywhere " + std::to_string(static_cast<int>(x)) + "," +
             std::to_string(static_cast<int>(y)));
        tap({x, y});
    }

    // Hides the fixture's tap() by name within this class; here the target is always a point. The
    // frame that follows lets the tap take effect and be checked before the next action.
    void tap(engine::Vec2 point) {
        ++figures.taps;
        backend->tap(point);
        frames(1);
    }

    // A hidden node ends the walk for its whole subtree, while a disabled button is left out but
    // its children are still visited. Whether something lies over a button is not looked at, so
    // those beneath a dialog are collected too.
    static void collect_buttons(engine::Node* node, std::vector<engine::Node*>& out) {
        if (!node || !node->is_visible()) return;
        if (auto* b = dynamic_cast<engine::Button*>(node); b && b->is_enabled()) out.push_back(b);
        if (auto* m = dynamic_cast<engine::MenuItem*>(node); m && m->is_enabled()) out.push_back(m);
        for (engine::Node* child : node->children()) collect_buttons(child, out);
    }

    void background(int frames_away) {
        ++figures.backgrounds;
        note("background for " + std::to_string(frames_away) + " frames");
        backend->go_background();
        // Frames are stepped and checked while the program is away as well, so the invariants must
        // also hold in the background. The draw may be 0, which makes the return follow at once.
        frames(frames_away);
        backend->go_foreground();
        frames(1);
    }

    // Checks after each single frame, so a fault is reported at the frame where it first shows.
    // Once a check has failed, the remaining frames are dropped.
    void frames(int n) {
        for (int i = 0; i < n && !failed; ++i) {
            backend->step_frame();
            ++figures.frames;
            figures.seconds += director().frame_interval();
            check();
        }
    }

    // ---- invariants, after every frame ----

    void check() {
        engine::Scene* scene = director().running_scene();
        if (scene != last_scene) enter_scene(scene);
        check_dialogs(scene);
        check_decisions();
        LayerGame* layer = game();
        if (layer && !layer->is_closed()) {
            check_sprites(*layer);
            check_score();
        }
        check_saved_games();
    }

    // Starts the per-scene bookkeeping afresh. The score on entry becomes the floor for
    // check_score(), since a resumed mode may begin with points.
    void enter_scene(engine::Scene* scene) {
        last_scene = scene;
        fail_dialogs_seen = 0;
        successes = 0;
        mood = pick_mood();
        fail_dialog_present = false;
        scene_score = g->score_current;
        pending = {-1, -1};
        if (game()) {
            ++figures.rounds;
            figures.best_level = std::max(figures.best_level, g->game_level);
        }
    }

    void check_dialogs(engine::Scene* scene) {
        if (g->dialog_count < 0)
            fail("open-dialog count is negative: " + std::to_string(g->dialog_count));
        int open = 0, fail_dialogs = 0;
        count_dialogs(scene, open, fail_dialogs);
        // The program's own count is compared with the dialogs really found in the scene tree, so
        // a dialog opened or closed without its count shows in that frame.
        if (g->dialog_count != open) {
            fail("open-dialog count " + std::to_string(g->dialog_count) + " with " +
                 std::to_string(open) + " dialogs open");
        }
        if (fail_dialogs > 1) fail("two failure dialogs at once");
        // Counts only the frame in which the dialog appears; one that stays up for 100 frames is
        // still one failure. One that closes and is followed by another in the same scene makes
        // two, which fails.
        if (fail_dialogs == 1 && !fail_dialog_present) {
            ++figures.failures;
            if (++fail_dialogs_seen > 1) fail("a second failure dialog in one scene");
        }
        fail_dialog_present = fail_dialogs == 1;
        const bool goon = find("node_dialog_goon") != nullptr;
        if (goon && !goon_present) ++figures.continue_offers;
        goon_present = goon;
        // Taking the difference counts each opening even when several fall between two checks. A
        // counter that went down adds nothing and becomes the new base.
        const int pause_opens = g->pause_dialog_count;
        if (pause_opens > last_pause_count) figures.pauses += pause_opens - last_pause_count;
        last_pause_count = pause_opens;
    }

    static void count_dialogs(engine::Node* node, int& open, int& fail_dialogs) {
        if (!node) return;
        if (dynamic_cast<DialogPub*>(node)) ++open;
        if (node->name() == "dialog_fail") ++fail_dialogs;
        for (engine::Node* child : node->children()) count_dialogs(child, open, fail_dialogs);
    }

    // A round ends once: one success sequence or one failure dialog, never both.
    void check_decisions() {
        for (const std::string& sound : backend->recorded_audio().effects_played()) {
            if (sound == "music/sound_cheers.mp3") {
                ++successes;
                ++figures.levels_cleared;
            }
        }
        // Clearing after the count makes each cheer count once. Without it the same sound would be
        // found again on the next frame and look like a second success.
        backend->recorded_audio().clear_calls();
        // Relies on check_dialogs() having run earlier in the same frame, so that a failure dialog
        // that has just opened is already in the sum.
        if (successes + fail_dialogs_seen > 1) {
            fail("a second decision in one round: " + std::to_string(successes) +
                 " success sequences, " + std::to_string(fail_dialogs_seen) + " failure dialogs");
        }
    }

    void check_sprites(const LayerGame& layer) {
        const PanelGame* panel = layer.board_panel.get();
        if (!panel) return;
        if (std::string e = panel->sprite_table_fault(); !e.empty()) fail(e);
    }

    void check_score() {
        if (g->score_current < scene_score) {
            fail("score fell from " + std::to_string(scene_score) + " to " +
                 std::to_string(g->score_current) + " within a level");
        }
        scene_score = g->score_current;
    }

    void check_saved_games() {
        for (const char* mode : {"1", "2", "3"}) {
            for (const char* slot : {"continue", "begin"}) {
                const std::string key = std::string("llk_save_continue_") + mode + "_" + slot;
                const std::string text = stored(key);
                std::string& seen = saved[key];
                // Files are loaded only when their text has changed. The entry for a new key
                // starts empty, as does the text read for a missing file, so a slot not yet
                // written is passed over.
                if (text == seen) continue;
                seen = text;
                // The trial load goes into a manager of its own and not into g, which holds the
                // game being played.
                MorvekManager reader;
                reader.mode = mode;
                if (!reader.of_load(slot)) fail("saved game " + key + " does not load");
            }
        }
    }

    // ---- bookkeeping ----

    int pick(int n) { return n <= 1 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }

    // Keeps the last 25 actions for the failure message, each with its number. The tap made before
    // the loop starts carries number 0.
    void note(std::string what) {
        history.push_back(std::to_string(figures.actions) + ": " + what);
        if (history.size() > 25) history.pop_front();
    }

    void fail(const std::string& what) {
        // Only the first fault is reported; the flag then ends the loops in frames() and run(), as
        // later faults may just follow from the first.
        if (failed) return;
        failed = true;
        std::string trail;
        for (const std::string& h : history) trail += "  " + h + "\n";
        ADD_FAILURE() << "seed " << GetParam() << ", action " << figures.actions << ", frame "
                      << figures.frames << ", level " << g->game_level << " of mode " << g->mode
                      << ": " << what << "\nlast actions:\n"
                      << trail << "replay: MORVEK_MONKEY_SEEDS=" << GetParam()
                      << " MORVEK_MONKEY_ACTIONS=" << figures.actions << " scripts/monkey";
    }

    engine::Size view;
    std::mt19937 random;
    Figures figures;
    bool failed = false;
    std::deque<std::string> history;
    // Second cell of a link under way; a negative row means there is none.
    CellPoint pending{-1, -1};
    // Compared by address only and not dereferenced, since the scene it names may be gone by the
    // next check.
    engine::Scene* last_scene = nullptr;
    int fail_dialogs_seen = 0;
    bool fail_dialog_present = false;
    bool goon_present = false;
    int successes = 0;
    Mood mood = Mood::player;
    int64_t scene_score = 0;
    int last_pause_count = 0;
    // Last text seen of each saved game, by key.
    std::map<std::string, std::string> saved;
};

TEST_P(Monkey, RandomPlayKeepsTheInvariants) {
    const auto start = std::chrono::steady_clock::now();
    run(actions_from_env());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "seed %u (%gx%g, mode %s first): %d actions, %d taps, %ld frames, %.0f s of game, %d "
        "rounds, %d levels cleared (best level %lld), %d continue offers, %d failure dialogs, %d "
        "pause dialogs, %d trips to the background; %.2f s\n",
        GetParam(), static_cast<double>(view.width), static_cast<double>(view.height),
        first_mode_for(GetParam()).c_str(), figures.actions, figures.taps, figures.frames,
        figures.seconds, figures.rounds, figures.levels_cleared,
        static_cast<long long>(figures.best_level), figures.continue_offers, figures.failures,
        figures.pauses, figures.backgrounds, wall);
}

// The seed list is read when the tests are registered, so the variable must be set before the
// program starts. A seed may appear only once in it, because googletest requires the names built
// here, such as seed_7, to be unique.
INSTANTIATE_TEST_SUITE_P(Seeds, Monkey,
                         ::testing::ValuesIn(seeds_from(std::getenv("MORVEK_MONKEY_SEEDS"),
                                                        {1, 2, 3})),
                         [](const auto& p) { return "seed_" + std::to_string(p.param); });

}  // namespace
