/*
 * Builds lists of cases, each pairing a PFJava call with the exact host calls it must cause. A
 * test runs the action, then compares what its host received with the expected list, in order.
 * Methods are told apart by name and JNI signature, so a right name with wrong argument types
 * counts as a mismatch. The lists are built by functions, so a test can take just the groups it
 * needs.
 */
#pragma once
// Every host call the game makes, as a PFJava call and the calls the host must receive.
// Shared by the recording-host test and the JVM test, so both hosts are held to one table.

#include <functional>
#include <string>
#include <vector>

#include "host/pf_java.h"
#include "host/recording_host.h"

namespace host_test {

// The action is stored and run later, so it must own whatever it uses. One action may cause
// several host calls, which are expected in the listed order.
struct CallCase {
    std::string name;
    std::function<void()> action;
    std::vector<host::HostCall> expected;
};

// "()V" is the JNI form for no arguments and no result, so text and numbers stay empty.
inline host::HostCall void_call(std::string method) {
    return {std::move(method), "()V", {}, {}};
}

// Same as above but "()J", a method that returns a long; this is the form of the can-play checks.
inline host::HostCall long_call(std::string method) {
    return {std::move(method), "()J", {}, {}};
}

// The text goes in the one string argument, followed by two longs that are both 1, as the ad
// wrappers report them.
inline host::HostCall use_call(std::string item) {
    return {"of_umeng_use", "(Ljava/lang/String;JJ)V", std::move(item), {1, 1}};
}

inline std::vector<CallCase> void_method_cases() {
    std::vector<CallCase> cases;
    for (const char* m : {"of_show_full_ad_0", "of_show_full_ad_1", "of_show_full_ad_0_succ",
                          "of_show_full_ad_1_succ", "of_pause_game", "of_resume_game", "of_exit",
                          "of_iconad_play", "of_oriad_hide", "of_rate", "of_mail"}) {
        // The lambda copies just the pointer, which is enough because the names are literals that
        // live as long as the program.
        cases.push_back({m, [m] { PFJava::of_static_call_pubfun_void(m); }, {void_call(m)}});
    }
    return cases;
}

// Only the names are listed, because the answers differ from host to host. The list is built on
// first use and then shared by reference.
inline const std::vector<std::string>& check_methods() {
    static const std::vector<std::string> methods = {"of_iconad_can_play", "of_oriad_can_play",
                                                     "of_oriad_can_play_with_full",
                                                     "of_gift_ad_can_play", "of_vedio_can_play"};
    return methods;
}

// The wrappers and the methods taking arguments.
inline std::vector<CallCase> wrapper_cases() {
    using host::HostCall;
    // The login flag is not passed on: it picks the method, so false gives the longer name and
    // true of_google_submit. The gift and video wrappers each make two calls, the ad first and its
    // use second. Large values such as 1LL << 40 do not fit in 32 bits and would show a number cut
    // short on the way.
    return {
        {"umeng_start",
         [] { PFJava::of_static_call_umeng_start(2007); },
         {HostCall{"of_umeng_start", "(J)V", {}, {2007}}}},
        {"umeng_fail",
         [] { PFJava::of_static_call_umeng_fail(7); },
         {HostCall{"of_umeng_fail", "(J)V", {}, {7}}}},
        {"umeng_use", [] { PFJava::of_static_call_umeng_use("gift", 1, 1); }, {use_call("gift")}},
        {"umeng_use_extremes",
         [] { PFJava::of_static_call_umeng_use("", INT64_MIN, INT64_MAX); },
         {HostCall{"of_umeng_use", "(Ljava/lang/String;JJ)V", "", {INT64_MIN, INT64_MAX}}}},
        {"submit_without_login",
         [] { PFJava::of_static_call_submit_score(0, 12345, false); },
         {HostCall{"of_google_submit_without_login", "(JJ)V", {}, {0, 12345}}}},
        {"submit_logged_in",
         [] { PFJava::of_static_call_submit_score(3, 1LL << 40, true); },
         {HostCall{"of_google_submit", "(JJ)V", {}, {3, 1LL << 40}}}},
        {"leaderboard", [] { PFJava::of_static_show_leaderboard(); }, {void_call("of_goole_show")}},
        {"gift_ad_play",
         [] { PFJava::of_gift_ad_play(); },
         {void_call("of_gift_ad_play"), use_call("gift")}},
        {"vedio_play",
         [] { PFJava::of_vedio_play(); },
         {void_call("of_vedio_play"), use_call("video")}},
        {"oriad_play",
         [] {
             // Four different values, one negative and one beyond 32 bits, reveal swapped,
             // unsigned or shortened arguments.
             PFJava::of_static_call_longs("of_oriad_play", {10, -20, 300, 1LL << 33});
         },
         {HostCall{"of_oriad_play", "(JJJJ)V", {}, {10, -20, 300, 1LL << 33}}}},
    };
}

// Texts that must reach a host string unharmed or, where ill-formed, replaced safely.
inline std::vector<CallCase> text_cases() {
    std::vector<CallCase> cases;
    // The text with the embedded zero is built with an explicit length of 3; from the bare literal
    // it would end after the first letter.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"accented", "caf\xC3\xA9"},
        {"emoji", "\xF0\x9F\x8D\x92 cherry"},
        {"embedded_nul", std::string("a\0b", 3)},
        {"invalid_bytes", "\xFF\xC0\xAF\xED\xA0\x80 x \xE2\x82"},
        {"quotes", "say \"hi\" \\ ok"},
    };
    for (const auto& entry : texts) {
        const std::string& name = entry.first;
        const std::string& text = entry.second;
        // The text is captured by copy because the action runs after this function has returned.
        // The expected call holds the same bytes that went in, even for the ill-formed text.
        cases.push_back(
            {name,
             [text] { PFJava::of_static_call_umeng_use(text, 1, 2); },
             {host::HostCall{"of_umeng_use", "(Ljava/lang/String;JJ)V", text, {1, 2}}}});
    }
    return cases;
}

}  // namespace host_test
