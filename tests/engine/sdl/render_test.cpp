// What the SDL backend draws: a small known scene read back from the renderer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <ostream>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/widgets/text_bmfont.h"
#include "scratch_dir.h"
#include "sdl_fixture.h"

namespace {

using engine::Color4;
using engine::Director;
using engine::sdl::FramePixels;

// make_backend's default size is the same, but the tests pass it explicitly because the
// background's scale and row() are computed from it.
constexpr engine::Size kView{200, 300};
constexpr Color4 kBlue{0, 0, 255, 255};

// Fills w * h RGBA pixels with one colour and registers them in the shared TextureCache under key.
// The 4x4 default is what the background's scale divides by.
engine::Texture* solid_texture(const char* key, Color4 c, int w = 4, int h = 4) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return engine::TextureCache::instance().add_pixels(key, rgba.data(), w, h);
}

// Pixel row of an engine y (origin lower left).
int row(float y) {
    // y 150 gives row 150 and y 250 gives row 50. y 0 gives 300, one past the last row, so callers
    // stay above the bottom edge or use it as an exclusive end.
    return static_cast<int>(kView.height - y);
}

::testing::AssertionResult near(Color4 actual, Color4 expected, int tolerance) {
    // The worst of the three colour channels decides; alpha is not compared, so an expected alpha
    // of 255 says nothing about the frame's.
    const int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                            std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") want ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ") within "
           << tolerance;
}

// Nodes of the running scene, handed out so a test can ask them where they ended up. The struct
// frees nothing.
struct KnownScene {
    engine::Sprite* sprite = nullptr;
    engine::TextBMFont* label = nullptr;
};

// Blue background; a 20x10 red sprite scaled 3x, turned 90 degrees, half transparent, centred
// at (100, 150); a label near the bottom; one additive grey particle at (50, 250).
KnownScene build_known_scene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::create_with_texture(solid_texture("bg", kBlue));
    // Anchored at its lower left corner, the 4x4 texture grows up and to the right: scaled by 50
    // and 75 it covers exactly 200x300.
    background->set_anchor_point({0, 0});
    background->set_scale(kView.width / 4, kView.height / 4);
    scene->add_child(background);

    KnownScene known;
    known.sprite =
        engine::Sprite::create_with_texture(solid_texture("red", {255, 0, 0, 255}, 20, 10));
    known.sprite->set_anchor_point({0.5f, 0.5f});
    known.sprite->set_position(100, 150);
    // 20x10 becomes 60x30, and the quarter turn makes it 30 wide and 60 tall: x 85 to 115, y 120
    // to 180 around the centre.
    known.sprite->set_scale(3);
    known.sprite->set_rotation(90);
    // 128 of 255 leaves 127 parts of the background, hence the expected {128, 0, 127} over blue.
    known.sprite->set_opacity(128);
    scene->add_child(known.sprite);

    known.label = engine::TextBMFont::create("Hi", "fonts/font_text.fnt");
    known.label->set_position(100, 40);
    scene->add_child(known.label);

    engine::EmitterConfig config;
    // The cap keeps the emission rate of 1000 below from adding more: a second particle on the
    // same spot would add its grey again. A life of 100 outlasts the three short steps.
    config.max_particles = 1;
    config.life = {100, 0};
    config.start_size = {16, 0};
    // A quarter of 255 is about 64, the red and green expected over the blue. The finish colour is
    // the same, so the particle's age does not matter.
    config.start_color = {{0.25f, 0}, {0.25f, 0}, {0.25f, 0}, {1, 0}};
    config.finish_color = config.start_color;
    config.blend_destination = 1;  // additive
    engine::ParticleSystem* burst = engine::ParticleSystem::create_with_config(config);
    burst->set_texture(solid_texture("white", {255, 255, 255, 255}));
    burst->set_blend_mode(engine::BlendMode::additive);
    burst->set_emission_rate(1000);
    burst->set_position(50, 250);
    scene->add_child(burst);

    // Needs the view that make_backend gave the Director. The steps run the scene and emit the
    // particle, so the caller can read the frame straight afterwards.
    Director::instance().run_with_scene(scene);
    for (int i = 0; i < 3; ++i) Director::instance().step(1.0 / 60);
    return known;
}

// One renderer to try: the SDL video driver, whether to ask for software drawing, and how far a
// colour channel may be off.
struct RendererCase {
    const char* driver;
    bool software;
    int tolerance;  // software pixels are exact; GL may round differently
};

// GoogleTest finds this by argument type and uses it to name the case in its messages; otherwise
// it would dump the struct's bytes.
void PrintTo(const RendererCase& c, std::ostream* os) {
    *os << c.driver << (c.software ? " software" : " accelerated");
}

class KnownSceneTest : public ::testing::TestWithParam<RendererCase> {};

TEST_P(KnownSceneTest, PixelsThatMatter) {
    auto backend = sdl_test::make_backend(GetParam().driver, GetParam().software, kView);
    if (!backend) GTEST_SKIP() << "no " << GetParam().driver << " video driver";
    // The backend may end up with a software renderer although an accelerated one was asked for.
    // Going on would test software drawing twice under the wrong name.
    if (!GetParam().software && backend->is_software()) GTEST_SKIP() << "no accelerated renderer";
    const KnownScene known = build_known_scene();
    FramePixels frame;
    // Asserted, like the size below, because the pixel lookups that follow rely on a filled
    // 200x300 frame.
    ASSERT_TRUE(backend->read_pixels(frame));
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 300);
    const int tol = GetParam().tolerance;

    // Half-transparent red over blue, at the centre.
    EXPECT_TRUE(near(frame.at(100, row(150)), {128, 0, 127, 255}, tol + 2));
    // Turned 90 degrees: 30 wide, 60 tall. Inside only when turned, and outside only then.
    EXPECT_TRUE(near(frame.at(100, row(150 + 25)), {128, 0, 127, 255}, tol + 2));
    // Unturned, the sprite would reach only 15 above and below its centre, so 25 is red only after
    // the turn.
    EXPECT_TRUE(near(frame.at(100, row(150 - 25)), {128, 0, 127, 255}, tol + 2));
    // Unturned, it would reach 30 to each side and cover this point; turned, it ends at 115.
    EXPECT_TRUE(near(frame.at(100 + 25, row(150)), kBlue, tol));
    // 117 and 113 lie on either side of the edge at 115, which pins the width to within a few
    // pixels. The check at 183 does the same for the top edge at 180.
    EXPECT_TRUE(near(frame.at(100 + 17, row(150)), kBlue, tol));
    EXPECT_TRUE(near(frame.at(100 + 13, row(150)), {128, 0, 127, 255}, tol + 2));
    EXPECT_TRUE(near(frame.at(100, row(150 + 33)), kBlue, tol));

    // Additive: the grey particle brightens the blue instead of covering it.
    EXPECT_TRUE(near(frame.at(50, row(250)), {64, 64, 255, 255}, tol + 2));
    // The particle is 16 wide, from 42 to 58, so 62 must still be plain blue.
    EXPECT_TRUE(near(frame.at(50 + 12, row(250)), kBlue, tol));

    // The label draws inside its box and nowhere outside it.
    ASSERT_TRUE(known.label->has_font());
    // The box has its origin at the lower left, while frame rows count down from the top. The loop
    // therefore starts at the row of the box's upper edge and ends before that of its lower edge.
    const engine::Rect box = known.label->bounding_box();
    int inside = 0;
    for (int y = row(box.origin.y + box.size.height); y < row(box.origin.y); ++y) {
        for (int x = static_cast<int>(box.origin.x);
             x < static_cast<int>(box.origin.x + box.size.width); ++x) {
            // A tolerance of 8 keeps faint glyph edges out of the count, so the 50 pixels asked
            // for below must be clearly visible text.
            if (!near(frame.at(x, y), kBlue, 8)) ++inside;
        }
    }
    EXPECT_GT(inside, 50) << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
                          << box.size.height;
    EXPECT_TRUE(near(frame.at(static_cast<int>(box.origin.x) - 3, row(40)), kBlue, tol));
    // Subtracting from a row moves up, so this looks 4 pixels above the box.
    EXPECT_TRUE(near(frame.at(100, row(box.origin.y + box.size.height) - 4), kBlue, tol));
}

INSTANTIATE_TEST_SUITE_P(Renderers, KnownSceneTest,
                         ::testing::Values(RendererCase{"dummy", true, 0},
                                           RendererCase{"offscreen", true, 0},
                                           RendererCase{"offscreen", false, 3}),
                         [](const auto& p) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. The driver alone would name two cases "offscreen".
                             return std::string(p.param.driver) +
                                    (p.param.software ? "_software" : "_accelerated");
                         });

// Gives an empty frame when the driver is missing, which the caller turns into a skip. The backend
// is destroyed on return, so the next call starts with none alive.
FramePixels render_with(const char* driver) {
    FramePixels frame;
    auto backend = sdl_test::make_backend(driver, true, kView);
    if (!backend) return frame;
    build_known_scene();
    backend->read_pixels(frame);
    return frame;
}

TEST(SoftwareRenderer, SamePixelsUnderEveryVideoDriver) {
    const FramePixels dummy = render_with("dummy");
    const FramePixels offscreen = render_with("offscreen");
    if (dummy.rgba.empty() || offscreen.rgba.empty()) GTEST_SKIP() << "a video driver is missing";
    EXPECT_EQ(dummy.rgba, offscreen.rgba);
}

// Draw lists built by hand: what the backend does with clip, blend and filtering.
class DrawListTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, so the tests can use backend_ without checking it.
    void SetUp() override {
        backend_ = sdl_test::make_backend("dummy", true, {64, 64});
        if (!backend_) GTEST_SKIP() << "no dummy video driver";
    }

    static void quad(engine::DrawList& list, engine::TextureHandle texture, engine::BlendMode blend,
                     float x0, float y0, float x1, float y1, Color4 c) {
        // Window pixels, y down; corners lower left, lower right, upper right, upper left.
        const engine::Vertex v[4] = {
            {x0, y1, c, 0, 1}, {x1, y1, c, 1, 1}, {x1, y0, c, 1, 0}, {x0, y0, c, 0, 0}};
        list.add_quad(texture, blend, v);
    }

    // Draws just this list and reads it back without presenting. EXPECT rather than ASSERT, since
    // ASSERT needs a function returning void.
    FramePixels draw(const engine::DrawList& list) {
        backend_->submit(list);
        FramePixels frame;
        EXPECT_TRUE(backend_->read_pixels(frame));
        return frame;
    }

    std::unique_ptr<engine::sdl::SdlBackend> backend_;
};

TEST_F(DrawListTest, ClipCutsOnlyWhatIsInside) {
    engine::DrawList list;
    // Window pixels, y down, like quad(): the clip covers 16 to 31 both ways, so 31 is painted and
    // 33 is not. Counted from the bottom it would miss (20, 20).
    list.push_clip({16, 16, 16, 16});
    quad(list, 0, engine::BlendMode::normal, 0, 0, 64, 64, {255, 255, 0, 255});
    list.pop_clip();
    quad(list, 0, engine::BlendMode::normal, 48, 48, 64, 64, {0, 255, 0, 255});
    const FramePixels f = draw(list);
    EXPECT_TRUE(near(f.at(20, 20), {255, 255, 0, 255}, 0));
    EXPECT_TRUE(near(f.at(31, 31), {255, 255, 0, 255}, 0));
    EXPECT_TRUE(near(f.at(10, 20), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(f.at(33, 33), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(f.at(56, 56), {0, 255, 0, 255}, 0));  // after pop: unclipped
}

TEST_F(DrawListTest, BlendModes) {
    struct Case {
        engine::BlendMode blend;
        Color4 top;
        Color4 expected;
    };
    // Normal blending scales the blue down to 127; additive adds 128 red and leaves the blue at
    // 255.
    const Case cases[] = {
        {engine::BlendMode::normal, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {engine::BlendMode::additive, {255, 0, 0, 128}, {128, 0, 255, 255}},
        {engine::BlendMode::additive, {0, 0, 255, 255}, {0, 0, 255, 255}},  // saturates
    };
    for (const Case& c : cases) {
        // Each case starts with opaque blue over the whole view, so nothing from the case before
        // shows through.
        engine::DrawList list;
        quad(list, 0, engine::BlendMode::normal, 0, 0, 64, 64, kBlue);
        quad(list, 0, c.blend, 0, 0, 64, 64, c.top);
        EXPECT_TRUE(near(draw(list).at(32, 32), c.expected, 1))
            << "blend " << static_cast<int>(c.blend);
    }
}

TEST_F(DrawListTest, FilterPerTexture) {
    // SDL's software renderer samples triangles nearest-only, so filtering is checked on
    // the accelerated one.
    backend_.reset();
    // The old backend is gone by now; assignment alone would destroy it only after the new one was
    // built.
    backend_ = sdl_test::make_backend("offscreen", false, {64, 64});
    if (!backend_ || backend_->is_software()) GTEST_SKIP() << "no accelerated renderer";
    // Left half black, right half white, stretched over 64 pixels: nearest keeps a hard
    // edge, linear blends across the middle.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 32; ++i) {
        // Eight columns by four rows: i % 8 is the column, and columns 0 to 3 are black.
        const std::uint8_t g = i % 8 < 4 ? 0 : 255;
        rgba.insert(rgba.end(), {g, g, g, 255});
    }
    const engine::TextureInfo t = backend_->create_texture(rgba.data(), 8, 4);
    ASSERT_TRUE(t);
    auto grey_at = [&](engine::TextureFilter filter, int x) {
        // The filter is changed on the existing texture, so this also checks that a switch takes
        // effect after creation.
        backend_->set_texture_filter(t.handle, filter);
        engine::DrawList list;
        quad(list, t.handle, engine::BlendMode::normal, 0, 0, 64, 64, {255, 255, 255, 255});
        return draw(list).at(x, 32).r;
    };
    // Each texel is 8 pixels wide and the edge is at 32, so 30 falls in column 3 and 34 in column
    // 4.
    EXPECT_EQ(grey_at(engine::TextureFilter::nearest, 30), 0);
    EXPECT_EQ(grey_at(engine::TextureFilter::nearest, 34), 255);
    // Pixel 30 lies about 0.31 of the way from the centre of column 3 to that of column 4, so
    // roughly 80; the bounds leave room for rounding.
    const int mid = grey_at(engine::TextureFilter::linear, 30);
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 200);
}

TEST_F(DrawListTest, ScreenshotIsAPngOfTheView) {
    engine::DrawList list;
    quad(list, 0, engine::BlendMode::normal, 0, 0, 64, 64, {10, 200, 30, 255});
    backend_->submit(list);
    backend_->present();
    const morvek_testing::ScratchDir dir;
    const std::string path = dir.path() + "shot.png";
    ASSERT_TRUE(backend_->screenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 64);
    Uint8 r, g, b;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_GetRGB(static_cast<Uint32*>(rgb->pixels)[32 * 64 + 32], rgb->format, &r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 30);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

TEST(SdlBackend, ScreenshotBeforeAnyFrameFailsCleanly) {
    auto backend = sdl_test::make_backend("dummy", true);
    if (!backend) GTEST_SKIP();
    engine::LogCapture log;
    const morvek_testing::ScratchDir dir;
    EXPECT_FALSE(backend->screenshot(dir.path() + "never.png"));
    EXPECT_TRUE(log.contains("no frame"));
}

TEST(SdlBackend, UndecodablePictureIsHandleZero) {
    auto backend = sdl_test::make_backend("dummy", true);
    if (!backend) GTEST_SKIP();
    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(backend->load_texture("junk.png", junk, sizeof junk));
    EXPECT_FALSE(backend->create_texture(nullptr, 4, 4));
    std::string bytes;
    ASSERT_EQ(engine::FileUtils::instance().read_file(
                  sdl_test::kSource + "/resources/pic/ad_icon.png", 1u << 20, bytes),
              engine::FileReadError::none);
    const engine::TextureInfo ok = backend->load_texture(
        "ad_icon.png", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(ok);
    EXPECT_GT(ok.width, 0);
}

}  // namespace
