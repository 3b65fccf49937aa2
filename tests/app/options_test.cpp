// Numbers on the command line and in --play: each duration and count has a bound, so that a
// huge value is refused at start instead of stepping a headless game for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"
#include "play_script.h"

namespace {

std::string parse_error(std::vector<std::string> args) {
    return app::parse_options(args).error;
}

// The attack: values no run can reach (1e308 seconds spun at full CPU for ever).
TEST(CommandLineBounds, HugeDurationsAndCountsAreRefusedNamingTheBound) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--after", "1e308"}, "--after wants seconds from 0 to 3600, got '1e308'"},
        {{"--after", "3600.5"}, "--after wants seconds from 0 to 3600"},
        {{"--after", "inf"}, "--after wants seconds"},
        {{"--frames", "9223372036854775807"}, "--frames wants a count from 1 to 216000"},
        {{"--frames", "216001"}, "--frames wants a count from 1 to 216000"},
        {{"--autoplay", "--levels", "4294967295"}, "--levels wants a number from 1 to 100000"},
        {{"--autoplay", "--fault", "read-only:1-9999999999"}, "FIRST-LAST (from 1 to 100000)"},
        {{"--play", "wait 1e308"}, "step 1: 'wait' wants seconds from 0 to 3600, got '1e308'"},
        {{"--play", "wait 1, away 1e10"}, "step 2: 'away' wants seconds from 0 to 3600"},
        {{"--play", "link 9223372036854775807"}, "'link' wants a count from 0 to 100000"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(parse_error(c.args).find(c.says), std::string::npos)
            << c.args.back() << ": " << parse_error(c.args);
    }
}

TEST(CommandLineBounds, TheBoundsThemselvesAreAccepted) {
    const app::ParseResult r = app::parse_options(
        {"--after", "3600", "--frames", "216000", "--play", "wait 3600, away 3600, link 100000"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.after, 3600);
    EXPECT_EQ(r.options.frames, 216000);
    EXPECT_EQ(parse_error({"--autoplay", "--levels", "100000", "--fault", "read-only:1-100000"}),
              "");
}

// The text between one option's name and the next's.
std::string help_of(const std::string& help, const std::string& option, const std::string& next) {
    const auto from = help.find("  " + option);
    const auto to = help.find("  " + next, from);
    return from == std::string::npos ? "" : help.substr(from, to - from);
}

TEST(CommandLineBounds, HelpStatesEachBound) {
    const std::string help = app::help_text();
    const struct {
        const char* option;
        const char* next;
        const char* bound;
    } cases[] = {
        {"--after", "--frames", "3600"},       {"--frames", "--software", "216000"},
        {"--play", "--autoplay", "S up to 3600"}, {"--play", "--autoplay", "link N (up to 100000)"},
        {"--levels", "--seed", "100000"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(help_of(help, c.option, c.next).find(c.bound), std::string::npos)
            << c.option << " does not say " << c.bound << "\n" << help;
    }
}

}  // namespace
