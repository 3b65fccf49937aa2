#include "autoplay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "board/panel_game.h"
#include "engine/core/key_codes.h"
#include "engine/scene/node.h"
#include "engine/core/log.h"
#include "model/morvek_manager.h"
#include "player_input.h"
#include "scenes/dialogs/dialog_pause.h"
#include "scenes/layer_game.h"
#include "storage/storage_fault.h"
#include "ui/pui.h"

namespace app {

namespace {

// A player's taps while linking, and a dawdler's.
constexpr double kQuickTap[] = {0.12, 0.45};
constexpr double kSlowTap[] = {2.0, 4.0};
constexpr double kWrongTapShare = 0.07;
constexpr double kSlowRoundShare = 0.08;

// Looks at the layer's direct children only and returns the first match, or null when no pause
// dialog is open. Callers use the result as a yes or no.
DialogPause* pause_dialog(LayerGame& game) {
    for (engine::Node* child : game.children()) {
        if (auto* dialog = dynamic_cast<DialogPause*>(child)) return dialog;
    }
    return nullptr;
}

// Adds the real time of its scope to a sum: the summary says what the checks cost. It only
// measures; nothing the game does depends on it.
class CheckTimer {
public:
    explicit CheckTimer(double& sum) : sum_(sum), start_(std::chrono::steady_clock::now()) {}
    ~CheckTimer() {
        sum_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    CheckTimer(const CheckTimer&) = delete;
    CheckTimer& operator=(const CheckTimer&) = delete;

private:
    double& sum_;
    std::chrono::steady_clock::time_point start_;
};

// Counts the storage's warnings, passing every line on as before.
long storage_warnings = 0;
engine::LogSink previous_sink;

// This is a plain function, so its count and the sink it passes to live outside the class. The
// count is never reset; set_fault subtracts the value it noted when the fault began.
void counting_sink(engine::LogLevel level, std::string_view tag, std::string_view message) {
    if (level == engine::LogLevel::warning && tag == "storage") ++storage_warnings;
    if (previous_sink) {
        previous_sink(level, tag, message);
    } else {
        // A string_view need not end in a null, so the tag and message are printed with explicit
        // lengths.
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", engine::log_level_name(level),
                     static_cast<int>(tag.size()), tag.data(), static_cast<int>(message.size()),
                     message.data());
    }
}

}  // namespace

Autoplay::Autoplay(AutoplayOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out), referee_(out), random_(options_.seed) {
    next_mode_ = options_.seed % options_.modes.size();
    // From the start: a save can fail (and warn) before the first frame.
    storage_warnings = 0;
    previous_sink = engine::set_log_sink(counting_sink);
}

Autoplay::~Autoplay() {
    engine::set_log_sink(std::move(previous_sink));
    set_fault(false);
}

// The engine yields the same numbers everywhere, but the standard leaves the distributions'
// algorithms open, so a seed is sure to repeat a run only with the same standard library.
double Autoplay::between(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

bool Autoplay::chance(double p) {
    return std::bernoulli_distribution(p)(random_);
}

// Gives 0 to n - 1. For n of 1 or less it answers 0 without drawing, as the distribution needs a
// lower bound no greater than the upper one.
int Autoplay::pick(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_);
}

bool Autoplay::before_frame(double dt) {
    if (!started_) {
        started_ = true;
        // Launch seeded the boards from the clock; from here on they follow the seed.
        std::srand(options_.seed);
        apply_fault();
    }
    if (referee_.broken()) return false;
    if (away_left_ >= 0) {
        away_left_ -= dt;
        if (away_left_ >= 0) return true;
        send_input(engine::InputEvent::Type::enter_foreground);
        wait(between(0.3, 1.0));
        return true;
    }
    wait_ -= dt;
    if (wait_ > 1e-9) return true;
    return act();
}

void Autoplay::after_frame(double dt) {
    ++figures_.frames;
    figures_.seconds += dt;
    const long won = referee_.figures().won;
    {
        const CheckTimer timer(figures_.check_seconds);
        referee_.storage_warnings(storage_warnings);
        referee_.after_frame();
    }
    if (referee_.figures().won != won) failures_in_row_ = 0;
    // Level ends come from the referee's watch and from the player's own choices.
    if (referee_.figures().levels != levels_seen_) {
        game_levels_left_ -= referee_.figures().levels - levels_seen_;
        levels_seen_ = referee_.figures().levels;
        apply_fault();
    }
}

bool Autoplay::act() {
    if (overlay_open_ && overlay_open_()) {
        wait(0.2);
        return true;
    }
    LayerGame* game = running_game();
    if (!game) return on_menu();
    if (game->is_closed()) {
        wait(0.05);
        return true;
    }
    return in_game();
}

bool Autoplay::on_menu() {
    if (quitting_) return false;  // the back key did not end the program
    if (!shown_node("button_play1")) {
        wait(0.1);  // still loading
        return true;
    }
    if (referee_.figures().levels >= options_.levels) {
        // The back key on the menu asks the host to exit, as a player leaves.
        press_key({engine::KeyCode::back});
        quitting_ = true;
        wait(0.5);
        return true;
    }
    if (options_.extras && chance(0.2)) {
        toggle_switch(false);
        wait(between(0.3, 0.8));
        return true;
    }
    if (options_.extras && chance(0.05)) {
        go_away();
        return true;
    }
    start_game();
    return true;
}

void Autoplay::start_game() {
    const std::string mode = options_.modes[next_mode_++ % options_.modes.size()];
    // A visit lasts 2 to 10 level ends, as pick(9) gives 0 to 8. With seed 1 and modes 1, 2, 3 the
    // index starts at 1, so the visits run 2, 3, 1 and round again.
    game_levels_left_ = 2 + pick(9);
    leaving_ = false;
    tap_button(("button_play" + mode).c_str());
    wait(between(0.5, 1.0));
}

bool Autoplay::in_game() {
    LayerGame& game = *running_game();
    if (referee_.figures().rounds != round_seen_) {
        round_seen_ = referee_.figures().rounds;
        second_.reset();
        slow_round_ = chance(kSlowRoundShare);
        pause_intent_ = PauseIntent::resume;
    }
    // A dialog that has just opened is read before its buttons are tapped.
    const std::string_view view = shown_node("node_ad_gift")                   ? "gift"
                                  : shown_node("node_dialog_goon")             ? "continue"
                                  : PUI::of_find_by_name(&game, "dialog_fail") ? "failure"
                                  : pause_dialog(game)                         ? "pause"
                                                                               : "board";
    if (view != last_view_) {
        last_view_ = view;
        if (view != "board") {
            wait(between(0.3, 0.9));
            return true;
        }
    }
    const bool budget_done = game_levels_left_ <= 0 || referee_.figures().levels >= options_.levels;
    if (shown_node("node_ad_gift")) {
        if (shown_node("button_gift") && chance(0.5)) {
            ++figures_.gifts;
            tap_button("button_gift");
        } else {
            if (shown_node("button_gift")) ++figures_.gifts_declined;
            tap_button("button_play");
        }
        wait(between(0.5, 1.2));
        return true;
    }
    if (shown_node("node_dialog_goon")) {
        if (chance(0.6)) {
            ++figures_.continues;
            tap_button("button_video");
        } else {
            ++figures_.continues_declined;
            tap_button("button_close");
        }
        wait(between(0.5, 1.2));
        return true;
    }
    if (PUI::of_find_by_name(&game, "dialog_fail")) {
        // Stuck on a level, a player gives up on it sooner or later.
        const bool home = budget_done || leaving_ || chance(0.15 + 0.2 * failures_in_row_);
        ++failures_in_row_;
        if (referee_.round_left(home ? "home" : "retry"))
            ++(home ? figures_.homes : figures_.retries);
        tap_button(home ? "button_home" : "button_retry");
        wait(between(0.5, 1.2));
        return true;
    }
    if (pause_dialog(game)) {
        switch (pause_intent_) {
            case PauseIntent::switches:
                toggle_switch(true);
                pause_intent_ = PauseIntent::resume;
                break;
            case PauseIntent::resume:
                tap_button("button_close");
                break;
            case PauseIntent::retry:
            case PauseIntent::home: {
                const bool home = pause_intent_ == PauseIntent::home;
                if (referee_.round_left(home ? "home" : "retry")) {
                    ++(home ? figures_.homes : figures_.retries);
                }
                tap_button(home ? "button_home" : "button_retry");
                break;
            }
        }
        wait(between(0.4, 1.0));
        return true;
    }
    if (!game.is_playing() || game.is_over()) {
        wait(0.1);  // the ready-go cue, a decided round, an advertisement
        return true;
    }
    if (budget_done) {
        // This visit of the mode is over: home by the pause menu, keeping the saved game.
        pause_intent_ = PauseIntent::home;
        pause_now();
        return true;
    }
    if (options_.extras && chance(0.015)) {
        const int roll = pick(100);
        pause_intent_ = roll < 50   ? PauseIntent::resume
                        : roll < 70 ? PauseIntent::retry
                        : roll < 85 ? PauseIntent::home
                                    : PauseIntent::switches;
        pause_now();
        return true;
    }
    if (options_.extras && chance(0.008)) {
        go_away();
        return true;
    }
    if (chance(kWrongTapShare)) {
        wrong_tap();
    } else {
        play_move();
    }
    const double* pace = slow_round_ ? kSlowTap : kQuickTap;
    wait(between(pace[0], pace[1]));
    return true;
}

void Autoplay::play_move() {
    if (second_) {
        tap(*second_);
        second_.reset();
        return;
    }
    const std::vector<CellPoint> hint = g->of_find_next();
    {
        const CheckTimer timer(figures_.check_seconds);
        referee_.check_hint(hint);
    }
    // No move: the game's own idle check ends the round.
    if (hint.size() < 2) return;
    tap(hint[0]);
    second_ = hint[1];
}

// A cell of another symbol than the selected one, an empty cell, or a cell beside the board.
void Autoplay::wrong_tap() {
    ++figures_.wrong_taps;
    second_.reset();
    const LayerGame* game = running_game();
    const CellPoint selected = game->board_panel ? game->board_panel->current : CellPoint{-1, -1};
    const auto rows = static_cast<int>(g->row_count);
    const auto columns = static_cast<int>(g->column_count);
    const auto symbol_at = [](CellPoint p) {
        return g
            ->screen_symbol[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.column)];
    };
    const bool has_selection = selected.row >= 0 && selected.row < rows && selected.column >= 0 &&
                               selected.column < columns;
    for (int attempt = 0; attempt < 20 && rows > 0 && columns > 0; ++attempt) {
        const CellPoint p{pick(rows + 2) - 1, pick(columns + 2) - 1};
        const bool inside = p.row >= 0 && p.row < rows && p.column >= 0 && p.column < columns;
        if (inside && has_selection && symbol_at(p) >= 0 && symbol_at(p) == symbol_at(selected)) {
            continue;  // that could link: not a wrong tap
        }
        tap(p);
        return;
    }
}

void Autoplay::tap(CellPoint cell) {
    if (tap_cell(cell)) ++figures_.taps;
}

void Autoplay::tap_button(const char* name) {
    if (tap_node(name)) ++figures_.taps;
}

void Autoplay::pause_now() {
    ++figures_.pauses;
    second_.reset();
    if (chance(0.5)) {
        press_key({engine::KeyCode::back});
    } else {
        tap_button("button_pause");
    }
    wait(between(0.4, 1.0));
}

// The game pauses a running level on the way back; the player then resumes it.
void Autoplay::go_away() {
    ++figures_.backgrounds;
    second_.reset();
    pause_intent_ = PauseIntent::resume;
    send_input(engine::InputEvent::Type::enter_background);
    away_left_ = between(0.1, 5.0);
}

// Flips the music or the sound switch by the button that shows its state.
void Autoplay::toggle_switch(bool in_pause_dialog) {
    const bool music = chance(0.5);
    const bool on = music ? g->is_music_on : g->is_sound_on;
    const std::string which = music ? "music" : "sound";
    // The state picks the suffix: for music that is on, button_music in the pause dialog and
    // button_music1 on the menu; for music that is off, button_music2 in both.
    const std::string name =
        "button_" + which + (in_pause_dialog ? (on ? "" : "2") : (on ? "1" : "2"));
    if (!shown_node(name)) return;
    ++figures_.switches;
    // Told before the tap, with the state the switch is about to take.
    referee_.switch_changing(which, !on);
    tap_button(name.c_str());
}

void Autoplay::apply_fault() {
    const SaveFault& f = options_.fault;
    if (f.kind == SaveFault::Kind::none) return;
    // Levels count from 1, so a stretch of 5-9 starts once four levels have ended and stops once
    // nine have.
    const long next_level = referee_.figures().levels + 1;
    set_fault(next_level >= f.first_level && next_level <= f.last_level);
}

void Autoplay::set_fault(bool on) {
    if (on == fault_on_) return;
    fault_on_ = on;
    const bool read_only = options_.fault.kind == SaveFault::Kind::read_only;
    if (read_only && !options_.data_dir.empty()) {
        ::chmod(options_.data_dir.c_str(), on ? 0555 : 0755);
    }
    // The permission does not bind the superuser: the failure it brings (no file can be
    // made) stands in for it then.
    const bool stand_in = read_only && ::geteuid() == 0;
    if (on) {
        set_write_fault(read_only ? (stand_in ? WriteFault::open : WriteFault::none)
                                  : WriteFault::write);
        warnings_at_fault_ = storage_warnings;
        levels_at_fault_ = referee_.figures().levels;
        out_ << "fault " << (read_only ? "read-only" : "failing-writes") << " from level "
             << levels_at_fault_ + 1 << (stand_in ? " (as the superuser: writes refused)" : "")
             << std::endl;
    } else {
        set_write_fault(WriteFault::none);
        const long warnings = storage_warnings - warnings_at_fault_;
        out_ << "fault over after level " << referee_.figures().levels << ", " << warnings
             << " storage warning" << (warnings == 1 ? "" : "s") << std::endl;
        if (warnings > 1) referee_.fail("a stretch of failing saves warned more than once");
        if (referee_.failed_saves() > 0 && warnings == 0) {
            referee_.fail("saves failed without a warning");
        }
    }
    referee_.set_fault(on);
}

void Autoplay::print_summary(double wall_seconds) {
    set_fault(false);
    const RefereeFigures& r = referee_.figures();
    const Figures& f = figures_;
    out_ << "autoplay levels " << r.levels << " won " << r.won << " time-up " << r.time_up
         << " no-move " << r.no_move << " paused " << r.left << " best_level " << r.best_level
         << " continue_offers " << r.continue_offers << " continues " << f.continues << " declined "
         << f.continues_declined << " gifts " << f.gifts << " gifts_declined " << f.gifts_declined
         << " taps " << f.taps << " wrong_taps " << f.wrong_taps << " retries " << f.retries
         << " homes " << f.homes << " pauses " << f.pauses << " backgrounds " << f.backgrounds
         << " switches " << f.switches << " storage_warnings " << storage_warnings << " frames "
         << f.frames << " game_seconds " << static_cast<long>(f.seconds) << " wall_seconds "
         << wall_seconds << " check_seconds " << f.check_seconds << " rss_kb first "
         << r.rss_first_kb << " last " << r.rss_last_kb << " peak " << r.rss_peak_kb << std::endl;
    if (referee_.broken()) out_ << "autoplay FAILED: " << referee_.failure() << std::endl;
}

}  // namespace app
