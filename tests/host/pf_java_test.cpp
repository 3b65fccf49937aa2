/*
 * Checks the PFJava calls without a JVM, by installing a RecordingHost and comparing the method,
 * signature and arguments it receives with the shared call table. Answers and missing methods are
 * set on that host before a call, and the result is read back through PFJava. The later tests
 * cover the state with no host installed, the nesting of ScopedInstall and the text form of a
 * call. The installed host is global state, so each test has to leave it null.
 */
#include "host/pf_java.h"

#include <gtest/gtest.h>

#include "host/recording_host.h"
#include "host_call_table.h"

namespace {

using host::HostCall;
using host::RecordingHost;
using host_test::CallCase;

class PFJavaTest : public ::testing::Test {
protected:
    // The order of these two members matters: rec is built before it is installed and destroyed
    // after it is uninstalled.
    RecordingHost rec;
    host::ScopedInstall installed{rec};
};

void expect_cases_reach_host(RecordingHost& rec, const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls pile up in the recorder, so without this each case would also see those of the
        // cases before it.
        rec.clear();
        c.action();
        EXPECT_EQ(rec.calls(), c.expected);
    }
}

TEST_F(PFJavaTest, EveryWrapperAndMethodReachesTheHostWithItsSignatureAndArguments) {
    expect_cases_reach_host(rec, host_test::void_method_cases());
    expect_cases_reach_host(rec, host_test::wrapper_cases());
    expect_cases_reach_host(rec, host_test::text_cases());
}

TEST_F(PFJavaTest, ChecksAreYesOnlyForExactlyOne) {
    // Only the full 64-bit value 1 counts as yes; 2^32 + 1 would pass if the answer were cut to 32
    // bits.
    const std::vector<std::pair<std::int64_t, bool>> answers = {
        {1, true},         {0, false}, {2, false}, {-1, false}, {(1LL << 32) + 1, false},
        {INT64_MIN, false}};
    for (const std::string& method : host_test::check_methods()) {
        for (auto [value, yes] : answers) {
            SCOPED_TRACE(method + " answers " + std::to_string(value));
            rec.clear();
            rec.set_answer(method, value);
            EXPECT_EQ(PFJava::of_static_call_check(method), yes);
            EXPECT_EQ(PFJava::of_static_call_long(method), value);
            EXPECT_EQ(rec.calls(), (std::vector<HostCall>(2, host_test::long_call(method))));
        }
    }
}

TEST_F(PFJavaTest, MissingMethodsDoNothingAndChecksAnswerNo) {
    for (const char* m : {"of_vedio_can_play", "of_vedio_play", "of_umeng_use", "of_oriad_play",
                          "of_google_submit_without_login"}) {
        rec.set_missing(m);
    }
    // An answer of 1 is stored first and the method marked missing after it, so the no below shows
    // that missing outranks a stored answer.
    rec.set_answer("of_vedio_can_play", 1);
    rec.set_missing("of_vedio_can_play");

    EXPECT_FALSE(PFJava::of_static_call_check("of_vedio_can_play"));
    EXPECT_EQ(PFJava::of_static_call_long("of_vedio_can_play"), 0);
    PFJava::of_vedio_play();
    PFJava::of_static_call_longs("of_oriad_play", {1, 2, 3, 4});
    PFJava::of_static_call_submit_score(0, 10, false);
    // Calls to missing methods are not recorded at all, not even as failed ones.
    EXPECT_TRUE(rec.calls().empty());

    // The rest of the host still works.
    PFJava::of_gift_ad_play();
    EXPECT_EQ(rec.methods(), (std::vector<std::string>{"of_gift_ad_play"}));
}

TEST(PFJavaNoHost, EveryCallIsHarmlessAndChecksAnswerNo) {
    // Fatal on purpose: with a host left installed, the calls below would not test the empty
    // state.
    ASSERT_EQ(host::installed(), nullptr);
    for (const auto& cases : {host_test::void_method_cases(), host_test::wrapper_cases()}) {
        for (const CallCase& c : cases) c.action();
    }
    for (const std::string& m : host_test::check_methods()) {
        EXPECT_FALSE(PFJava::of_static_call_check(m));
        EXPECT_EQ(PFJava::of_static_call_long(m), 0);
    }
}

// Each scope puts back what it found, so leaving them in reverse order goes from inner to outer to
// null.
TEST(HostInstall, ScopedInstallRestoresThePreviousHost) {
    RecordingHost outer, inner;
    {
        host::ScopedInstall a(outer);
        {
            host::ScopedInstall b(inner);
            EXPECT_EQ(host::installed(), &inner);
        }
        EXPECT_EQ(host::installed(), &outer);
    }
    EXPECT_EQ(host::installed(), nullptr);
}

TEST(HostCallDescribe, MatchesTheBridgeRecordFormat) {
    EXPECT_EQ(host::describe({"of_oriad_play", "(JJJJ)V", {}, {1, -2, 3, 4}}),
              "of_oriad_play (JJJJ)V 1 -2 3 4");
    EXPECT_EQ(
        host::describe(
            {"of_umeng_use", "(Ljava/lang/String;JJ)V", std::string("\"\xC3\xA9\\\n", 5), {1, 1}}),
        "of_umeng_use (Ljava/lang/String;JJ)V \"\\\"\\u00E9\\\\\\u000A\" 1 1");
}

}  // namespace
