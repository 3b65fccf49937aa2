// The twice-size art set: chosen by the scale the art is drawn at, loaded only when wanted,
// swapped in place when the scale changes, and the original serving whenever a twin fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "scratch_dir.h"

namespace engine {
namespace {

void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A grey 24-bit BMP: simple to write by hand, decoded by SDL2_image.
void write_bmp(const std::filesystem::path& path, int width, int height) {
    std::filesystem::create_directories(path.parent_path());
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b = {'B', 'M'};
    put(b, static_cast<std::uint32_t>(54 + row * height), 4);
    put(b, 0, 4);
    put(b, 54, 4);
    put(b, 40, 4);
    put(b, static_cast<std::uint32_t>(width), 4);
    put(b, static_cast<std::uint32_t>(height), 4);
    put(b, 1, 2);
    put(b, 24, 2);
    for (int i = 0; i < 6; ++i) put(b, 0, 4);
    b.resize(b.size() + static_cast<std::size_t>(row * height), 0x80);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class ArtSet : public ::testing::Test {
protected:
    ArtSet() {
        write_bmp(dir / "tex/a.bmp", 4, 2);
        write_bmp(dir / "2x/tex/a.bmp", 8, 4);
        write_bmp(dir / "tex/plain.bmp", 4, 2);  // no twin
        std::ofstream(dir / "2x/pictures") << "tex/a.bmp\n";
        FileUtils::instance().set_resource_root(dir.path());
        scene = Scene::create();
        Director::instance().run_with_scene(scene);
    }

    void frame_at(float scale) {
        backend.set_frame_pixels({480 * scale, 800 * scale});
        backend.step_frame();
    }

    TextureCache& cache() { return TextureCache::instance(); }

    morvek_testing::ScratchDir dir;
    LogCapture log;
    headless::HeadlessBackend backend;
    Scene* scene = nullptr;
};

TEST_F(ArtSet, FollowsTheDrawnScaleInPlaceAndDrawsTheSame) {
    Texture* a = cache().add_image("tex/a.bmp");
    ASSERT_NE(a, nullptr);
    Sprite* sprite = Sprite::create_with_texture(a);
    scene->add_child(sprite);
    backend.step_frame();
    EXPECT_EQ(a->texel_scale(), 1);
    const DrawList& list = backend.last_draw_list();
    ASSERT_EQ(list.vertices().size(), 4u);
    const Vertex before = list.vertices()[2];
    EXPECT_FALSE(log.contains("2x")) << "a frame at scale 1 reads nothing of the 2x set";

    // The application's own scale counts too: 1.2 x 1.3 is above 1.5.
    cache().set_design_scale(1.2f);
    frame_at(1.3f);
    EXPECT_EQ(cache().art_set(), 2);
    EXPECT_EQ(cache().add_image("tex/a.bmp"), a) << "the same texture, its pixels replaced";
    EXPECT_EQ(a->texel_scale(), 2);
    EXPECT_EQ(a->pixel_width(), 8);
    EXPECT_EQ(a->content_size(), (Size{4, 2})) << "sizes stay in points";
    EXPECT_EQ(sprite->content_size(), (Size{4, 2}));
    const Vertex& after = backend.last_draw_list().vertices()[2];
    EXPECT_EQ(after.u, before.u);
    EXPECT_EQ(after.v, before.v);
    EXPECT_EQ(list.commands()[0].texture, a->handle());
    EXPECT_EQ(cache().add_image("tex/plain.bmp")->texel_scale(), 1) << "no twin: the original";

    cache().set_design_scale(1);
    frame_at(1.5f);  // not above 1.5
    EXPECT_EQ(cache().art_set(), 1);
    EXPECT_EQ(a->pixel_width(), 4);
    EXPECT_EQ(backend.live_texture_count(), 2u) << "the 2x pixels are freed";
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(ArtSet, APictureLoadedFirstAtTwiceTheScaleComesFromItsTwin) {
    frame_at(2);
    Texture* a = cache().add_image("tex/a.bmp");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texel_scale(), 2);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(cache().pixel_bytes(), 8u * 4 * 4) << "only the twin is held";
}

TEST_F(ArtSet, AMissingOrDamagedTwinIsOneWarningAndTheOriginalServes) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& twin);
        const char* said;
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path& t) { std::filesystem::remove(t); }, "missing"},
        {"not a picture",
         [](const std::filesystem::path& t) { std::ofstream(t, std::ios::trunc) << "garbage"; },
         "refused"},
        {"wrong size", [](const std::filesystem::path& t) { write_bmp(t, 6, 4); }, "not twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache().clear();
        frame_at(1);
        write_bmp(dir / "2x/tex/a.bmp", 8, 4);
        c.spoil(dir / "2x/tex/a.bmp");
        log.clear();
        frame_at(2);
        Texture* a = cache().add_image("tex/a.bmp");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->texel_scale(), 1);
        EXPECT_EQ(a->pixel_width(), 4);
        frame_at(1);
        frame_at(2);  // a change back and forth tries it no more
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("2x/tex/a.bmp"), std::string::npos) << log.warnings()[0];
        EXPECT_NE(log.warnings()[0].find(c.said), std::string::npos) << log.warnings()[0];
    }
}

}  // namespace
}  // namespace engine
