// Large triangles on the software renderer: split before SDL sees them, and drawn right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/draw/texture_cache.h"
#include "engine/sdl/triangle_split.h"
#include "sdl_fixture.h"

namespace {

using engine::Color4;
using engine::Vertex;

// Measures triangle splitting twice: as geometry straight from split_triangles, and as pixels read
// back from the software renderer. In the first test extent gives the longer side of a triangle's
// bounding box and area its surface, both reading three consecutive vertices, the layout the split
// writes. The second test runs the path a game frame takes: create_texture, a draw list, submit,
// then read_pixels. It is skipped when the dummy video driver yields no backend.
float extent(const Vertex* t) {
    const auto [x0, x1] = std::minmax({t[0].x, t[1].x, t[2].x});
    const auto [y0, y1] = std::minmax({t[0].y, t[1].y, t[2].y});
    return std::max(x1 - x0, y1 - y0);
}

// Half the cross product of two edges. The absolute value drops the winding, so a mirrored piece
// would still count as positive.
float area(const Vertex* t) {
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) -
                     (t[2].x - t[0].x) * (t[1].y - t[0].y)) /
           2;
}

// A quad whose texture coordinates follow its corners: u = x / w, v = y / h.
std::vector<Vertex> quad(float w, float h) {
    return {{0, 0, {}, 0, 0}, {w, 0, {}, 1, 0}, {w, h, {}, 1, 1}, {0, h, {}, 0, 1}};
}

TEST(TriangleSplit, SmallTrianglesPassAndLargeOnesFitTheSideWithTheSameMapping) {
    struct Case {
        float w, h;
        std::size_t triangles;
    };
    // 128 x 128 sits on the limit and stays whole; 129 x 64 is one over, so its 2 triangles become
    // 8. For 480 x 800 the 64 pieces per triangle match 8 divisions per edge: 800 / 8 = 100 fits
    // in 128, while 800 / 4 = 200 does not.
    const Case cases[] = {{100, 100, 2}, {128, 128, 2}, {129, 64, 8}, {480, 800, 2 * 64}};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<Vertex> corners = quad(c.w, c.h);
        std::vector<Vertex> out;
        engine::sdl::split_triangles(corners, indices, 128, out);
        ASSERT_EQ(out.size(), 3 * c.triangles);
        float total = 0;
        for (std::size_t i = 0; i < out.size(); i += 3) {
            EXPECT_LE(extent(&out[i]), 128.0f);
            total += area(&out[i]);
        }
        // The pieces must add up to the quad, 384000 for 480 x 800, so a lost or doubled piece
        // shows here.
        EXPECT_FLOAT_EQ(total, c.w * c.h);
        for (const Vertex& v : out) {
            EXPECT_NEAR(v.u, v.x / c.w, 1e-5);
            EXPECT_NEAR(v.v, v.y / c.h, 1e-5);
        }
    }
}

// SDL 2.26's software renderer crashed on this: a full-view shade cut from the far corner of
// a 2048 atlas, as the game's dialogs draw it.
TEST(TriangleSplit, SoftwareRendererDrawsAFullViewQuadFromABigAtlasCorner) {
    auto backend = sdl_test::make_backend("dummy", true, {480, 800});
    if (!backend) GTEST_SKIP() << "no dummy video driver";
    constexpr int kSide = 2048;
    // Texels outside the corner square stay fully transparent, so sampling the wrong place cannot
    // give the expected colour.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    for (int y = 1800; y < kSide; ++y) {
        for (int x = 1800; x < kSide; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
        }
    }
    const engine::TextureInfo texture = backend->create_texture(rgba.data(), kSide, kSide);
    ASSERT_NE(texture.handle, 0u);
    const Color4 white{255, 255, 255, 255};
    // In texels this is about x 1867 to 1875 and y 1982 to 1991, well inside the square that
    // starts at 1800.
    const float u0 = 0.9115f, u1 = 0.9155f, v0 = 0.9678f, v1 = 0.9720f;
    const Vertex corners[4] = {{-40, 1800, white, u0, v1},
                               {520, 1800, white, u1, v1},
                               {520, -1000, white, u1, v0},
                               {-40, -1000, white, u0, v0}};
    engine::DrawList list;
    list.add_quad(texture.handle, engine::BlendMode::normal, corners);
    backend->submit(list);
    engine::sdl::FramePixels frame;
    ASSERT_TRUE(backend->read_pixels(frame));
    for (const auto& [x, y] : {std::pair{0, 0}, {240, 400}, {479, 799}}) {
        EXPECT_EQ(frame.at(x, y), (Color4{200, 100, 50, 255})) << x << "," << y;
    }
}

}  // namespace
