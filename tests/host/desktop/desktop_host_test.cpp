#include "host/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "fake_presenter.h"
#include "host/pf_java.h"

namespace {

using host::DesktopHost;
using host_test::FakePresenter;

// The constructor body connects the host to the recorders. All members exist by then, so the
// lambdas may hold on to this object.
class DesktopHostTest : public ::testing::Test {
protected:
    DesktopHostTest() {
        desktop.set_presenter(&presenter);
        // The lines arrive as views, so they are copied into strings that outlive the call.
        desktop.set_debug_log([this](std::string_view l) { debug.emplace_back(l); });
        desktop.set_print([this](std::string_view l) { printed.emplace_back(l); });
    }

    DesktopHost desktop;
    // While this lives, the static PFJava calls end up at desktop. It is declared after desktop
    // and so is destroyed before it.
    host::ScopedInstall installed{desktop};
    FakePresenter presenter;
    std::vector<std::string> debug;
    std::vector<std::string> printed;
};

// The requests that put up a placeholder when demo ads are on. The tests run through the same list
// with the setting off and on.
const char* const kAdRequests[] = {"of_show_full_ad_0",      "of_show_full_ad_1",
                                   "of_show_full_ad_0_succ", "of_show_full_ad_1_succ",
                                   "of_gift_ad_play",        "of_vedio_play"};

TEST_F(DesktopHostTest, ChecksAnswerYesOnlyForGiftAndVideoWithDemoAds) {
    struct Row {
        const char* method;
        std::int64_t plain, demo;
    };
    // The last two columns are the answers without and with demo ads. Only gift and video change
    // from 0 to 1; the icon and oriad checks stay 0 either way.
    const Row rows[] = {{"of_gift_ad_can_play", 0, 1},
                        {"of_vedio_can_play", 0, 1},
                        {"of_iconad_can_play", 0, 0},
                        {"of_oriad_can_play", 0, 0},
                        {"of_oriad_can_play_with_full", 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        // The setting is changed on the same host between calls, so it has to take effect at once.
        desktop.set_demo_ads(false);
        EXPECT_EQ(desktop.call_long(r.method), r.plain);
        desktop.set_demo_ads(true);
        EXPECT_EQ(desktop.call_long(r.method), r.demo);
        // The game sees a bool, so the wrapper must turn 1 into true and 0 into false.
        EXPECT_EQ(PFJava::of_static_call_check(r.method), r.demo == 1);
    }
}

TEST_F(DesktopHostTest, AdvertisementsShowNothingWithoutDemoAds) {
    // Asks by method name first and then through the two wrappers, since the game can take either
    // way.
    for (const char* m : kAdRequests) PFJava::of_static_call_pubfun_void(m);
    PFJava::of_gift_ad_play();
    PFJava::of_vedio_play();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(printed.empty());
}

TEST_F(DesktopHostTest, DemoAdsShowOnePlaceholderAtATime) {
    desktop.set_demo_ads(true);
    for (const char* m : kAdRequests) {
        SCOPED_TRACE(m);
        presenter.shown.clear();
        PFJava::of_static_call_pubfun_void(m);
        // Stops here if nothing was shown, because the next lines read the first entry.
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_NE(presenter.shown[0].text.find("(demo)"), std::string::npos);
        EXPECT_EQ(presenter.shown[0].seconds, DesktopHost::kAdSeconds);
        EXPECT_TRUE(desktop.overlay_open());

        PFJava::of_static_call_pubfun_void("of_show_full_ad_1");  // dropped while one shows
        EXPECT_EQ(presenter.shown.size(), 1u);
        // Runs the stored callback, which frees the host for the next request; without it the next
        // round of the loop would show nothing.
        presenter.close_all();
        EXPECT_FALSE(desktop.overlay_open());
    }
}

TEST_F(DesktopHostTest, GiftAndVideoPlaysReportTheirUseToAnalytics) {
    desktop.set_demo_ads(true);
    PFJava::of_gift_ad_play();
    // The gift overlay has to close first, or the video request would be dropped and the count
    // below would be 1.
    presenter.close_all();
    PFJava::of_vedio_play();
    EXPECT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0].text, "Gift advertisement\n(demo)");
    EXPECT_EQ(presenter.shown[1].text, "Video advertisement\n(demo)");
    // Searches the log instead of comparing all of it, since other debug lines may stand around
    // this one.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "analytics: of_umeng_use gift 1 1"),
              debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), "analytics: of_umeng_use video 1 1"),
              debug.end());
}

TEST_F(DesktopHostTest, ExitGoesToTheProgramsHandler) {
    PFJava::of_static_call_pubfun_void("of_exit");  // no handler yet: harmless
    int exits = 0;
    desktop.set_exit_handler([&] { ++exits; });
    PFJava::of_static_call_pubfun_void("of_exit");
    EXPECT_EQ(exits, 1);
}

TEST_F(DesktopHostTest, LeaderboardShowsEachModesBestScore) {
    // The source is a function that the host asks when the board is shown. The mode with score 0
    // is still listed, and the order is kept.
    desktop.set_best_scores([] {
        return std::vector<host::BestScore>{
            {"6 columns", 1200}, {"8 columns", 0}, {"10 columns", 35}};
    });
    PFJava::of_static_show_leaderboard();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text,
              "Best scores\n6 columns: 1200\n8 columns: 0\n10 columns: 35");
    EXPECT_EQ(presenter.shown[0].seconds, DesktopHost::kLeaderboardSeconds);
}

TEST_F(DesktopHostTest, LeaderboardWithoutSourceShowsTheBestSubmittedScore) {
    PFJava::of_static_show_leaderboard();
    presenter.close_all();
    // The highest score comes in the middle, so the expected 300 tells the best apart from both
    // the first and the last.
    for (std::int64_t s : {100, 300, 200}) PFJava::of_static_call_submit_score(0, s, false);
    PFJava::of_static_show_leaderboard();
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0].text, "Best scores\nnone yet");
    EXPECT_EQ(presenter.shown[1].text, "Best scores\n300");
}

TEST_F(DesktopHostTest, RateShowsAShortOverlayMailPrintsALineAnalyticsGoToTheDebugLog) {
    PFJava::of_static_call_pubfun_void("of_rate");
    PFJava::of_static_call_pubfun_void("of_mail");
    EXPECT_EQ(printed.size(), 1u);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text.rfind("Thank you", 0), 0u) << presenter.shown[0].text;
    EXPECT_GT(presenter.shown[0].seconds, 0);

    debug.clear();
    PFJava::of_static_call_umeng_start(2007);
    PFJava::of_static_call_umeng_fail(7);
    PFJava::of_static_call_umeng_use("gift", 1, 1);
    EXPECT_EQ(debug, (std::vector<std::string>{"analytics: of_umeng_start 2007",
                                               "analytics: of_umeng_fail 7",
                                               "analytics: of_umeng_use gift 1 1"}));
    EXPECT_EQ(printed.size(), 1u);
}

// A method counts only together with its signature. of_exit is known without arguments and result,
// so asking it for a number gives no value, and calling it with longs or text must not end the
// program.
TEST_F(DesktopHostTest, UnknownMethodsAndSignaturesAreHarmless) {
    desktop.set_demo_ads(true);
    int exits = 0;
    desktop.set_exit_handler([&] { ++exits; });
    EXPECT_EQ(desktop.call_long("of_exit"), std::nullopt);
    EXPECT_EQ(desktop.call_long("of_no_such_check"), std::nullopt);
    desktop.call_void("of_no_such_method");
    // Three numbers go to a method that the game calls with one.
    const std::int64_t three[] = {1, 2, 3};
    desktop.call_longs("of_umeng_start", three);
    desktop.call_longs("of_exit", {});
    desktop.call_text_longs("of_exit", "x", 1, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(printed.empty());
}

// The presenter outlives the host and still holds its closing callback. Running that callback must
// not touch the destroyed host.
TEST(DesktopHostLifetime, AnOverlayMayCloseAfterTheHostIsGone) {
    FakePresenter presenter;
    {
        auto desktop = std::make_unique<DesktopHost>();
        desktop->set_presenter(&presenter);
        desktop->set_demo_ads(true);
        desktop->call_void("of_show_full_ad_0");
    }
    presenter.close_all();
    EXPECT_EQ(presenter.shown.size(), 1u);
}

}  // namespace
