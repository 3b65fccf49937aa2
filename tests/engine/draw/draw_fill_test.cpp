// What a frame fills: pictures that draw nothing stay out of the draw list, opaque ones go
// without blending, and the list counts the pixels its triangles cover.
#include "engine/core/alpha_map.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

// A 16 x 8 picture: its left half (x 0..7) opaque, x 8..11 clear, x 12..15 half transparent.
std::vector<std::uint8_t> halves() {
    std::vector<std::uint8_t> px(16 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y) {
        for (int x = 8; x < 16; ++x) px[(y * 16 + x) * 4 + 3] = x < 12 ? 0 : 128;
    }
    return px;
}

TEST(AlphaMapTest, RegionsAreOpaqueClearOrMixed) {
    const std::vector<std::uint8_t> px = halves();
    const AlphaMap map = AlphaMap::of_rgba(px.data(), 16, 8, 16 * 4);
    struct Row {
        int x0, y0, x1, y1;
        PictureAlpha expected;
    };
    for (const Row& r :
         {Row{0, 0, 8, 8, PictureAlpha::opaque}, Row{2, 3, 5, 6, PictureAlpha::opaque},
          Row{8, 0, 12, 8, PictureAlpha::clear}, Row{0, 0, 9, 8, PictureAlpha::mixed},
          Row{12, 0, 16, 8, PictureAlpha::mixed}, Row{-5, -5, 4, 4, PictureAlpha::opaque},
          Row{20, 0, 30, 8, PictureAlpha::mixed}, Row{3, 3, 3, 8, PictureAlpha::mixed}}) {
        EXPECT_EQ(map.in_rect(r.x0, r.y0, r.x1, r.y1), r.expected)
            << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    }
    const std::vector<std::uint8_t> clear(4 * 4 * 4, 0);
    EXPECT_EQ(AlphaMap::of_rgba(clear.data(), 4, 4, 16).in_rect(0, 0, 4, 4), PictureAlpha::clear);
    EXPECT_EQ(AlphaMap::all_opaque(4, 4).in_rect(1, 1, 2, 2), PictureAlpha::opaque);
    EXPECT_EQ(AlphaMap{}.in_rect(0, 0, 4, 4), PictureAlpha::mixed);
}

TEST(AlphaMapTest, NonClearBoxHoldsEveryPixelThatIsNotClear) {
    const std::vector<std::uint8_t> px = halves();
    const AlphaMap map = AlphaMap::of_rgba(px.data(), 16, 8, 16 * 4);
    struct Row {
        int x0, y0, x1, y1;
        AlphaMap::Box expected;
    };
    for (const Row& r :
         {Row{0, 0, 16, 8, {0, 0, 16, 8}}, Row{4, 2, 12, 6, {4, 2, 8, 6}}, Row{8, 0, 12, 8, {}},
          Row{7, 0, 14, 3, {7, 0, 14, 3}}, Row{-4, -4, 40, 40, {0, 0, 16, 8}}}) {
        const AlphaMap::Box b = map.non_clear_box(r.x0, r.y0, r.x1, r.y1);
        const bool same = b.x0 == r.expected.x0 && b.y0 == r.expected.y0 && b.x1 == r.expected.x1 &&
                          b.y1 == r.expected.y1;
        EXPECT_TRUE(same || (b.empty() && r.expected.empty()))
            << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1 << ": " << b.x0 << "," << b.y0
            << " " << b.x1 << "," << b.y1;
    }
    EXPECT_TRUE(AlphaMap::all_opaque(4, 4).non_clear_box(1, 1, 3, 3).x1 == 3);
}

class DrawFill : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::vector<std::uint8_t> px = halves();
        texture = TextureCache::instance().add_pixels("halves", px.data(), 16, 8);
        ASSERT_NE(texture, nullptr);
    }

    Sprite* add(Rect rect, Vec2 at) {
        Sprite* s = Sprite::create_with_texture(texture, rect);
        s->set_position(at.x, at.y);
        scene->add_child(s);
        return s;
    }

    const DrawList& draw() { return director().build_draw_list(); }

    Texture* texture = nullptr;
};

// The texel beside a region counts too: linear filtering reads it at the region's edge.
TEST_F(DrawFill, BlendFollowsThePicturesAlpha) {
    struct Row {
        Rect rect;
        std::uint8_t opacity;
        BlendMode blend;
        std::size_t quads;
        BlendMode drawn;
    };
    const Rect opaque{{1, 1}, {5, 6}}, edge{{1, 1}, {7, 6}}, clear{{9, 1}, {2, 6}};
    const Rect faded{{12, 0}, {4, 8}};
    for (const Row& r :
         {Row{opaque, 255, BlendMode::normal, 1, BlendMode::opaque},
          Row{opaque, 200, BlendMode::normal, 1, BlendMode::normal},
          Row{opaque, 255, BlendMode::additive, 1, BlendMode::additive},
          Row{edge, 255, BlendMode::normal, 1, BlendMode::normal},
          Row{faded, 255, BlendMode::normal, 1, BlendMode::normal},
          Row{clear, 255, BlendMode::normal, 0, {}}, Row{clear, 255, BlendMode::additive, 0, {}}}) {
        Sprite* s = add(r.rect, {100, 100});
        s->set_opacity(r.opacity);
        s->set_blend_mode(r.blend);
        const DrawList& list = draw();
        ASSERT_EQ(list.primitive_count(), r.quads) << r.rect.origin.x << " " << int{r.opacity};
        if (r.quads) {
            EXPECT_EQ(list.commands()[0].blend, r.drawn) << r.rect.origin.x;
        }
        s->remove_from_parent();
    }
}

TEST_F(DrawFill, NothingOffScreenOrWithoutAreaIsListed) {
    const Rect part{{0, 0}, {8, 8}};
    add(part, {-20, 100});                    // left of the 480 x 800 view
    add(part, {100, 900});                    // above it
    add(part, {490, 100});                    // right of it
    add(part, {100, 100})->set_scale_x(0);    // no width
    add(part, {100, 100})->set_scale(1e-9f);  // next to nothing
    EXPECT_EQ(draw().primitive_count(), 0u);
    add(part, {-2, 100});  // mostly off, still on screen by two pixels
    EXPECT_EQ(draw().primitive_count(), 1u);
}

TEST_F(DrawFill, FilledPixelsCountWhatIsOnScreenAndInsideClips) {
    const Rect part{{0, 0}, {8, 8}};
    add(part, {100, 100})->set_scale(10);  // 80 x 80
    add(part, {100, 100})->set_scale(10);  // the same again: overdraw counts
    add(part, {0, 100})->set_scale(10);    // half of it left of the view
    Sprite* turned = add(part, {300, 300});
    turned->set_scale(10);
    turned->set_rotation(45);  // the same area, turned
    EXPECT_NEAR(draw().filled_pixels(), 6400 * 3.5, 1);

    DrawList list;
    const Vertex q[4] = {
        {0, 0, {}, 0, 0}, {100, 0, {}, 0, 0}, {100, 100, {}, 0, 0}, {0, 100, {}, 0, 0}};
    list.add_quad(1, BlendMode::normal, q);
    list.push_clip({50, 50, 100, 100});
    list.add_quad(1, BlendMode::normal, q);
    list.pop_clip();
    EXPECT_NEAR(list.filled_pixels(), 10000 + 2500, 1e-3);
    list.set_bounds(ClipRect{0, 0, 60, 60});
    EXPECT_NEAR(list.filled_pixels(), 3600 + 100, 1e-3);
}

// A picture mostly clear around its middle is clipped to what it can draw (with the texel
// that filtering reads beside it and a pixel to spare), so its clear margin fills nothing; one
// that would save little keeps sharing its batch.
TEST_F(DrawFill, MostlyClearPicturesAreClippedToWhatTheyDraw) {
    std::vector<std::uint8_t> px(64 * 16 * 4, 0);
    for (int y = 4; y < 12; ++y) {
        for (int x = 28; x < 36; ++x) px[(y * 64 + x) * 4 + 3] = 255;
    }
    Texture* middle = TextureCache::instance().add_pixels("middle", px.data(), 64, 16);
    Sprite* s = Sprite::create_with_texture(middle, {{0, 0}, {64, 16}});
    s->set_position(240, 400);
    s->set_scale(4);  // 256 x 64 on screen, the opaque square 32 x 32
    scene->add_child(s);
    const DrawList& list = draw();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_TRUE(list.commands()[0].clipped);
    EXPECT_GE(list.filled_pixels(), 32.0 * 32);
    EXPECT_LE(list.filled_pixels(), 44.0 * 44);

    s->set_visible(false);
    Sprite* narrow = Sprite::create_with_texture(middle, {{27, 3}, {10, 10}});
    narrow->set_position(240, 400);  // more than four fifths of it may draw
    scene->add_child(narrow);
    ASSERT_EQ(draw().commands().size(), 1u);
    EXPECT_FALSE(draw().commands()[0].clipped);
}

}  // namespace
}  // namespace engine::testing
