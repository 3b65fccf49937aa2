#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/effects/emitter_config.h"
#include "engine/effects/skeleton_atlas.h"
#include "engine/effects/skeleton_data.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

namespace {

const std::string fixtures = std::string(MORVEK_SOURCE_DIR) + "/tests/engine/fixtures/";

TEST(EmitterConfig, ReadsTheFixture) {
    const auto config = engine::load_emitter(fixtures + "effects_emitter.plist");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->max_particles, 60);
    EXPECT_FLOAT_EQ(config->duration, 0.5f);
    EXPECT_EQ(config->mode, engine::EmitterMode::gravity);
    EXPECT_EQ(config->position_type, engine::ParticlePositionType::relative);
    EXPECT_FLOAT_EQ(config->life.base, 1);
    EXPECT_FLOAT_EQ(config->emission_rate(), 60);
    EXPECT_FLOAT_EQ(config->angle.base, 90);
    EXPECT_FLOAT_EQ(config->angle.variance, 30);
    EXPECT_FLOAT_EQ(config->speed.variance, 10);
    EXPECT_FLOAT_EQ(config->gravity.y, -50);
    EXPECT_FLOAT_EQ(config->radial_accel.variance, 1);
    EXPECT_FLOAT_EQ(config->tangential_accel.base, -3);
    EXPECT_FLOAT_EQ(config->source_position.x, 160);
    EXPECT_FLOAT_EQ(config->source_variance.y, 2);
    EXPECT_FLOAT_EQ(config->start_size.variance, 4);
    EXPECT_FLOAT_EQ(config->finish_size.base, -1);
    EXPECT_FLOAT_EQ(config->rotation_end.base, 90);
    EXPECT_FLOAT_EQ(config->start_color.g.base, 0.5f);
    EXPECT_FLOAT_EQ(config->start_color.g.variance, 0.1f);
    EXPECT_FLOAT_EQ(config->finish_color.b.base, 1);
    EXPECT_FLOAT_EQ(config->finish_color.a.base, 0);
    EXPECT_FLOAT_EQ(config->start_radius.base, 80);
    EXPECT_FLOAT_EQ(config->end_radius.base, 5);
    EXPECT_FLOAT_EQ(config->rotate_per_second.base, 45);
    EXPECT_TRUE(config->additive());
    EXPECT_EQ(config->texture_file, "effects_particle.png");
    EXPECT_EQ(config->source_file, fixtures + "effects_emitter.plist");
}

TEST(EmitterConfig, DefaultsClampsAndRejections) {
    const auto minimal = engine::parse_emitter_text(
        "<plist><dict><key>maxParticles</key><real>99999</real></dict></plist>", "min");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->max_particles, engine::EmitterConfig::max_particle_limit);
    EXPECT_FLOAT_EQ(minimal->duration, -1);
    EXPECT_FLOAT_EQ(minimal->finish_color.a.base, 0);
    EXPECT_FLOAT_EQ(minimal->start_color.a.base, 1);
    EXPECT_FALSE(minimal->additive());
    EXPECT_EQ(minimal->position_type, engine::ParticlePositionType::free);
    EXPECT_FLOAT_EQ(minimal->emission_rate(), 0);  // no life: nothing to emit

    const auto negative = engine::parse_emitter_text(
        "<plist><dict><key>maxParticles</key><integer>-5</integer></dict></plist>", "neg");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->max_particles, 0);

    for (const char* text :
         {"<plist><dict><key>frames</key><dict/></dict></plist>", "<plist><array/></plist>",
          "<plist><dict><key>maxParticles</key><string>9</string></dict></plist>", "<plist><dict>",
          ""}) {
        EXPECT_FALSE(engine::parse_emitter_text(text, "bad")) << text;
    }
    EXPECT_FALSE(engine::load_emitter(fixtures + "effects_missing.plist"));
}

// Parsed once per file until the cache is cleared; a file that cannot be read is tried again.
TEST(EmitterConfig, CachedLoadsParseEachFileOnce) {
    const morvek_testing::ScratchDir temp;
    const std::filesystem::path dir = temp.path();
    const std::string file = (dir / "e.plist").string();
    engine::clear_emitter_cache();
    EXPECT_EQ(engine::load_emitter_cached(file), nullptr);

    std::filesystem::copy_file(fixtures + "effects_emitter.plist", file);
    const auto first = engine::load_emitter_cached(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->max_particles, 60);
    {
        std::ofstream out(file);
        out << "<plist><dict><key>maxParticles</key><integer>7</integer></dict></plist>";
    }
    EXPECT_EQ(engine::load_emitter_cached(file), first);
    engine::clear_emitter_cache();
    const auto again = engine::load_emitter_cached(file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->max_particles, 7);
    EXPECT_EQ(first->max_particles, 60);  // a holder keeps its copy
    engine::clear_emitter_cache();
}

TEST(SkeletonAtlas, ReadsPagesAndRegions) {
    const engine::SkeletonAtlas atlas =
        engine::load_skeleton_atlas(fixtures + "effects_skeleton.atlas");
    ASSERT_EQ(atlas.pages.size(), 1u);
    EXPECT_EQ(atlas.pages[0].file, "effects_skeleton.png");
    EXPECT_EQ(atlas.pages[0].width, 64);
    EXPECT_TRUE(atlas.pages[0].linear);
    ASSERT_EQ(atlas.regions.size(), 2u);
    const auto* box = atlas.find("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width, 32);
    EXPECT_EQ(box->original_width, 36);
    EXPECT_EQ(box->offset_y, 2);
    EXPECT_FALSE(box->rotated);
    const auto* lid = atlas.find("lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_TRUE(lid->rotated);
    EXPECT_EQ(lid->x, 32);
    EXPECT_EQ(atlas.find("nothing"), nullptr);
}

TEST(SkeletonAtlas, DamagedAtlasesAreRejected) {
    const std::string page = "p.png\nsize: 32,32\nfilter: Nearest,Nearest\n";
    const std::string good = page + "a\n  xy: 0, 0\n  size: 8, 8\n";
    EXPECT_FALSE(engine::parse_skeleton_atlas(good, "good").empty());
    EXPECT_FALSE(engine::parse_skeleton_atlas("\r\n" + good + "\r\n", "crlf").empty());
    EXPECT_FALSE(engine::parse_skeleton_atlas(good, "good").pages[0].linear);
    const std::string cases[] = {
        "",
        "\n\n",
        "p.png\nsize: 32,32\n",                                   // page without region
        page + "a\n  size: 8, 8\n",                               // no xy
        page + "a\n  xy: 0, 0\n",                                 // no size
        page + "a\n  xy: 30, 0\n  size: 8, 8\n",                  // outside the page
        page + "a\n  rotate: true\n  xy: 0, 0\n  size: 8, 40\n",  // rotated outside
        page + "a\n  xy: -1, 0\n  size: 8, 8\n",
        page + "a\n  xy: x, 0\n  size: 8, 8\n",
        page + "a\n  xy: 0, 0\n  size: 99999999999, 8\n",
        page + "a\n  rotate: maybe\n  xy: 0, 0\n  size: 8, 8\n",
        "p.png\nsize: 0,0\na\n  xy: 0, 0\n  size: 0, 0\n",
    };
    for (const std::string& text : cases) {
        EXPECT_TRUE(engine::parse_skeleton_atlas(text, "bad").empty()) << text;
    }
    EXPECT_TRUE(engine::load_skeleton_atlas(fixtures + "effects_missing.atlas").empty());
}

TEST(SkeletonData, ReadsBonesSlotsSkinAndAnimations) {
    const engine::SkeletonData data =
        engine::load_skeleton_data(fixtures + "effects_skeleton.json");
    ASSERT_EQ(data.bones.size(), 3u);
    EXPECT_EQ(data.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data.bones[1].y, 20);
    EXPECT_FLOAT_EQ(data.bones[2].scale_x, 2);
    ASSERT_EQ(data.slots.size(), 2u);
    EXPECT_EQ(data.slots[1].attachment, "lid");
    EXPECT_NEAR(data.slots[1].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(data.attachments.size(), 3u);  // the mesh is skipped
    const auto* open = data.find_attachment(1, "lid_open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->path, "box");
    EXPECT_EQ(data.find_attachment(0, "lid"), nullptr);
    const auto* idle = data.find_animation("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->duration, 1);
    ASSERT_EQ(idle->bones.size(), 1u);
    EXPECT_EQ(idle->bones[0].translate[0].curve, engine::SkeletonCurve::stepped);
    const auto* opening = data.find_animation("open");
    ASSERT_NE(opening, nullptr);
    EXPECT_FLOAT_EQ(opening->duration, 0.5f);
    ASSERT_EQ(opening->slots.size(), 1u);
    EXPECT_FALSE(opening->slots[0].attachment[1].name.has_value());
}

TEST(SkeletonData, SkinListLayoutIsAccepted) {
    const auto data = engine::parse_skeleton_data(R"({
        "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "other"}, {"name": "default", "attachments": {"s": {"a": {"width": 2, "height": 3}}}}]
    })",
                                                  "list");
    ASSERT_EQ(data.attachments.size(), 1u);
    EXPECT_TRUE(data.attachments[0].has_size);
    EXPECT_FLOAT_EQ(data.attachments[0].height, 3);
}

// Each damaged document gives the empty skeleton and one log line naming where it is bad.
TEST(SkeletonData, DamagedSkeletonsAreRejected) {
    const std::string bones = R"("bones": [{"name": "root"}])";
    const std::pair<std::string, std::string> cases[] = {
        {"", "not JSON"},
        {"[]", "not a JSON object"},
        {"{", "not JSON"},
        {"{}", "bones: no bones"},
        {R"({"bones": []})", "bones: no bones"},
        {R"({"bones": [{"x": 1}]})", "bones[0].name: missing"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bones[0].parent: unknown bone \"b\""},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1]: bone \"a\" twice"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: expected a number"},
        {R"({"bones": [{"name": "a", "x": 1e999}]})", "not JSON"},
        {R"({"bones": [{"name": "a", "y": 1e300}]})", "bones[0].y: number out of range"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "nope"}]})",
         "slots[0].bone: unknown bone \"nope\""},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "zz"}]})",
         "slots[0].color: bad colour \"zz\""},
        {"{" + bones + R"(, "skins": {"default": {"nope": {}}}})",
         "skins.default.nope: unknown slot"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"nope": {}}}}})",
         "animations.a.bones.nope: unknown bone"},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "animations.a.bones.root.rotate[1]: time goes backwards"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"root": {"rotate": {}}}}}})",
         "animations.a.bones.root.rotate: expected an array"},
        {"{" + bones + R"(, "animations": {"a": {"slots": {"nope": {}}}}})",
         "animations.a.slots.nope: unknown slot"},
        {"{" + bones + ", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
         "nested deeper than 64 levels"},
    };
    for (const auto& [text, why] : cases) {
        engine::LogCapture log;
        EXPECT_TRUE(engine::parse_skeleton_data(text, "bad.json").empty()) << text;
        ASSERT_EQ(log.warnings().size(), 1u) << text;
        EXPECT_EQ(log.warnings()[0], "skeleton: bad.json: " + why) << text;
    }
    EXPECT_TRUE(engine::load_skeleton_data(fixtures + "effects_missing.json").empty());
}

}  // namespace
