#include "engine/readers/plist_atlas.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

const std::string kFormat2 = plist(R"(
  <key>frames</key><dict>
    <key>f00.png</key><dict>
      <key>frame</key><string>{{2,4},{30,20}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
      <key>sourceSize</key><string>{34,26}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{40,0},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>symbol_tex.png</string>
  </dict>)");

const std::string kFormat3 = plist(R"(
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>aliases</key><array><string>b.png</string></array>
      <key>spriteOffset</key><string>{0.5,0}</string>
      <key>spriteSize</key><string>{10,12}</string>
      <key>spriteSourceSize</key><string>{11,12}</string>
      <key>textureRect</key><string>{{1,2},{10,12}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>3</integer>
    <key>realTextureFileName</key><string>real.png</string>
    <key>textureFileName</key><string>other.png</string>
  </dict>)");

TEST(PlistAtlas, ReadsFormatTwoWithRotatedFrame) {
    const AtlasDescription atlas = parse_atlas(parse_plist(kFormat2, "a"), "a.plist", "a.png");
    EXPECT_EQ(atlas.texture, "symbol_tex.png");
    ASSERT_EQ(atlas.frames.size(), 2u);
    const AtlasFrame& f = atlas.frames[0];
    EXPECT_EQ(f.name, "f00.png");
    EXPECT_FLOAT_EQ(f.rect.x, 2);
    EXPECT_FLOAT_EQ(f.rect.y, 4);
    EXPECT_FLOAT_EQ(f.rect.width, 30);
    EXPECT_FLOAT_EQ(f.rect.height, 20);
    EXPECT_FALSE(f.rotated);
    EXPECT_FLOAT_EQ(f.offset.x, 1);
    EXPECT_FLOAT_EQ(f.offset.y, -2);
    EXPECT_FLOAT_EQ(f.source_size.x, 34);
    EXPECT_FLOAT_EQ(f.source_size.y, 26);
    EXPECT_TRUE(atlas.frames[1].rotated);
}

TEST(PlistAtlas, ReadsFormatThreeAliasesAndRealTextureName) {
    const AtlasDescription atlas = parse_atlas(parse_plist(kFormat3, "b"), "b.plist", "b.png");
    EXPECT_EQ(atlas.texture, "real.png");
    ASSERT_EQ(atlas.frames.size(), 1u);
    const AtlasFrame& f = atlas.frames[0];
    EXPECT_TRUE(f.rotated);
    EXPECT_FLOAT_EQ(f.rect.x, 1);
    EXPECT_FLOAT_EQ(f.offset.x, 0.5f);
    EXPECT_FLOAT_EQ(f.source_size.x, 11);
    EXPECT_EQ(f.aliases, std::vector<std::string>{"b.png"});
}

TEST(PlistAtlas, ReadsFormatZeroAndDefaultsTheTexture) {
    const std::string text = plist(R"(<key>frames</key><dict><key>z.png</key><dict>
        <key>x</key><integer>3</integer><key>y</key><integer>5</integer>
        <key>width</key><integer>7</integer><key>height</key><integer>9</integer>
        <key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>
        <key>originalWidth</key><integer>-8</integer><key>originalHeight</key><integer>10</integer>
        </dict></dict>)");
    const AtlasDescription atlas = parse_atlas(parse_plist(text, "z"), "z.plist", "z.png");
    EXPECT_EQ(atlas.texture, "z.png");
    ASSERT_EQ(atlas.frames.size(), 1u);
    EXPECT_FLOAT_EQ(atlas.frames[0].rect.height, 9);
    EXPECT_FLOAT_EQ(atlas.frames[0].source_size.x, 8);
}

TEST(PlistAtlas, RejectsDamagedDescriptionsWithOneLine) {
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"not xml", "<plist><dict>", "not XML"},
        {"no frames", plist("<key>metadata</key><dict/>"), "no frames dictionary"},
        {"frames not a dict", plist("<key>frames</key><array/>"), "no frames dictionary"},
        {"frame not a dict", plist("<key>frames</key><dict><key>a</key><string>x</string></dict>"),
         "\"a\" is not a dictionary"},
        {"bad rect",
         plist("<key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{1,2},{3}}"
               "</string></dict></dict><key>metadata</key><dict><key>format</key>"
               "<integer>2</integer></dict>"),
         "no readable rectangle"},
        {"negative size",
         plist("<key>frames</key><dict><key>a</key><dict><key>frame</key><string>"
               "{{0,0},{-5,3}}</string></dict></dict>"),
         "out of range"},
        {"unknown format",
         plist("<key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
               "<integer>9</integer></dict>"),
         "unknown format 9"},
        {"format 0 lacking keys",
         plist("<key>frames</key><dict><key>a</key><dict><key>x</key><integer>1</integer>"
               "</dict></dict>"),
         "lacks y"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const AtlasDescription atlas =
            parse_atlas(parse_plist(c.text, "bad.plist"), "bad.plist", "");
        EXPECT_TRUE(atlas.empty()) << c.what;
        ASSERT_EQ(log.warnings().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains("bad.plist")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.warnings()[0];
    }
}

}  // namespace
}  // namespace engine
