// Sprites into the draw list: positions in window pixels, texture coordinates,
// colour with opacity folded in, blend, order and batching.
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture_cache.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class SpriteDraw : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::vector<std::uint8_t> pixels(64 * 32 * 4, 255);
        texture = TextureCache::instance().add_pixels("atlas", pixels.data(), 64, 32);
        other = TextureCache::instance().add_pixels("other", pixels.data(), 64, 32);
        ASSERT_NE(texture, nullptr);
    }

    const DrawList& draw() { return director().build_draw_list(); }

    Texture* texture = nullptr;
    Texture* other = nullptr;
};

TEST_F(SpriteDraw, QuadInWindowPixelsWithYFlipped) {
    Sprite* s = Sprite::create_with_texture(texture, {{16, 8}, {32, 16}});
    s->set_position(100, 700);  // centred: spans x 84..116, y 692..708 in engine points
    scene->add_child(s);
    const DrawList& list = draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    const Vertex& lower_left = list.vertices()[0];
    const Vertex& upper_right = list.vertices()[2];
    EXPECT_FLOAT_EQ(lower_left.x, 84);
    EXPECT_FLOAT_EQ(lower_left.y, 800 - 692);
    EXPECT_FLOAT_EQ(upper_right.x, 116);
    EXPECT_FLOAT_EQ(upper_right.y, 800 - 708);
    EXPECT_FLOAT_EQ(lower_left.u, 16.0f / 64);
    EXPECT_FLOAT_EQ(lower_left.v, 24.0f / 32);  // v grows down the picture
    EXPECT_FLOAT_EQ(upper_right.u, 48.0f / 64);
    EXPECT_FLOAT_EQ(upper_right.v, 8.0f / 32);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, texture->handle());
    EXPECT_EQ(list.commands()[0].index_count, 6u);
}

// A node that snaps to pixels puts its origin, and so its children's shared edges, on a whole
// pixel of the frame (at scale 2.25 a design unit of 14 falls on a pixel centre); turned, it
// is left as it is.
TEST_F(SpriteDraw, SnappedNodesDrawFromAWholePixel) {
    backend.set_frame_pixels({1080, 1800});  // 2.25 pixels a point
    Node* board = Node::create();
    board->set_position(14, 20);
    scene->add_child(board);
    Sprite* s = Sprite::create_with_texture(texture, {{0, 0}, {32, 16}});
    s->set_anchor_point({0, 0});
    board->add_child(s);
    struct Case {
        bool snap;
        float rotation, x, y;  // the first vertex, the picture's lower left
    };
    for (const Case c : {Case{false, 0, 31.5f, 1755}, Case{true, 0, 32, 1755},
                         Case{true, 180, 31.5f, 1755}}) {
        board->set_snap_to_pixel(c.snap);
        board->set_rotation(c.rotation);
        const auto v = draw().vertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(v[0].x, c.x, 1e-3f) << c.snap << " " << c.rotation;
        EXPECT_NEAR(v[0].y, c.y, 1e-3f);
        if (c.rotation == 0) {
            EXPECT_NEAR(v[2].x - v[0].x, 72, 1e-3f) << "its size unchanged";
        }
    }
}

TEST_F(SpriteDraw, RotatedAndTrimmedFrame) {
    SpriteFrame f;
    f.texture = texture;
    f.rect = {{0, 0}, {20, 10}};  // stored turned: 10 wide, 20 tall in the texture
    f.rotated = true;
    f.offset = {2, 0};
    f.original_size = {30, 10};
    Sprite* s = Sprite::create_with_frame(f);
    s->set_anchor_point({0, 0});
    scene->add_child(s);
    EXPECT_EQ(s->content_size(), (Size{30, 10}));
    const auto v = draw().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 7);  // (30 - 20) / 2 + 2
    EXPECT_FLOAT_EQ(v[1].x, 27);
    // The picture's lower left is the region's top left; its lower right the bottom left.
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 0);
    EXPECT_FLOAT_EQ(v[1].u, 0);
    EXPECT_FLOAT_EQ(v[1].v, 20.0f / 32);
    EXPECT_FLOAT_EQ(v[2].u, 10.0f / 64);

    // Flipped, the picture mirrors inside its trimmed place; a larger content size centres
    // it without stretching.
    s->set_flipped_y(true);
    s->set_content_size({40, 20});
    const auto f2 = draw().vertices();
    ASSERT_EQ(f2.size(), 4u);
    EXPECT_FLOAT_EQ(f2[0].x, 12);
    EXPECT_FLOAT_EQ(f2[1].x, 32);
    EXPECT_FLOAT_EQ(f2[2].y - f2[1].y, -10);  // window y runs down
    EXPECT_FLOAT_EQ(f2[0].u, 10.0f / 64);     // the picture's upper left, now at the bottom
    EXPECT_FLOAT_EQ(f2[0].v, 0);
    EXPECT_FLOAT_EQ(f2[1].u, 10.0f / 64);
    EXPECT_FLOAT_EQ(f2[1].v, 20.0f / 32);
}

TEST_F(SpriteDraw, FlipSwapsTextureCoordinates) {
    Sprite* s = Sprite::create_with_texture(texture);
    s->set_flipped_x(true);
    scene->add_child(s);
    const auto v = draw().vertices();
    EXPECT_FLOAT_EQ(v[0].u, 1);
    EXPECT_FLOAT_EQ(v[1].u, 0);
}

TEST_F(SpriteDraw, ColourAndCascadedOpacityAreFolded) {
    Node* parent = Node::create();
    parent->set_opacity(128);
    scene->add_child(parent);
    Sprite* s = Sprite::create_with_texture(texture);
    s->set_color({255, 0, 10});
    s->set_opacity(255);
    parent->add_child(s);
    const Color4 c = draw().vertices()[0].color;
    EXPECT_EQ(c, (Color4{255, 0, 10, 128}));
}

TEST_F(SpriteDraw, OrderBlendAndBatching) {
    auto add = [&](Texture* t, int z, BlendMode blend) {
        Sprite* s = Sprite::create_with_texture(t);
        s->set_blend_mode(blend);
        scene->add_child(s, z);
        return s;
    };
    add(texture, 0, BlendMode::normal);
    add(texture, 0, BlendMode::normal);
    add(texture, 2, BlendMode::additive);
    add(other, 1, BlendMode::normal);
    add(texture, -1, BlendMode::normal);
    const auto cmds = draw().commands();
    // Drawn: z -1, z 0, z 0 (one run), z 1 other texture, z 2 additive.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].index_count, 18u);
    EXPECT_EQ(cmds[1].texture, other->handle());
    EXPECT_EQ(cmds[2].blend, BlendMode::additive);
}

TEST_F(SpriteDraw, InvisibleAndTransparentDrawNothing) {
    Node* hidden = Node::create();
    hidden->set_visible(false);
    scene->add_child(hidden);
    hidden->add_child(Sprite::create_with_texture(texture));
    Sprite* clear = Sprite::create_with_texture(texture);
    clear->set_opacity(0);
    scene->add_child(clear);
    EXPECT_EQ(draw().primitive_count(), 0u);
}

TEST_F(SpriteDraw, MissingFrameGivesAnEmptySpriteAndOneLogLine) {
    warnings_expected = true;
    Sprite* s = Sprite::create_with_frame_name("nope.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->has_texture());
    scene->add_child(s);
    EXPECT_EQ(draw().primitive_count(), 0u);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.contains("nope.png"));
}

TEST_F(SpriteDraw, FramesFromTheCache) {
    SpriteFrameCache::instance().add_frame("cell.png",
                                           SpriteFrame::from_rect(texture, {{0, 0}, {8, 8}}));
    Sprite* s = Sprite::create_with_frame_name("cell.png");
    EXPECT_EQ(s->content_size(), (Size{8, 8}));
    EXPECT_TRUE(s->set_sprite_frame("cell.png"));
    EXPECT_EQ(SpriteFrameCache::instance().find("cell.png")->texture, texture);
}

// A sprite kind of the game's own: set up from a frame name after construction, and thrown
// away by its maker when the frame is missing.
class SymbolSprite : public Sprite {
public:
    static SymbolSprite* create(std::string_view frame_name) {
        auto* s = new SymbolSprite;
        if (!s->set_sprite_frame(frame_name)) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    SymbolSprite() { ++live; }
    ~SymbolSprite() override { --live; }
    inline static int live = 0;
};

TEST_F(SpriteDraw, OwnSpriteKindFromAFrameNameOrNone) {
    warnings_expected = true;
    SymbolSprite::live = 0;
    SpriteFrameCache::instance().add_frame("f05.png",
                                           SpriteFrame::from_rect(texture, {{8, 0}, {8, 16}}));
    SymbolSprite* shown = SymbolSprite::create("f05.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->content_size(), (Size{8, 16}));
    EXPECT_EQ(SymbolSprite::create("f99.png"), nullptr);
    EXPECT_EQ(SymbolSprite::live, 1);
    EXPECT_TRUE(log.contains("f99.png"));

    EXPECT_FALSE(shown->set_sprite_frame("f98.png"));  // keeps what it showed
    EXPECT_EQ(shown->sprite_frame().rect, (Rect{{8, 0}, {8, 16}}));
    // Centred on its position like any sprite, though made without Sprite::create.
    shown->set_position(100, 700);
    scene->add_child(shown);
    const DrawList& list = draw();
    EXPECT_EQ(list.primitive_count(), 1u);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices()[0].x, 96);
    EXPECT_FLOAT_EQ(list.vertices()[0].y, 800 - 692);
    backend.step_frame();
    EXPECT_EQ(SymbolSprite::live, 1);  // its parent holds it
}

TEST_F(SpriteDraw, SteadySceneBuildsWithoutGrowing) {
    for (int i = 0; i < 50; ++i)
        scene->add_child(Sprite::create_with_texture(i % 2 ? texture : other));
    const Vertex* first = draw().vertices().data();
    draw();
    EXPECT_EQ(draw().vertices().data(), first);  // capacity reused
}

TEST_F(SpriteDraw, ClipRectanglesNestAndSplitRuns) {
    DrawList list;
    const Vertex q[4] = {
        {60, 60, {}, 0, 0}, {70, 60, {}, 0, 0}, {70, 70, {}, 0, 0}, {60, 70, {}, 0, 0}};
    list.add_quad(1, BlendMode::normal, q);
    list.push_clip({0, 0, 100, 100});
    list.add_quad(1, BlendMode::normal, q);
    list.push_clip({50, 50, 100, 100});
    list.add_quad(1, BlendMode::normal, q);
    list.pop_clip();
    list.pop_clip();
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_FALSE(list.commands()[0].clipped);
    EXPECT_EQ(list.commands()[2].clip, (ClipRect{50, 50, 50, 50}));
}

TEST_F(SpriteDraw, TrianglesWithBadIndicesAreDropped) {
    DrawList list;
    const Vertex v[3] = {};
    const int good[] = {0, 1, 2};
    const int bad[] = {0, 1, 5};
    list.add_triangles(1, BlendMode::normal, v, good);
    list.add_triangles(1, BlendMode::normal, v, bad);
    EXPECT_EQ(list.indices().size(), 3u);
}

}  // namespace
}  // namespace engine::testing
