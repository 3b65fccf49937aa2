#include "referee.h"

#include <algorithm>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "board_checks.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "model/game_modes.h"
#include "model/morvek_manager.h"
#include "player_input.h"
#include "process_memory.h"
#include "scenes/dialogs/dialog_pub.h"
#include "scenes/layer_game.h"
#include "ui/pui.h"

namespace app {

namespace {

// AddressSanitizer keeps freed blocks in quarantine, so resident memory says nothing there
// (LeakSanitizer watches for leaks instead).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeans = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeans = false;
#else
constexpr bool kMemoryMeans = true;
#endif
#else
constexpr bool kMemoryMeans = true;
#endif

std::optional<LevelState> load_slot(const std::string& mode, const std::string& slot) {
    MorvekManager probe;
    probe.mode = mode;
    if (!probe.of_load(slot)) return std::nullopt;
    return probe.level_state();
}

int64_t load_best(const std::string& mode) {
    MorvekManager probe;
    probe.mode = mode;
    probe.of_load_max();
    return probe.score_max;
}

// One walk of the running scene a frame gathers the names the checks ask for (it was three
// walks, one of them casting every node).
void take_census(const engine::Node* node, const engine::Node* game, bool in_game,
                 SceneCensus& census) {
    if (!node) return;
    in_game = in_game || node == game;
    const std::string& name = node->name();
    if (name == "dialog_fail") {
        ++census.fail_dialogs;
        if (in_game) census.fail_dialog_in_game = true;
    } else if (in_game && name == "node_dialog_goon") {
        census.offer_in_game = true;
    }
    for (const engine::Node* child : node->children()) take_census(child, game, in_game, census);
}

// The dialogs whose ancestors reach the running scene.
int dialogs_on_stage(const engine::Node* scene) {
    int count = 0;
    for (const DialogPub* dialog : DialogPub::live()) {
        const engine::Node* top = dialog;
        while (top->parent()) top = top->parent();
        if (scene && top == scene) ++count;
    }
    return count;
}

bool board_full(const MorvekManager& m) {
    for (std::size_t r = 0; r < m.screen_map.size(); ++r) {
        for (std::size_t c = 0; c < m.screen_map[r].size(); ++c) {
            // A hole is a cell with map value 1 and a negative symbol; cells with another map
            // value may be without a symbol.
            if (m.screen_map[r][c] == 1 && m.screen_symbol[r][c] < 0) return false;
        }
    }
    return true;
}

}  // namespace

void Referee::fail(const std::string& what) {
    // The first failure is kept because later ones may only follow from it; where() then describes
    // the game at that moment.
    if (!failure_.empty()) return;
    failure_ = where() + ": " + what;
}

std::string Referee::where() const {
    return "mode " + g->mode + " level " + std::to_string(g->game_level) + " after " +
           std::to_string(figures_.levels) + " level ends";
}

void Referee::after_frame() {
    if (broken()) return;
    LayerGame* game = running_game();
    census_ = {};
    const engine::Node* scene = engine::Director::instance().running_scene();
    take_census(scene, game, false, census_);
    census_.dialogs = dialogs_on_stage(scene);
    check_dialogs();
    // A tap before the frame can close a level and put the next one on stage in that frame:
    // a round is its layer, watched without being kept.
    if (round_.open && (!game || game != round_layer_.get() || game->is_closed())) {
        if (!round_.ended) fail("the level closed without an outcome");
        round_.open = false;
    }
    if (!game) return check_menu();
    if (game->is_closed()) return;
    if (!round_.open) begin_round(*game);
    watch_round(*game);
}

void Referee::check_menu() {
    // The shown button is what marks the menu; other scenes without a game layer are not held to a
    // count of zero.
    if (shown_node("button_play1") && g->dialog_count != 0) {
        fail("open-dialog count " + std::to_string(g->dialog_count) + " on the menu");
    }
}

void Referee::check_dialogs() {
    if (g->dialog_count != census_.dialogs) {
        fail("open-dialog count " + std::to_string(g->dialog_count) + " with " +
             std::to_string(census_.dialogs) + " dialogs open");
    }
    if (census_.fail_dialogs > 1) fail("two failure dialogs at once");
}

void Referee::begin_round(LayerGame& game) {
    round_ = Round{};
    round_.open = true;
    round_layer_ = engine::WeakNode(&game);
    round_.mode = g->mode;
    round_.start = g->level_state();
    round_.score_floor = g->score_current;
    ++figures_.rounds;
    figures_.best_level = std::max(figures_.best_level, g->game_level);
    out_ << "begin mode " << g->mode << " level " << g->game_level << " score " << g->score_current
         << " time " << g->time_total << " rows " << g->row_count << " columns " << g->column_count
         << std::endl;

    // A level begins whole, a retry too: with no saved start to go back to, it deals anew.
    if (g->time_left != g->time_total) fail("a level begins with time_left below time_total");
    if (g->row_count >= 2 && !board_full(*g)) {
        fail("a level begins on a board with holes");
    }
    if (std::string e = check_symbol_window(g->screen_map, g->screen_symbol, g->symbol_kind_count);
        !e.empty()) {
        fail(e);
    }
    check_board(game);
    check_saved_start();
    check_best("at the level's start");
    if (g->score_max < load_best(g->mode)) fail("best score in play below the stored one");
}

// Both slots hold the level's start: they are written together at every level start. Two
// things part them. Saves that failed: both still hold the last start saved. A program killed
// between the two writes: they stand a level apart (one of them this level's) until the mode's
// next level start; the kill test checks what they hold then.
void Referee::check_saved_start() {
    const std::string& mode = round_.mode;
    const auto cont = load_slot(mode, "continue");
    const auto begin = load_slot(mode, "begin");
    const bool cont_holds = cont && *cont == round_.start;
    const bool begin_holds = begin && *begin == round_.start;
    // Slots that already held this start (a retry, or a resume at the mode's first level of
    // the run) show nothing of whether saving works.
    const auto good = last_good_.find(mode);
    const bool saved_anew = good != last_good_.end() && good->second != round_.start;
    if (!(cont_holds && begin_holds)) {
        note_real_fault(false);
    } else if (saved_anew) {
        note_real_fault(true);
    }
    if (cont_holds && begin_holds) {
        last_good_[mode] = round_.start;
        faulted_since_good_[mode] = fault_ || real_fault_;
        in_step_[mode] = true;
        return;
    }
    if (fault_) ++failed_saves_;
    if (fault_ || real_fault_ || faulted_since_good_[mode]) return check_fault_rule(cont, begin);
    if (!in_step_[mode] && (cont_holds || begin_holds)) return;
    const bool cont_wrong = !cont_holds;
    const auto& wrong = cont_wrong ? cont : begin;
    fail("saved game " + std::string(cont_wrong ? "continue" : "begin") + " of mode " + mode +
         (wrong ? " does not hold the level's start" : " does not load"));
}

// While saves fail, each slot holds the level's start (its save went through) or the last
// start both were seen holding: the last complete save stays loadable.
void Referee::check_fault_rule(const std::optional<LevelState>& cont,
                               const std::optional<LevelState>& begin) {
    const std::string& mode = round_.mode;
    const auto good = last_good_.find(mode);
    if (good == last_good_.end()) return;
    for (const auto* slot : {&cont, &begin}) {
        if (*slot && (**slot == round_.start || **slot == good->second)) continue;
        fail("saved game " + std::string(slot == &cont ? "continue" : "begin") + " of mode " +
             mode + " lost the last start that was saved (level " +
             std::to_string(good->second.game_level) + ")");
    }
}

void Referee::note_real_fault(bool saved) {
    if (!real_fault_) return;
    if (!saved) {
        real_fault_modes_.insert(round_.mode);
        return;
    }
    if (real_fault_modes_.empty() || real_fault_modes_.count(round_.mode)) {
        out_ << "fault seen over: mode " << round_.mode << " saves again" << std::endl;
        real_fault_ = false;
        real_fault_modes_.clear();
    }
}

void Referee::storage_warnings(long total) {
    const long fresh = total - warnings_seen_;
    warnings_seen_ = total;
    // The autoplay counts the warnings of its own stretches.
    if (fresh <= 0 || fault_) return;
    if (!real_fault_) {
        out_ << "fault seen: the game warned that saves fail" << std::endl;
        real_fault_ = true;
        real_fault_warnings_ = 0;
        for (const GameMode& mode : game_modes()) faulted_since_good_[mode.id] = true;
    }
    real_fault_warnings_ += fresh;
    if (real_fault_warnings_ > 1) fail("a stretch of failing saves warned more than once");
}

void Referee::check_best(const std::string& when) {
    const int64_t stored = load_best(round_.mode);
    auto it = stored_best_.find(round_.mode);
    // The first reading for a mode has nothing to compare with and is just recorded.
    if (it != stored_best_.end() && stored < it->second) {
        fail("stored best score of mode " + round_.mode + " fell from " +
             std::to_string(it->second) + " to " + std::to_string(stored) + " " + when);
    }
    stored_best_[round_.mode] = stored;
}

void Referee::watch_round(LayerGame& game) {
    if (round_.ended) return;
    if (g->score_current < round_.score_floor) {
        fail("score fell from " + std::to_string(round_.score_floor) + " to " +
             std::to_string(g->score_current) + " within the level");
    }
    round_.score_floor = g->score_current;
    if (g->time_left < 0 || g->time_left > g->time_total) fail("time_left out of range");
    if (g->is_passed() != board_cleared(g->screen_map, g->screen_symbol)) {
        fail("is_passed does not match the board");
    }
    check_board(game);

    const bool offer = census_.offer_in_game;
    if (offer && !round_.offer_shown) {
        ++round_.continue_offers;
        ++figures_.continue_offers;
    }
    round_.offer_shown = offer;
    if (census_.fail_dialog_in_game) round_.fail_dialog_shown = true;

    if (game.is_over() && g->is_passed() && !round_.fail_dialog_shown) {
        // The time bonus and its best-score save came in the frame the board was cleared.
        ++figures_.won;
        end_round("won", "next");
        check_best("after a won level");
    }
}

bool Referee::round_left(const std::string& then) {
    // Refusing a round that has already ended keeps a won level from being counted a second time.
    if (!round_.open || round_.ended) return false;
    if (round_.fail_dialog_shown) {
        // A level with time_total 0 has no clock, so its time_left of 0 is counted as no-move and
        // not as time-up.
        const bool time_up = g->time_total >= 1 && g->time_left == 0;
        ++(time_up ? figures_.time_up : figures_.no_move);
        end_round(time_up ? "time-up" : "no-move", then);
    } else {
        ++figures_.left;
        end_round("paused", then);
    }
    return true;
}

void Referee::end_round(const std::string& outcome, const std::string& then) {
    round_.ended = true;
    // The count must rise before sample_memory, which uses it to recognise the first level and the
    // warm-up. The line below is flushed, so it is out before the caller goes on to tap.
    ++figures_.levels;
    sample_memory();
    out_ << "level mode " << round_.mode << " level " << g->game_level << " score "
         << g->score_current << " best " << g->score_max << " time_left " << g->time_left
         << " outcome " << outcome << " then " << then << " continues " << round_.continue_offers
         << " rss_kb " << figures_.rss_last_kb << std::endl;
}

void Referee::sample_memory() {
    const long rss = resident_kb();
    if (figures_.levels == 1) figures_.rss_first_kb = rss;
    figures_.rss_last_kb = rss;
    figures_.rss_peak_kb = std::max(figures_.rss_peak_kb, rss);
    // Levels 1 to 10 raise the baseline to their highest figure; from level 11 on it stands still.
    // With a baseline of 200000 KB, 232768 still passes and 232769 fails. A reading of 0 never
    // fails.
    if (figures_.levels <= kWarmUpLevels) {
        memory_baseline_kb_ = std::max(memory_baseline_kb_, rss);
    } else if (kMemoryMeans && rss > memory_baseline_kb_ + kMemorySlackKb) {
        fail("resident memory grew from " + std::to_string(memory_baseline_kb_) + " KB after " +
             std::to_string(kWarmUpLevels) + " levels to " + std::to_string(rss) + " KB");
    }
}

void Referee::check_board(const LayerGame& game) {
    if (std::string e = check_shape(g->screen_map, g->screen_symbol, g->row_count, g->column_count);
        !e.empty()) {
        return fail(e);
    }
    if (std::string e = check_pairs(g->screen_map, g->screen_symbol); !e.empty()) return fail(e);
    const PanelGame* panel = game.board_panel.get();
    if (!panel) return;
    if (std::string e = panel->sprite_table_fault(); !e.empty()) return fail(e);
}

void Referee::check_hint(const std::vector<CellPoint>& hint) {
    if (hint.empty()) {
        if (any_pair_links(g->screen_map, g->screen_symbol)) fail("no hint, yet a pair links");
        return;
    }
    if (hint.size() != 2 || hint[0] == hint[1]) return fail("a hint is not two cells");
    const CellPoint a = hint[0];
    const CellPoint b = hint[1];
    if (std::string e = check_path(g->screen_map, g->screen_symbol, g->of_find_path(a, b), a, b);
        !e.empty()) {
        fail(e);
    }
}

void Referee::switch_changing(const std::string& which, bool on) {
    out_ << "switch " << which << ' ' << (on ? 1 : 0) << std::endl;
}

void Referee::set_fault(bool on) {
    fault_ = on;
    if (on) {
        for (const GameMode& mode : game_modes()) faulted_since_good_[mode.id] = true;
    }
}

}  // namespace app
