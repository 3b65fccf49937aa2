#include "engine/readers/plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::parse_plist;
using engine::PlistValue;

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(Plist, ReadsEveryValueKind) {
    const PlistValue root = parse_plist(wrap(R"(<dict>
        <key>name</key><string>a &amp; b</string>
        <key>count</key><integer> -42 </integer>
        <key>ratio</key><real>0.25</real>
        <key>big</key><real>1e3</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2014-03-01T10:00:00Z</date>
        <key>blob</key><data>aGVs
          bG8=</data>
        <key>list</key><array><integer>1</integer><string>two</string><array/></array>
        <key>nested</key><dict><key>deep</key><real>1.5</real></dict>
    </dict>)"),
                                        "kinds");
    ASSERT_TRUE(root.is_dict());
    EXPECT_EQ(root.size(), 10u);
    EXPECT_EQ(root.key_at(0), "name");
    EXPECT_EQ(root.get_string("name"), "a & b");
    EXPECT_EQ(root.get_int("count"), -42);
    EXPECT_DOUBLE_EQ(root.get_double("ratio"), 0.25);
    EXPECT_EQ(root.get_int("big"), 1000);
    EXPECT_DOUBLE_EQ(root.get_double("count"), -42.0);
    EXPECT_TRUE(root.get_bool("yes"));
    EXPECT_FALSE(root.get_bool("no", true));
    EXPECT_EQ(root.get("when").kind(), PlistValue::Kind::date);
    EXPECT_EQ(root.get_string("when"), "2014-03-01T10:00:00Z");
    EXPECT_EQ(root.get("blob").as_string(), "hello");
    const PlistValue& list = root.get("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).as_int(), 1);
    EXPECT_EQ(list.at(1).as_string(), "two");
    EXPECT_TRUE(list.at(2).is_array());
    EXPECT_FLOAT_EQ(root.get("nested").get_float("deep"), 1.5f);
}

TEST(Plist, MissingKeysAndWrongKindsGiveDefaults) {
    const PlistValue root = parse_plist(
        wrap("<dict><key>s</key><string>12</string><key>i</key><integer>7</integer></dict>"),
        "defaults");
    EXPECT_EQ(root.get_int("absent", 5), 5);
    EXPECT_EQ(root.get_int("s", 5), 5);  // text is not a number
    EXPECT_EQ(root.get_string("i", "x"), "x");
    EXPECT_TRUE(root.get("absent").get("deeper").at(3).empty());
    EXPECT_TRUE(root.at(99).empty());
    EXPECT_EQ(root.key_at(99), "");
    EXPECT_FALSE(root.get("i").is_dict());
    EXPECT_EQ(root.get("i").size(), 0u);
}

TEST(Plist, DuplicateKeyKeepsTheLastValue) {
    const PlistValue root = parse_plist(
        wrap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
        "dup");
    EXPECT_EQ(root.size(), 1u);
    EXPECT_EQ(root.get_int("a"), 2);
}

TEST(Plist, RootWithoutWrapperAndArrayRoot) {
    EXPECT_EQ(parse_plist("<dict><key>a</key><true/></dict>", "bare").get_bool("a"), true);
    EXPECT_EQ(parse_plist(wrap("<array><real>2</real></array>"), "arr").at(0).as_double(), 2.0);
}

TEST(Plist, HugeRealSaturatesWhenReadAsInteger) {
    const PlistValue root =
        parse_plist(wrap("<dict><key>r</key><real>1e300</real></dict>"), "huge");
    EXPECT_EQ(root.get_int("r"), INT64_MAX);
    EXPECT_EQ(root.get_float("r"), 3.40282347e38f);
}

struct DamagedCase {
    const char* label;
    std::string text;
};

TEST(Plist, DamagedDocumentsGiveTheEmptyValue) {
    std::string nested;
    for (int i = 0; i < 100; ++i) nested += "<array>";
    for (int i = 0; i < 100; ++i) nested += "</array>";
    const DamagedCase cases[] = {
        {"empty", ""},
        {"not xml", "{ \"a\": 1 }"},
        {"truncated", wrap("<dict><key>a</key><integer>1</integer>").substr(0, 150)},
        {"unclosed", "<plist><dict><key>a</key>"},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><integer>1</integer></dict>")},
        {"two keys", wrap("<dict><key>a</key><key>b</key><true/></dict>")},
        {"bad integer", wrap("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"integer overflow",
         wrap("<dict><key>a</key><integer>99999999999999999999</integer></dict>")},
        {"real nan", wrap("<dict><key>a</key><real>nan</real></dict>")},
        {"real inf", wrap("<dict><key>a</key><real>inf</real></dict>")},
        {"empty real", wrap("<dict><key>a</key><real></real></dict>")},
        {"bad base64", wrap("<dict><key>a</key><data>ab$d</data></dict>")},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
        {"empty plist", wrap("")},
        {"too deep", wrap(nested)},
    };
    for (const DamagedCase& c : cases) {
        EXPECT_TRUE(parse_plist(c.text, c.label).empty()) << c.label;
    }
}

TEST(Plist, SizeLimitRejectsLargeDocuments) {
    const std::string text =
        wrap("<dict><key>a</key><string>" + std::string(2000, 'x') + "</string></dict>");
    EXPECT_FALSE(parse_plist(text, "big").empty());
    EXPECT_TRUE(parse_plist(text, "big", {.max_bytes = 1000}).empty());
}

TEST(Plist, MissingFileGivesTheEmptyValue) {
    EXPECT_TRUE(engine::load_plist("/nonexistent/effects_none.plist").empty());
}

TEST(Plist, PointAndRectForms) {
    struct Row {
        const char* text;
        bool ok;
        float x, y;
    };
    const Row points[] = {
        {"{1,2}", true, 1, 2},    {" { -3.5 , 4e1 } ", true, -3.5f, 40},
        {"{1,2,3}", false, 0, 0}, {"{1}", false, 0, 0},
        {"1,2", false, 0, 0},     {"{a,2}", false, 0, 0},
        {"{1,2}}", false, 0, 0},  {"", false, 0, 0},
        {"{nan,1}", false, 0, 0}, {"{1e50,1}", false, 0, 0},
    };
    for (const Row& row : points) {
        const auto p = engine::parse_plist_point(row.text);
        ASSERT_EQ(p.has_value(), row.ok) << row.text;
        if (p) {
            EXPECT_FLOAT_EQ(p->x, row.x) << row.text;
            EXPECT_FLOAT_EQ(p->y, row.y) << row.text;
        }
    }
    const auto r = engine::parse_plist_rect("{{2,4},{128,64}}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 2);
    EXPECT_EQ(r->y, 4);
    EXPECT_EQ(r->width, 128);
    EXPECT_EQ(r->height, 64);
    for (const char* bad : {"{2,4,128,64}", "{{2,4},{128}}", "{{2,4}}", "{{2,4},{1,2},{3,4}}",
                            "{{2,4}{1,2}}", "{{{2,4},{1,2}}}"}) {
        EXPECT_FALSE(engine::parse_plist_rect(bad)) << bad;
    }
}

}  // namespace
