// Atlases into the sprite-frame cache, and pictures drawn from trimmed and rotated frames.
#include <filesystem>
#include <fstream>

#include "engine/widgets/image_view.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using SpriteFrames = UiTest;

TEST_F(SpriteFrames, LoadsEveryFrameOnceWithItsTexture) {
    EXPECT_EQ(load_sprite_frames("ui_atlas.plist"), 2u);
    const SpriteFrame* turned = SpriteFrameCache::instance().find("ui_turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->texture->pixel_width(), 64);
    EXPECT_EQ(turned->rect, (Rect{{32, 0}, {24, 16}}));
    const SpriteFrame* plain = SpriteFrameCache::instance().find("ui_plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->offset, (Vec2{1, -1}));
    EXPECT_EQ(plain->original_size, (Size{34, 22}));
    EXPECT_EQ(load_sprite_frames("ui_atlas.plist"), 0u);  // already there
}

TEST_F(SpriteFrames, RejectsMissingAtlasTextureOrFramesOutsideIt) {
    warnings_expected = true;
    std::filesystem::copy_file(MORVEK_SOURCE_DIR "/tests/engine/fixtures/ui_atlas.png",
                               backend.writable_directory() + "tex.png");
    const auto atlas = [&](const std::string& tex, const std::string& rect) {
        return "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</"
               "key><string>" +
               rect + "</string><key>rotated</key><true/></dict></dict><key>metadata</key><dict>" +
               "<key>format</key><integer>2</integer><key>textureFileName</key><string>" + tex +
               "</string></dict></dict></plist>";
    };
    const struct {
        const char* what;
        std::string file;
        const char* logged;
    } cases[] = {
        {"missing plist", "nothing_here.plist", "nothing_here.plist"},
        {"missing texture", write_file("a.plist", atlas("absent.png", "{{0,0},{4,4}}")),
         "absent.png"},
        // 40 x 10 turned covers 10 x 40 pixels: taller than the 32-pixel texture.
        {"outside", write_file("b.plist", atlas("tex.png", "{{0,0},{40,10}}")),
         "outside the texture"},
        // Names inside an atlas stay inside the resources.
        {"absolute texture",
         write_file("c.plist", atlas(backend.writable_directory() + "tex.png", "{{0,0},{4,4}}")),
         "names a file outside the resources"},
        {"texture above", write_file("d.plist", atlas("../tex.png", "{{0,0},{4,4}}")),
         "names a file outside the resources"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(load_sprite_frames(c.file), 0u) << c.what;
        EXPECT_FALSE(SpriteFrameCache::instance().contains("a.png")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(log.warnings().size(), 1u) << c.what;
    }
}

// A cut picture is reported once, however many atlases, frames and sprites use it.
TEST_F(SpriteFrames, DamagedPictureIsOneWarningNamingIt) {
    warnings_expected = true;
    std::ifstream whole(MORVEK_SOURCE_DIR "/tests/engine/fixtures/ui_atlas.png", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    const std::string cut = write_file("cut.png", bytes.substr(0, bytes.size() / 2));
    const std::string atlas = write_file(
        "cut.plist",
        "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
        "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict><key>format</key>"
        "<integer>2</integer><key>textureFileName</key><string>cut.png</string></dict></dict>"
        "</plist>");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(load_sprite_frames(atlas), 0u);
        EXPECT_EQ(SpriteFrameCache::instance().find("a.png"), nullptr);
        EXPECT_FALSE(Sprite::create(cut)->has_texture());
    }
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("cut.png"), std::string::npos) << log.warnings()[0];
}

// Texture coordinates of the quad the node draws, lower-left corner first.
std::vector<std::pair<float, float>> uvs(const DrawList& list) {
    std::vector<std::pair<float, float>> out;
    for (const Vertex& v : list.vertices()) out.emplace_back(v.u, v.v);
    return out;
}

TEST_F(SpriteFrames, ImageDrawsRotatedFrameTurnedBack) {
    load_sprite_frames("ui_atlas.plist");
    ImageView* image = ImageView::create(PictureSource{"", "ui_turned.png", ""});
    image->set_anchor_point({0, 0});
    scene->add_child(image);
    EXPECT_EQ(image->content_size(), (Size{24, 16}));
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.vertices().size(), 4u);
    // Stored turned clockwise in x 32..48, y 0..24: the picture's lower left is the
    // region's top left, its lower right the region's bottom left.
    const std::vector<std::pair<float, float>> expected = {
        {32 / 64.f, 0.f}, {32 / 64.f, 24 / 32.f}, {48 / 64.f, 24 / 32.f}, {48 / 64.f, 0.f}};
    EXPECT_EQ(uvs(list), expected);
    EXPECT_FLOAT_EQ(list.vertices()[2].x, 24);
    EXPECT_FLOAT_EQ(list.vertices()[2].y, 800 - 16);
}

TEST_F(SpriteFrames, ImageStretchesTrimmedFrameInsideItsSize) {
    load_sprite_frames("ui_atlas.plist");
    ImageView* image = ImageView::create(PictureSource{"", "ui_plain.png", ""});
    image->set_anchor_point({0, 0});
    image->set_content_size({68, 44});  // twice the untrimmed 34 x 22
    scene->add_child(image);
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.vertices().size(), 4u);
    // Trimmed 30 x 20 sits at (2 + 1, 1 - 1) inside 34 x 22; doubled.
    EXPECT_FLOAT_EQ(list.vertices()[0].x, 6);
    EXPECT_FLOAT_EQ(list.vertices()[0].y, 800);
    EXPECT_FLOAT_EQ(list.vertices()[2].x, 66);
    EXPECT_FLOAT_EQ(list.vertices()[2].y, 800 - 40);
    EXPECT_FLOAT_EQ(list.vertices()[2].u, 30 / 64.f);
}

}  // namespace
}  // namespace engine::testing
