// Every shipped atlas, layout, font, emitter list and the skeleton load through the engine's
// own readers and run a few frames without a single warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/draw/bmfont_cache.h"
#include "engine/draw/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/core/file_utils.h"
#include "engine/headless/headless_backend.h"
#include "engine/layout/layout_loader.h"
#include "engine/core/log.h"
#include "engine/effects/particle_system.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "engine/effects/skeleton_node.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// files_under walks this directory and the fixture sets it as the resource root, so the names
// found by the one can be opened through the other.
const fs::path kRes = fs::path(MORVEK_SOURCE_DIR) / "resources";

// Resource names (relative to resources/) of the files under `dir` ending in `ext`.
std::vector<std::string> files_under(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    // A missing directory makes the iterator throw, which fails the test instead of giving an
    // empty list.
    for (const auto& e : fs::recursive_directory_iterator(kRes / dir)) {
        if (e.is_regular_file() && e.path().extension() == ext) {
            // generic_string writes forward slashes on every platform, as the resource names in
            // this test do.
            out.push_back(fs::relative(e.path(), kRes).generic_string());
        }
    }
    // Directory order is unspecified; sorting makes files load in the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Each test gets a new backend with an empty running scene. Warnings gathered up to TearDown
// become failures, so a test body needs no checks of its own for them.
class ResourcesLoad : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().set_resource_root(kRes.string());
        scene = Scene::create();
        Director::instance().run_with_scene(scene);
        backend.step_frame();
    }
    void TearDown() override {
        for (const std::string& w : log.warnings()) ADD_FAILURE() << w;
    }

    // Members are built in this order and destroyed in reverse, so the log exists before the
    // backend starts and outlives it.
    LogCapture log;
    headless::HeadlessBackend backend;
    Scene* scene = nullptr;
};

TEST_F(ResourcesLoad, EveryAtlasFillsTheFrameCache) {
    const auto atlases = files_under("tex", ".plist");
    // The lower bound keeps the loop from passing just because few or no files were found.
    ASSERT_GE(atlases.size(), 4u);
    for (const std::string& a : atlases) EXPECT_GT(load_sprite_frames(a), 0u) << a;
}

TEST_F(ResourcesLoad, EveryLayoutBuildsAndPlaysItsTimeline) {
    // The atlases go first so that their frames are in the cache when the layouts are built.
    for (const std::string& a : files_under("tex", ".plist")) load_sprite_frames(a);
    std::vector<std::string> layouts = files_under("csb_ui1", ".csb");
    for (const std::string& l : files_under("csb_effect1", ".csb")) layouts.push_back(l);
    ASSERT_GE(layouts.size(), 12u);
    for (const std::string& l : layouts) {
        PlayingLayout p = play_layout(l, 0, -1, true);
        ASSERT_NE(p.root, nullptr) << l;
        scene->add_child(p.root);
        backend.step_frames(90);
        // Each layout is taken out again and a frame is run without it, so layouts don't pile up
        // in the scene and warnings caused by the removal are caught as well.
        p.root->remove_from_parent();
        backend.step_frame();
    }
}

// Each twin the 2x set lists is there and exactly twice its original, so a large window
// loads it without a warning.
TEST_F(ResourcesLoad, EveryTwiceSizePictureServesAtTwiceTheScale) {
    std::ifstream list(kRes / "2x/pictures");
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    ASSERT_GE(names.size(), 2u);
    backend.set_frame_pixels({960, 1600});
    backend.step_frame();
    ASSERT_EQ(TextureCache::instance().art_set(), 2);
    for (const std::string& name : names) {
        Texture* t = TextureCache::instance().add_image(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->texel_scale(), 2) << name;
    }
}

TEST_F(ResourcesLoad, EveryFontLoadsWithItsPages) {
    const auto fonts = files_under("fonts", ".fnt");
    ASSERT_FALSE(fonts.empty());
    for (const std::string& f : fonts) {
        auto font = BMFontCache::instance().load(f);
        // This must end the test on failure, since the next line reads through the pointer.
        ASSERT_NE(font, nullptr) << f;
        EXPECT_FALSE(font->pages.empty()) << f;
    }
}

TEST_F(ResourcesLoad, EmittersRunAndTheGiftBoxPlaysBothAnimations) {
    for (const std::string& a : files_under("tex", ".plist")) load_sprite_frames(a);
    for (const char* e : {"llk_par/particle_path.plist", "particle/particle_yuanhua_exp0.plist",
                          "particle/particle_yuanhua_exp1.plist"}) {
        ParticleSystem* p = ParticleSystem::create(e);
        ASSERT_NE(p, nullptr) << e;
        // The emitters are not removed, so later ones run beside the earlier ones.
        scene->add_child(p);
        backend.step_frames(30);
    }
    SkeletonNode* box = SkeletonNode::create("spine/ad/lihe.json", "spine/ad/lihe.atlas");
    ASSERT_TRUE(box->has_skeleton());
    scene->add_child(box);
    EXPECT_TRUE(box->set_animation(0, "animation3_2", true));
    backend.step_frames(60);
    // The second animation replaces the first on the same index while the box is already playing,
    // so the change between them is covered too.
    EXPECT_TRUE(box->set_animation(0, "animation3_3", false));
    backend.step_frames(120);
}

}  // namespace
