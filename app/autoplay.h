#pragma once
// Autoplay: plays the real game through its scenes by tapping where a player would tap. It
// picks pairs with the model's hint search, sometimes taps wrongly or dawdles, takes or
// declines the offers and goes on level after level and mode after mode; with extras it also
// pauses, retries, goes home, switches sound and music and goes to the background and back.
// A referee watches every frame (referee.h). Runs on whatever backend the program has: in a
// window to watch, or headless on the virtual clock at full speed.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay_options.h"
#include "model/cell_point.h"
#include "referee.h"

namespace app {

class Autoplay {
public:
    Autoplay(AutoplayOptions options, std::ostream& out);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Acts before the next frame of dt seconds, as a player's input arrives; false once the
    // run is over (the levels played, or an invariant broken).
    bool before_frame(double dt);
    void after_frame(double dt);
    // While it answers true (an advertisement over the game), the player waits.
    void set_overlay_check(std::function<bool()> check) { overlay_open_ = std::move(check); }
    // One line of figures; call at the end.
    void print_summary(double wall_seconds);
    // 0, or 3 when an invariant broke (the referee's failure says which).
    int exit_code() const { return referee_.broken() ? 3 : 0; }
    const Referee& referee() const { return referee_; }

private:
    struct Figures {
        long taps = 0;
        long wrong_taps = 0;
        long gifts = 0;
        long gifts_declined = 0;
        long continues = 0;
        long continues_declined = 0;
        long retries = 0;
        long homes = 0;
        long pauses = 0;
        long backgrounds = 0;
        long switches = 0;
        long frames = 0;
        double seconds = 0;
        // Real seconds spent in the referee's checks: what the harness itself costs.
        double check_seconds = 0;
    };

    bool act();
    bool on_menu();
    bool in_game();
    void play_move();
    void wrong_tap();
    void start_game();
    void pause_now();
    void go_away();
    void tap(CellPoint cell);
    void tap_button(const char* name);
    void toggle_switch(bool in_pause_dialog);
    void apply_fault();
    void set_fault(bool on);
    void wait(double seconds) { wait_ = seconds; }
    double between(double low, double high);
    bool chance(double p);
    int pick(int n);

    AutoplayOptions options_;
    std::function<bool()> overlay_open_;
    std::ostream& out_;
    Referee referee_;
    Figures figures_;
    std::mt19937 random_;
    bool started_ = false;
    bool quitting_ = false;
    double wait_ = 0;
    double away_left_ = -1;  // in the background while >= 0
    std::size_t next_mode_ = 0;
    long game_levels_left_ = 0;  // of the current visit of a mode
    int failures_in_row_ = 0;
    long levels_seen_ = 0;
    bool leaving_ = false;  // going home at the next chance
    // This round: a pair being linked, its pace, its gift and pause plans.
    std::optional<CellPoint> second_;
    long round_seen_ = -1;
    bool slow_round_ = false;
    std::string_view last_view_;
    enum class PauseIntent { resume, retry, home, switches };
    PauseIntent pause_intent_ = PauseIntent::resume;
    bool fault_on_ = false;
    long warnings_at_fault_ = 0;
    long levels_at_fault_ = 0;
};

}  // namespace app
