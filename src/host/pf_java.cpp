/*
 * Turns the game's named operations into calls on the installed host. Each one ends in one of the
 * four Host call shapes, and the installed pointer is fetched anew for each forwarded call, so a
 * replaced host takes effect at the next one.
 */
#include "host/pf_java.h"

#include <array>
#include <span>

#include "host/host.h"

void PFJava::of_static_call_pubfun_void(std::string_view name) {
    if (host::Host* h = host::installed()) h->call_void(name);
}

void PFJava::of_static_call_umeng_start(std::int64_t level_code) {
    of_static_call_longs("of_umeng_start", {level_code});
}

void PFJava::of_static_call_umeng_fail(std::int64_t level) {
    of_static_call_longs("of_umeng_fail", {level});
}

void PFJava::of_static_call_umeng_use(std::string_view item, std::int64_t a, std::int64_t b) {
    if (host::Host* h = host::installed()) h->call_text_longs("of_umeng_use", item, a, b);
}

void PFJava::of_static_call_submit_score(std::int64_t board, std::int64_t score, bool logged_in) {
    of_static_call_longs(logged_in ? "of_google_submit" : "of_google_submit_without_login",
                         {board, score});
}

void PFJava::of_static_show_leaderboard() {
    of_static_call_pubfun_void("of_goole_show");
}

void PFJava::of_gift_ad_play() {
    of_static_call_pubfun_void("of_gift_ad_play");
    of_static_call_umeng_use("gift", 1, 1);
}

void PFJava::of_vedio_play() {
    of_static_call_pubfun_void("of_vedio_play");
    of_static_call_umeng_use("video", 1, 1);
}

// A real answer of 0 and a missing method look the same here.
std::int64_t PFJava::of_static_call_long(std::string_view name) {
    host::Host* h = host::installed();
    if (!h) return 0;
    return h->call_long(name).value_or(0);
}

bool PFJava::of_static_call_check(std::string_view name) {
    host::Host* h = host::installed();
    // An empty optional never equals 1, so a missing method, 0 and 2 all give false.
    return h && h->call_long(name) == std::int64_t{1};
}

void PFJava::of_static_call_longs(std::string_view name, std::initializer_list<std::int64_t> args) {
    if (host::Host* h = host::installed()) {
        // The span views the caller's braced list, which lives only until the call returns; a host
        // that keeps the values must copy them.
        h->call_longs(name, std::span<const std::int64_t>(args.begin(), args.size()));
    }
}
