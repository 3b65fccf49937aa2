#include "engine/readers/bmfont.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Two glyphs of a 64x32 page, with a kerning pair and a quoted page name holding a space.
constexpr const char* kFont =
    "info face=\"Test Sans\" size=16 bold=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"digits page.png\"\n"
    "chars count=2\n"
    "char id=49 x=0 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=50 x=10 y=0 width=9 height=14 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-2\r\n";

TEST(BMFont, ReadsMetricsPagesGlyphsAndKernings) {
    const BMFont font = parse_bmfont(kFont, "test.fnt");
    ASSERT_FALSE(font.empty());
    EXPECT_EQ(font.line_height, 20);
    EXPECT_EQ(font.base, 16);
    ASSERT_EQ(font.pages.size(), 1u);
    EXPECT_EQ(font.pages[0], "digits page.png");
    ASSERT_NE(font.glyph(U'2'), nullptr);
    EXPECT_EQ(font.glyph(U'2')->x, 10);
    EXPECT_EQ(font.glyph(U'2')->height, 14);
    EXPECT_EQ(font.kerning(U'1', U'2'), -2);
    EXPECT_EQ(font.kerning(U'2', U'1'), 0);
    EXPECT_EQ(font.glyph(U'3'), nullptr);
}

TEST(BMFont, LaysGlyphsOutWithOffsetsKerningAndLines) {
    const BMFont font = parse_bmfont(kFont, "test.fnt");
    const TextLayout one_line = layout_bmfont_text(font, "12x1");  // 'x' is not in the font
    ASSERT_EQ(one_line.glyphs.size(), 3u);
    // '1': pen 0 + xoffset 1; top 20 - yoffset 4 - height 12 = 4.
    EXPECT_FLOAT_EQ(one_line.glyphs[0].x, 1);
    EXPECT_FLOAT_EQ(one_line.glyphs[0].y, 4);
    // '2': pen 10 - kerning 2; y = 20 - 2 - 14.
    EXPECT_FLOAT_EQ(one_line.glyphs[1].x, 8);
    EXPECT_FLOAT_EQ(one_line.glyphs[1].y, 4);
    // '1' after '2': pen 8 + 11, no kerning for that pair, + xoffset 1.
    EXPECT_FLOAT_EQ(one_line.glyphs[2].x, 20);
    EXPECT_FLOAT_EQ(one_line.width, 29);
    EXPECT_FLOAT_EQ(one_line.height, 20);

    const TextLayout two_lines = layout_bmfont_text(font, "1\n2");
    ASSERT_EQ(two_lines.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(two_lines.height, 40);
    EXPECT_FLOAT_EQ(two_lines.glyphs[0].y, 24);  // first line sits on top
    EXPECT_FLOAT_EQ(two_lines.glyphs[1].x, 0);   // second line starts again at 0
    EXPECT_FLOAT_EQ(two_lines.glyphs[1].y, 4);
}

TEST(BMFont, RejectsDamagedFontsWithOneLine) {
    const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"a.png\"\n";
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"empty", "", "no common line"},
        {"no common", page + "char id=49 x=0 y=0 width=1 height=1\n", "no common line"},
        {"bad number", common + page + "char id=49 x=zero y=0\n", "line 3: bad x"},
        {"negative size", common + page + "char id=49 width=-4\n", "bad width"},
        {"glyph off page", common + page + "char id=49 x=60 y=0 width=8 height=8\n", "outside"},
        {"missing page", common, "page 0 missing"},
        {"page beyond count", common + page + "page id=1 file=b.png\n", "beyond"},
        {"glyph on missing page", common + page + "char id=49 page=3\n", "missing page"},
        {"unclosed quote", common + "page id=0 file=\"a.png\n", "unclosed quote"},
        {"huge page count", "common lineHeight=20 pages=100000000\n", "bad pages"},
        {"zero line height", "common lineHeight=0\n" + page, "bad lineHeight"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const BMFont font = parse_bmfont(c.text, "broken.fnt");
        EXPECT_TRUE(font.empty()) << c.what;
        ASSERT_EQ(log.warnings().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains("broken.fnt")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.warnings()[0];
    }
}

TEST(BMFont, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(decode_utf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00e9\u20ac");
    EXPECT_EQ(decode_utf8("\xFF"
                          "b\xE2\x82"),
              U"\ufffdb\ufffd\ufffd");
}

}  // namespace
}  // namespace engine
