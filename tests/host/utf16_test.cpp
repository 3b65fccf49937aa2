/*
 * Runs utf8_to_utf16 over a table of byte strings and compares the exact UTF-16 units, with valid
 * text at the top and ill-formed text after it.
 */
#include "host/utf16.h"

#include <gtest/gtest.h>

namespace {

struct Utf16Case {
    const char* name;
    std::string in;
    std::u16string out;
};

TEST(Utf8ToUtf16, DecodesWellFormedTextAndReplacesEachIllFormedSequenceOnce) {
    // A cut-off but valid start is replaced as one unit: E2 82 gives a single U+FFFD. In E0 80 AF
    // the 80 may not follow E0, so no byte joins another and three U+FFFD come out. The byte that
    // ends a broken sequence is decoded afresh.
    const std::vector<Utf16Case> cases = {
        {"empty", "", u""},
        {"ascii", "gift", u"gift"},
        {"two_bytes", "\xC3\xA9", u"\u00E9"},
        {"three_bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four_bytes_to_surrogates", "\xF0\x9F\x8D\x92", u"\U0001F352"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone_continuation", "\x80x", u"\uFFFDx"},
        {"bad_lead", "\xFF\xFE", u"\uFFFD\uFFFD"},
        {"overlong_two", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong_three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated_at_end", "ok\xE2\x82", u"ok\uFFFD"},
        {"truncated_before_ascii", "\xF0\x9F\x8Dz", u"\uFFFDz"},
        {"truncated_before_lead", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
    };
    for (const Utf16Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::utf8_to_utf16(c.in), c.out);
    }
}

}  // namespace
