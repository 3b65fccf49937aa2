/*
 * Pins down PF's text handling with inputs and their exact results. An entry is text between two
 * equal [name] tags: create_key and create_key_array write entries, key and key_format read them
 * back, and parse_matrix turns such text into rows. The remaining tests cover the string helpers,
 * number formatting, map layers and input that is binary or very long.
 */
#include "text/pf.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;
using Fields = std::vector<std::string>;

namespace {

// raw is what key must return, and formatted is the same text after key_format has cleaned it.
struct KeyCase {
    std::string text;
    std::string name;
    std::string raw;
    std::string formatted;
};

TEST(PfKey, ReadsEntriesByExactTag) {
    // With two entries of one name the first counts. A name with brackets of its own gets a second
    // pair, so [a] is tagged [[a]]. The last case needs the s suffix, as a plain literal would end
    // at its first zero byte.
    const std::vector<KeyCase> cases = {
        {"", "a", "", ""},
        {"no tags at all", "a", "", ""},
        {"[a]only once", "a", "", ""},
        {"[a]", "a", "", ""},
        {"[a][a]", "a", "", ""},
        {"[a]7[a]\r\n", "a", "7", "7"},
        {"[a]1[a][a]2[a]", "a", "1", "1"},
        {"[time_total]90[time_total][time]5[time]", "time", "5", "5"},
        {"[time]5[time][time_total]90[time_total]", "time_total", "90", "90"},
        {"[m]\r\n1,2\r\n3,4\r\n[m]\r\n", "m", "\r\n1,2\r\n3,4\r\n", "1,2\n3,4"},
        {"[m]\r\n[m]\r\n", "m", "\r\n", ""},
        {"[a] 1 \t[a]", "a", " 1 \t", "1"},
        {"[[a]]x[[a]]", "[a]", "x", "x"},
        {"\0[a]\0x\0[a]"s, "a", "\0x\0"s, "\0x\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::key(c.text, c.name), c.raw) << "text: " << c.text;
        EXPECT_EQ(PF::key_format(c.text, c.name), c.formatted) << "text: " << c.text;
    }
}

TEST(PfFormatString, NormalisesLinesAndBlanks) {
    // Blanks go even from inside a line, and empty lines vanish at both ends and in between. A
    // carriage return goes just with the line feed after it, so "\r\r\n" keeps its first one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\r\n a\t b\r\n\r\n c\n", "ab\nc"},
        {"", ""},
        {"\n", ""},
        {"\n\n\n", ""},
        {"\r", "\r"},
        {"a\rb", "a\rb"},
        {"\r\r\n", "\r"},
        {"a\n\n\n\nb", "a\nb"},
        {"\n\na\n\n", "a"},
        {" \t \t", ""},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        PF::format_string(text);
        EXPECT_EQ(text, expected) << "input: " << input;
    }
}

TEST(PfReplaceAll, OnePassNeverRescansInsertedText) {
    struct Case {
        std::string text, from, to, expected;
    };
    // In the first case two of three line feeds become one and the third stays, which leaves two;
    // scanning the result again would leave one. An empty search text changes nothing.
    const std::vector<Case> cases = {
        {"\n\n\n", "\n\n", "\n", "\n\n"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"x.ogg.ogg", ".ogg", ".mp3", "x.mp3.mp3"},
        {"abc", "", "z", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        PF::replaceall(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
    }
}

TEST(PfSpilt, KeepsEmptyFields) {
    // Fields are one more than separators: three commas give four fields. An empty separator cuts
    // between characters instead, so empty text then gives no fields.
    EXPECT_EQ(PF::spilt("a,,b,", ","), (Fields{"a", "", "b", ""}));
    EXPECT_EQ(PF::spilt("", ","), (Fields{""}));
    EXPECT_EQ(PF::spilt(",", ","), (Fields{"", ""}));
    EXPECT_EQ(PF::spilt("ab", ""), (Fields{"a", "b"}));
    EXPECT_EQ(PF::spilt("", ""), Fields{});
    EXPECT_EQ(PF::spilt("a<>b<><>", "<>"), (Fields{"a", "b", "", ""}));
    EXPECT_EQ(PF::spilt("a<b", "<>"), (Fields{"a<b"}));
}

TEST(PfParseMatrix, FillsRowsFromTheLastLine) {
    struct Case {
        std::string text;
        int32_t rows, cols;
        IntMatrix expected;
    };
    // Row 0 is the last line of the text, and surplus earlier lines are dropped: four lines into
    // two rows keep 3 and 2. Cells without a field get the fill value 9, but a field that does not
    // start with a number reads as 0, so "x7,7x" gives 0 and 7. A negative row count gives no
    // rows, a negative column count empty ones.
    const std::vector<Case> cases = {
        {"1,2\n3,4", 2, 2, {{3, 4}, {1, 2}}},
        {"1,2\r\n3,4\r\n", 2, 2, {{3, 4}, {1, 2}}},
        {"1,2\n\n\n3,4\n\n", 2, 2, {{3, 4}, {1, 2}}},
        {"1,2\n3,4", 3, 2, {{3, 4}, {1, 2}, {9, 9}}},
        {"5\n6,7", 2, 2, {{6, 7}, {5, 9}}},
        {"x7,7x", 1, 2, {{0, 7}}},
        {"1,2,3", 1, 2, {{1, 2}}},
        {"0\n1\n2\n3", 2, 1, {{3}, {2}}},
        {" 12, -3", 1, 2, {{12, -3}}},
        {",", 1, 2, {{0, 0}}},
        {"", 2, 1, {{9}, {9}}},
        {"1,2", 0, 2, {}},
        {"1,2", 2, 0, {{}, {}}},
        {"1,2", -1, 2, {}},
        {"1,2", 2, -5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::parse_matrix(c.text, ",", c.rows, c.cols, 9), c.expected)
            << c.text << " " << c.rows << "x" << c.cols;
    }
}

TEST(PfParseMatrix, RoundTripWithCreateKeyArrayReversesRows) {
    const IntMatrix written = {{1, -1, 5}, {0, 2, 59}};
    const std::string text = PF::create_key_array("m", written);
    // Rows are written first to last but read from the last line up, so one round trip turns them
    // over and a second would restore them.
    const IntMatrix read = PF::parse_matrix(PF::key_format(text, "m"), ",", 2, 3, 7);
    EXPECT_EQ(read, (IntMatrix{{0, 2, 59}, {1, -1, 5}}));
}

TEST(PfParseMatrixString, KeepsFieldText) {
    EXPECT_EQ(PF::parse_matrix_string("a,b\nc", ",", 3, 2, "-"),
              (TextMatrix{{"c", "-"}, {"a", "b"}, {"-", "-"}}));
    EXPECT_EQ(PF::parse_matrix_string("a", ",", -2, 2, "-"), TextMatrix{});
}

TEST(PfCreateMatrix, BuildsFilledRowsAndRejectsNegativeCounts) {
    EXPECT_EQ(PF::create_matrix(2, 3, -1), (IntMatrix{{-1, -1, -1}, {-1, -1, -1}}));
    EXPECT_EQ(PF::create_matrix(0, 3, 1), IntMatrix{});
    EXPECT_EQ(PF::create_matrix(2, 0, 1), (IntMatrix{{}, {}}));
    // A negative count converted to the unsigned parameter.
    EXPECT_EQ(PF::create_matrix(static_cast<uint64_t>(int64_t{-1}), 3, 1), IntMatrix{});
    // A negative column count also turns into a huge unsigned one, and the result must be an empty
    // matrix, not two empty rows.
    EXPECT_EQ(PF::create_matrix(2, static_cast<uint64_t>(int64_t{-4}), 1), IntMatrix{});
    EXPECT_EQ(PF::create_matrix(1, 2, std::string("x")), (TextMatrix{{"x", "x"}}));
    EXPECT_EQ(PF::create_matrix(static_cast<uint64_t>(int64_t{-1}), 2, std::string("x")),
              TextMatrix{});
}

TEST(PfCreateKey, WritesScalarAndMatrixEntries) {
    EXPECT_EQ(PF::create_key("game_level", 3), "[game_level]3[game_level]\r\n");
    // 12 for each tag, 1 for the digit and 2 for the line end make 27.
    EXPECT_EQ(PF::create_key("game_level", 3).size(), 27u);
    EXPECT_EQ(PF::create_key("t", -9000000000), "[t]-9000000000[t]\r\n");
    EXPECT_EQ(PF::create_key_array("m", {{1, -1}, {0, 2}}), "[m]\r\n1,-1\r\n0,2\r\n[m]\r\n");
    EXPECT_EQ(PF::create_key_array("m", {}), "[m]\r\n[m]\r\n");
    EXPECT_EQ(PF::create_key_array("m", {{}, {4}}), "[m]\r\n\r\n4\r\n[m]\r\n");
}

TEST(PfToString, MatchesDefaultStream) {
    EXPECT_EQ(PF::tostring(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(PF::tostring(int32_t{0}), "0");
    EXPECT_EQ(PF::tostring(int64_t{9223372036854775807}), "9223372036854775807");
    EXPECT_EQ(PF::tostring(37.5f), "37.5");
    EXPECT_EQ(PF::tostring(2.0f), "2");
    EXPECT_EQ(PF::tostring(-0.25f), "-0.25");
    // A default stream keeps six significant digits, so larger or finer values are rounded in the
    // text.
    for (float value : {1234567.0f, 0.0001f, 1e-7f, 3.14159265f, 1e20f, -0.0f}) {
        std::ostringstream out;
        out << value;
        EXPECT_EQ(PF::tostring(value), out.str());
    }
    EXPECT_EQ(PF::tostring(1234567.0f), "1.23457e+06");
}

TEST(PfKeyTmxMatrix, ReadsCsvDataOfTheNamedLayer) {
    const std::string map =
        "<?xml version=\"1.0\"?>\n<map>\n"
        " <layer name=\"ground\" width=\"2\"><data encoding=\"csv\">\n9,9,\n9,9\n</data></layer>\n"
        " <layer name=\"cells\" width=\"2\" height=\"2\">\n  <data encoding=\"csv\">\n"
        "1, 2,\r\n3,\t4\n</data>\n </layer>\n"
        " <layer name=\"nodata\"></layer>\n"
        "</map>\n";
    // Blanks and carriage returns are cleaned out of the data, while the comma at the end of a row
    // stays.
    EXPECT_EQ(PF::key_tmx_matrix(map, "cells"), "1,2,\n3,4");
    EXPECT_EQ(PF::key_tmx_matrix(map, "ground"), "9,9,\n9,9");
    EXPECT_EQ(PF::key_tmx_matrix(map, "nodata"), "");
    EXPECT_EQ(PF::key_tmx_matrix(map, "cell"), "");
    EXPECT_EQ(PF::key_tmx_matrix("", "cells"), "");
    EXPECT_EQ(
        PF::key_tmx_matrix("<layer name=\"cells\"><data encoding=\"base64\">x</data>", "cells"),
        "");
}

TEST(PfBadInput, BinaryAndHugeTextsAreSafe) {
    std::string binary;
    // 131 is odd, so the steps visit all 256 byte values before they repeat, and 4096 bytes hold
    // each value 16 times.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
    const std::string huge = "[k]" + std::string(1 << 20, '\n') + "[k]" + binary;
    EXPECT_EQ(PF::key_format(huge, "k"), "");
    // The asked number of rows comes back even when the text holds no usable matrix.
    EXPECT_EQ(PF::parse_matrix(huge, ",", 3, 3, 1).size(), 3u);
    EXPECT_EQ(PF::parse_matrix(binary, "", 4, 4, 1).size(), 4u);
    EXPECT_EQ(PF::key_tmx_matrix(binary, "k"), "");
    std::string text = binary;
    PF::format_string(text);
    EXPECT_EQ(text.find(' '), std::string::npos);
}

}  // namespace
