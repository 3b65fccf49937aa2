#pragma once
// The host of the desktop program: each bridge method is a small native function. Exit goes to
// the program's handler; advertisements exist only as demo placeholders when asked for; the
// leaderboard is an overlay of the best scores; analytics go to the log at debug level.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/overlay_presenter.h"
#include "host/host.h"

namespace host {

struct BestScore {
    std::string mode;  // as the player knows it, e.g. "6 columns"
    std::int64_t score = 0;
};

class DesktopHost : public Host {
public:
    using Line = std::function<void(std::string_view)>;

    DesktopHost();

    // Demo advertisements (the program's option): gift and video checks answer 1, and
    // full-screen, gift and video advertisements show a short placeholder.
    void set_demo_ads(bool on) { demo_ads_ = on; }
    bool demo_ads() const { return demo_ads_; }
    // Not owned; null shows nothing.
    void set_presenter(OverlayPresenter* presenter) { presenter_ = presenter; }
    // Called for "of_exit" from inside a frame: it should save and ask the main loop to end.
    void set_exit_handler(std::function<void()> handler) { exit_handler_ = std::move(handler); }
    // What the leaderboard shows; without it, the best score submitted in this run.
    void set_best_scores(std::function<std::vector<BestScore>()> source) {
        best_scores_ = std::move(source);
    }
    // Debug-level log lines (analytics, notices). Default: the platform log when built with
    // the engine, else nothing.
    void set_debug_log(Line log) { debug_log_ = std::move(log); }
    // Lines for the player (mail). Default: standard output.
    void set_print(Line print) { print_ = std::move(print); }

    bool overlay_open() const { return *overlay_open_; }

    void call_void(std::string_view method) override;
    std::optional<std::int64_t> call_long(std::string_view method) override;
    void call_longs(std::string_view method, std::span<const std::int64_t> args) override;
    void call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                         std::int64_t b) override;

    static constexpr double kAdSeconds = 2.0;
    static constexpr double kRateSeconds = 2.5;
    // The best scores are read at the player's pace: they stay until dismissed.
    static constexpr double kLeaderboardSeconds = 0;

private:
    void exit_program();
    void show_ad(std::string_view kind);
    void show_leaderboard();
    void show(Overlay overlay);
    void submit_score(std::string_view method, std::int64_t board, std::int64_t score);
    std::string leaderboard_text() const;
    void debug(std::string_view line) const;

    bool demo_ads_ = false;
    // Shared with the presenter's closed callback, which may outlive this host.
    std::shared_ptr<bool> overlay_open_ = std::make_shared<bool>(false);
    OverlayPresenter* presenter_ = nullptr;
    std::function<void()> exit_handler_;
    std::function<std::vector<BestScore>()> best_scores_;
    std::optional<std::int64_t> best_submitted_;
    Line debug_log_;
    Line print_;
};

}  // namespace host
