#include "host/desktop/desktop_host.h"

#include <algorithm>
#include <iostream>

#include "host/desktop/desktop_log.h"

namespace host {
namespace {

bool is_full_screen_ad(std::string_view method) {
    return method == "of_show_full_ad_0" || method == "of_show_full_ad_1" ||
           method == "of_show_full_ad_0_succ" || method == "of_show_full_ad_1_succ";
}

// Methods a desktop has nothing to do for; they are still known, so they are logged as such.
bool is_notice(std::string_view method) {
    return method == "of_pause_game" || method == "of_resume_game" || method == "of_iconad_play" ||
           method == "of_oriad_hide";
}

std::string join_longs(std::span<const std::int64_t> args) {
    std::string out;
    // The separator depends on out being empty, so it stands only between values: 3 and 5 give "3
    // 5", and no arguments give an empty string.
    for (std::int64_t v : args) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

}  // namespace

// Both outputs start with defaults, so calls work before the program sets anything; std::endl
// flushes each player line at once.
DesktopHost::DesktopHost()
    : debug_log_(desktop_debug_log()),
      print_([](std::string_view line) { std::cout << line << std::endl; }) {}

void DesktopHost::call_void(std::string_view method) {
    if (method == "of_exit") {
        exit_program();
    } else if (is_full_screen_ad(method)) {
        show_ad("Advertisement");
    } else if (method == "of_gift_ad_play") {
        show_ad("Gift advertisement");
    } else if (method == "of_vedio_play") {
        show_ad("Video advertisement");
    } else if (method == "of_goole_show") {
        show_leaderboard();
    } else if (method == "of_rate") {
        show({"Thank you for rating!\nThe desktop version\nhas no store page.", kRateSeconds});
    } else if (method == "of_mail") {
        print_(
            "Suggestions are welcome: the desktop version cannot send mail, "
            "please tell the developers through the project's issue tracker.");
    } else if (is_notice(method)) {
        debug(std::string(method));
    } else {
        debug("no desktop method " + std::string(method) + " ()V");
    }
}

std::optional<std::int64_t> DesktopHost::call_long(std::string_view method) {
    if (method == "of_gift_ad_can_play" || method == "of_vedio_can_play") {
        // The same switch gates show_ad: with demo ads off the game is told no, and a play request
        // does nothing either.
        return demo_ads_ ? 1 : 0;
    }
    // The icon button sits off screen and the in-layout area has no placeholder: never offered.
    if (method == "of_iconad_can_play" || method == "of_oriad_can_play" ||
        method == "of_oriad_can_play_with_full") {
        return 0;
    }
    // nullopt means there is no such method, which a caller can tell apart from an answer of 0.
    debug("no desktop method " + std::string(method) + " ()J");
    return std::nullopt;
}

void DesktopHost::call_longs(std::string_view method, std::span<const std::int64_t> args) {
    const std::string line = std::string(method) + " " + join_longs(args);
    // Name and argument count must both match. of_google_submit with one value, for example, falls
    // through to the last branch and is logged as an unknown method.
    if ((method == "of_umeng_start" || method == "of_umeng_fail") && args.size() == 1) {
        debug("analytics: " + line);
    } else if ((method == "of_google_submit" || method == "of_google_submit_without_login") &&
               args.size() == 2) {
        submit_score(method, args[0], args[1]);
    } else if (method == "of_oriad_play" && args.size() == 4) {
        debug(line);
    } else {
        debug("no desktop method " + std::string(method) + " " + longs_signature(args.size()));
    }
}

void DesktopHost::call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                                  std::int64_t b) {
    if (method != "of_umeng_use") {
        debug("no desktop method " + std::string(method) + " " + std::string(kTextLongsSignature));
        return;
    }
    debug("analytics: of_umeng_use " + std::string(text) + " " + std::to_string(a) + " " +
          std::to_string(b));
}

void DesktopHost::exit_program() {
    // Without a handler the request is only logged and the program keeps running.
    if (!exit_handler_) {
        debug("of_exit: no exit handler installed");
        return;
    }
    exit_handler_();
}

void DesktopHost::show_ad(std::string_view kind) {
    // With demo ads off this returns without a log line; with them on, the line is written even if
    // show then drops the overlay.
    if (!demo_ads_) return;
    debug("demo " + std::string(kind));
    show({std::string(kind) + "\n(demo)", kAdSeconds});
}

void DesktopHost::show_leaderboard() {
    // The text is built at the time of the request, so scores that change while the overlay is
    // open do not appear in it.
    show({leaderboard_text(), kLeaderboardSeconds});
}

// One overlay at a time, as an ad network would: a request while one shows is dropped.
void DesktopHost::show(Overlay overlay) {
    // The flag falls only in the closed callback below, so a presenter has to run that callback
    // before another overlay can open.
    if (!presenter_ || *overlay_open_) return;
    *overlay_open_ = true;
    // The callback holds a weak pointer: once the host is gone, lock fails and nothing is written.
    // The flag is raised before presenter_->show, so a presenter that closes at once still leaves
    // it false.
    std::weak_ptr<bool> open = overlay_open_;
    presenter_->show(overlay, [open] {
        if (auto flag = open.lock()) *flag = false;
    });
}

void DesktopHost::submit_score(std::string_view method, std::int64_t board, std::int64_t score) {
    debug(std::string(method) + " " + std::to_string(board) + " " + std::to_string(score));
    // The first score is compared with itself, so even a negative one is kept: -5, then 20, then
    // 10 leave 20. Scores of different boards share this one value.
    best_submitted_ = std::max(best_submitted_.value_or(score), score);
}

std::string DesktopHost::leaderboard_text() const {
    std::string text = "Best scores";
    // An installed source wins even when it returns an empty list, which leaves the heading alone;
    // the submitted score is used only when there is no source.
    if (best_scores_) {
        for (const BestScore& b : best_scores_()) {
            text += "\n" + b.mode + ": " + std::to_string(b.score);
        }
    } else if (best_submitted_) {
        text += "\n" + std::to_string(*best_submitted_);
    } else {
        text += "\nnone yet";
    }
    return text;
}

void DesktopHost::debug(std::string_view line) const {
    // An empty function is allowed and turns debug lines off.
    if (debug_log_) debug_log_(line);
}

}  // namespace host
