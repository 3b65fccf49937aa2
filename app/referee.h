#pragma once
// Referee: watches the game the autoplay plays, from outside, after every frame. It prints a
// line when a level begins and when it ends, and checks the game's invariants: both saved
// games hold the level's start, best scores never fall, the board and its sprites agree with
// the model, the open-dialog count is true (0 on the menu), a round is decided once, the
// score never falls within a level and resident memory stays flat. The first broken
// invariant is kept; the autoplay then ends the run.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "model/cell_point.h"
#include "model/level_state.h"
#include "text/pf.h"

class LayerGame;

namespace app {

struct RefereeFigures {
    long rounds = 0;  // levels begun
    long levels = 0;  // level ends: won, lost or left
    long won = 0;
    long time_up = 0;
    long no_move = 0;
    long left = 0;  // left from the pause dialog
    long continue_offers = 0;
    int64_t best_level = 0;
    long rss_first_kb = 0;  // at the first level end
    long rss_last_kb = 0;
    long rss_peak_kb = 0;
};

// What one walk of the running scene found, for the checks of that frame.
struct SceneCensus {
    int dialogs = 0;
    int fail_dialogs = 0;
    bool fail_dialog_in_game = false;  // under the game layer
    bool offer_in_game = false;        // the continue offer, under the game layer
};

class Referee {
public:
    // Resident memory may grow this much over its figure after the warm-up levels.
    static constexpr long kMemorySlackKb = 32 * 1024;
    static constexpr long kWarmUpLevels = 10;

    explicit Referee(std::ostream& out) : out_(out) {}

    void after_frame();
    // The player is about to end the round by a dialog's button ("retry" or "home"), on the
    // failure or the pause dialog. Told before the tap, so that the line is out before the
    // game saves what follows.
    // False when no round was open to end.
    bool round_left(const std::string& then);
    // The hint the player follows: a pair that links, or none only when no pair links.
    void check_hint(const std::vector<CellPoint>& hint);
    // A switch about to change ("music" or "sound"): its line goes out before the save.
    void switch_changing(const std::string& which, bool on);
    // Saves fail from now on (a fault stretch of the autoplay's own) or work again.
    void set_fault(bool on);
    // The storage warnings the log has carried so far. Called before each frame's checks: a
    // warning outside the autoplay's own stretches is a real fault (a full disk, a read-only
    // directory, a slot that cannot be replaced), and the game is then held to the fault
    // rule, with one warning for the whole stretch.
    void storage_warnings(long total);
    void fail(const std::string& what);

    bool broken() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const RefereeFigures& figures() const { return figures_; }
    bool in_round() const { return round_.open; }
    // Levels begun while saves failed whose start the saved games lack: saves that failed.
    long failed_saves() const { return failed_saves_; }

private:
    struct Round {
        bool open = false;
        bool ended = false;  // its line is out
        std::string mode;
        LevelState start;
        int64_t score_floor = 0;
        int continue_offers = 0;
        bool offer_shown = false;
        bool fail_dialog_shown = false;
    };

    void check_menu();
    void begin_round(LayerGame& game);
    void watch_round(LayerGame& game);
    void end_round(const std::string& outcome, const std::string& then);
    void check_saved_start();
    void check_fault_rule(const std::optional<LevelState>& cont,
                          const std::optional<LevelState>& begin);
    // A level start of round_.mode whose saves failed, or were seen to work.
    void note_real_fault(bool saved);
    void check_best(const std::string& when);
    void check_board(const LayerGame& game);
    void check_dialogs();
    void sample_memory();
    std::string where() const;

    std::ostream& out_;
    Round round_;
    SceneCensus census_;
    engine::WeakNode round_layer_;
    RefereeFigures figures_;
    std::string failure_;
    bool fault_ = false;
    // Per mode: the last start both slots were seen to hold, whether a save may have failed
    // since, the stored best score last read, and whether both slots were seen in step.
    std::map<std::string, LevelState> last_good_;
    std::map<std::string, bool> faulted_since_good_;
    std::map<std::string, int64_t> stored_best_;
    std::map<std::string, bool> in_step_;
    long memory_baseline_kb_ = 0;
    long failed_saves_ = 0;
    // A stretch of failing saves that the game announced by itself: open from its warning
    // until a mode whose saves were seen failing in it (any mode, when none was) is seen with
    // both slots holding its level's start again.
    long warnings_seen_ = 0;
    bool real_fault_ = false;
    long real_fault_warnings_ = 0;
    std::set<std::string> real_fault_modes_;
};

}  // namespace app
