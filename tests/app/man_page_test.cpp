// The manual page is made from --help: every option there is an entry of the page, and the
// text survives roff (hyphens, backslashes, a leading dot).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "man_page.h"
#include "options.h"

namespace {

std::set<std::string> options_of_help(const std::string& help) {
    std::set<std::string> out;
    const std::regex option("^  (--[a-z-]+)", std::regex::multiline);
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        out.insert((*it)[1]);
    }
    return out;
}

std::set<std::string> options_of_page(const std::string& page) {
    std::set<std::string> out;
    const std::regex entry("^\\.TP\n\\.B ((?:\\\\-)+[a-z\\\\-]+)", std::regex::multiline);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), entry);
         it != std::sregex_iterator(); ++it) {
        out.insert(std::regex_replace((*it)[1].str(), std::regex("\\\\-"), "-"));
    }
    return out;
}

TEST(ManPage, ListsTheOptionsOfHelp) {
    const std::string page = app::man_page(app::help_text(), "9.9");
    const std::set<std::string> help = options_of_help(app::help_text());
    EXPECT_GT(help.size(), 15u);
    EXPECT_EQ(options_of_page(page), help);
    EXPECT_EQ(page.rfind(".TH MORVEK 6 ", 0), 0u) << page.substr(0, 80);
    EXPECT_NE(page.find("Morvek 9.9"), std::string::npos);
    // Argument names are set in italics after the option.
    EXPECT_NE(page.find(".B \\-\\-size \\fIWxH\\fR\n"), std::string::npos) << page;
}

TEST(ManPage, ContinuedLinesJoinTheirEntryAndRoffSignsAreEscaped) {
    const std::string help =
        "usage: morvek [options]\n\nRuns it.\n\n"
        "  --alpha N           first line\n"
        "                      second line with a \\ and a - sign\n"
        "  --beta              flag\n"
        "\n"
        ".dots open this note\n";
    const std::string page = app::man_page(help, "1");
    EXPECT_NE(page.find(".B \\-\\-alpha \\fIN\\fR\nfirst line second line with a \\e and a \\- sign\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(".B \\-\\-beta\nflag\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".PP\nRuns it.\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n\\&.dots open this note\n"), std::string::npos) << page;
}

}  // namespace
