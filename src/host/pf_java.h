#pragma once
// PFJava: the game's calls to its host application's bridge class. Each operation forwards to
// the installed host::Host; without one, or when the host lacks the method, nothing happens.

#include <cstdint>
#include <initializer_list>
#include <string_view>

class PFJava {
public:
    PFJava() = delete;

    // Any "()V" method by name ("of_show_full_ad_0", "of_pause_game", "of_exit", ...).
    static void of_static_call_pubfun_void(std::string_view name);
    // "of_umeng_start" (J)V with the level code.
    static void of_static_call_umeng_start(std::int64_t level_code);
    // "of_umeng_fail" (J)V with the level.
    static void of_static_call_umeng_fail(std::int64_t level);
    // "of_umeng_use" (Ljava/lang/String;JJ)V; the item text goes over as a host string.
    static void of_static_call_umeng_use(std::string_view item, std::int64_t a, std::int64_t b);
    // "of_google_submit" when logged_in, else "of_google_submit_without_login"; both (JJ)V.
    static void of_static_call_submit_score(std::int64_t board, std::int64_t score, bool logged_in);
    // "of_goole_show".
    static void of_static_show_leaderboard();
    // "of_gift_ad_play", then "of_umeng_use" with "gift", 1, 1.
    static void of_gift_ad_play();
    // "of_vedio_play", then "of_umeng_use" with "video", 1, 1.
    static void of_vedio_play();

    // For the methods other code calls directly:
    // a "()J" method's value; 0 when it is missing.
    static std::int64_t of_static_call_long(std::string_view name);
    // A "()J" availability check: yes only when the method exists and answers exactly 1.
    static bool of_static_call_check(std::string_view name);
    // A method taking longs only, such as "of_oriad_play" (left, bottom, width, height).
    static void of_static_call_longs(std::string_view name,
                                     std::initializer_list<std::int64_t> args);
};
