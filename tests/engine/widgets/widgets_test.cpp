// What the loading bar, text labels and panels put in the draw list.
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_bmfont.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using Widgets = UiTest;

// Left and right x (window pixels) and u of each quad of the list.
struct QuadSpan {
    float x0, x1, u0, u1;
};

std::vector<QuadSpan> spans(const DrawList& list) {
    std::vector<QuadSpan> out;
    const auto v = list.vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back({v[i].x, v[i + 1].x, v[i].u, v[i + 1].u});
    return out;
}

TEST_F(Widgets, LoadingBarCutsItsPictureByTextureCoordinates) {
    LoadingBar* bar = LoadingBar::create(PictureSource{"ui_bar.png", "", ""});
    bar->set_anchor_point({0, 0});
    bar->set_position(100, 200);
    bar->set_content_size({200, 10});  // the 100-pixel picture stretched twice
    scene->add_child(bar);
    const struct {
        float percent;
        LoadingBar::Direction direction;
        std::vector<float> span;  // x0, x1, u0, u1; empty: nothing drawn
    } rows[] = {
        {25, LoadingBar::Direction::left, {100, 150, 0, 0.25f}},
        {25, LoadingBar::Direction::right, {250, 300, 0.75f, 1}},
        {100, LoadingBar::Direction::left, {100, 300, 0, 1}},
        {140, LoadingBar::Direction::left, {100, 300, 0, 1}},
        {0, LoadingBar::Direction::left, {}},
        {-5, LoadingBar::Direction::right, {}},
    };
    for (const auto& r : rows) {
        bar->set_percent(r.percent);
        bar->set_direction(r.direction);
        const auto quads = spans(director().build_draw_list());
        if (r.span.empty()) {
            EXPECT_TRUE(quads.empty()) << r.percent;
            continue;
        }
        ASSERT_EQ(quads.size(), 1u) << r.percent;
        EXPECT_FLOAT_EQ(quads[0].x0, r.span[0]) << r.percent;
        EXPECT_FLOAT_EQ(quads[0].x1, r.span[1]) << r.percent;
        EXPECT_FLOAT_EQ(quads[0].u0, r.span[2]) << r.percent;
        EXPECT_FLOAT_EQ(quads[0].u1, r.span[3]) << r.percent;
    }
    EXPECT_FLOAT_EQ(bar->percent(), -5);  // kept as given
}

TEST_F(Widgets, BitmapFontLabelPlacesGlyphsFromItsPage) {
    TextBMFont* label = TextBMFont::create("12 1", "ui_font.fnt");
    ASSERT_TRUE(label->has_font());
    // '1' 10 - kerning 2, '2' 11, ' ' 5, '1' 10.
    EXPECT_EQ(label->content_size(), (Size{34, 20}));
    label->set_anchor_point({0, 0});
    scene->add_child(label);
    const auto quads = spans(director().build_draw_list());
    ASSERT_EQ(quads.size(), 3u);  // the space has no picture
    EXPECT_FLOAT_EQ(quads[0].x0, 1);
    EXPECT_FLOAT_EQ(quads[1].x0, 8);
    EXPECT_FLOAT_EQ(quads[1].u0, 10 / 64.f);
    EXPECT_FLOAT_EQ(quads[1].u1, 19 / 64.f);
    EXPECT_FLOAT_EQ(quads[2].x0, 25);
    label->set_string("2");
    EXPECT_EQ(label->content_size(), (Size{11, 20}));
}

TEST_F(Widgets, BitmapFontLabelWithoutFontKeepsItsText) {
    warnings_expected = true;
    TextBMFont* label = TextBMFont::create("99", "fonts/none.fnt");
    EXPECT_FALSE(label->has_font());
    EXPECT_EQ(label->string(), "99");
    EXPECT_TRUE(log.contains("fonts/none.fnt"));
    scene->add_child(label);
    EXPECT_TRUE(director().build_draw_list().vertices().empty());
}

// A cut font, or a font whose page picture is cut, is one warning naming the damaged file,
// however many labels ask for it.
TEST_F(Widgets, DamagedFontIsOneWarningNamingTheFile) {
    warnings_expected = true;
    const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
    write_file("cut_page.png", "\x89PNG\r\n\x1a\n");
    const struct {
        const char* what;
        std::string fnt;
        const char* named;
    } cases[] = {
        {"cut font", write_file("cut.fnt", common), "cut.fnt"},
        {"cut page picture", write_file("paged.fnt", common + "page id=0 file=\"cut_page.png\"\n"),
         "cut_page.png"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(TextBMFont::create("12", c.fnt)->has_font()) << c.what;
        EXPECT_FALSE(TextBMFont::create("34", c.fnt)->has_font()) << c.what;
        ASSERT_EQ(log.warnings().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains(c.named)) << c.what << ": " << log.warnings()[0];
    }
}

TEST_F(Widgets, CharMapLayoutTable) {
    const struct {
        const char* text;
        float kerning;
        std::vector<int> cells;
        std::vector<float> xs;
        float width;
    } rows[] = {
        {"250", -1, {2, 5, 0}, {0, 37, 74}, 112},
        {"250", 0, {2, 5, 0}, {0, 38, 76}, 114},
        {"+7:", 2, {-1, 7, -1}, {0, 40, 80}, 118},  // outside the map: room but no glyph
        {"", -1, {}, {}, 0},
    };
    for (const auto& r : rows) {
        float width = -1;
        const auto glyphs = layout_char_map(r.text, '0', 10, 38, r.kerning, width);
        std::vector<int> cells;
        std::vector<float> xs;
        for (const auto& g : glyphs) cells.push_back(g.cell), xs.push_back(g.x);
        EXPECT_EQ(cells, r.cells) << r.text;
        EXPECT_EQ(xs, r.xs) << r.text;
        EXPECT_FLOAT_EQ(width, r.width) << r.text;
    }
}

TEST_F(Widgets, NumberLabelDrawsCellsOfItsCharacterMap) {
    LabelAtlas* label = LabelAtlas::create("250", "ui_digits.png", 38, 64, '0');
    label->set_additional_kerning(-1);
    EXPECT_EQ(label->cell_count(), 10);
    EXPECT_EQ(label->content_size(), (Size{112, 64}));
    label->set_position(100, 100);  // centred
    scene->add_child(label);
    const auto quads = spans(director().build_draw_list());
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].x0, 44);  // 100 - 112 / 2
    EXPECT_FLOAT_EQ(quads[0].x1, 82);
    EXPECT_FLOAT_EQ(quads[1].x0, 81);  // overlaps the first by one point
    EXPECT_FLOAT_EQ(quads[0].u0, 76 / 380.f);
    EXPECT_FLOAT_EQ(quads[1].u0, 190 / 380.f);
    EXPECT_FLOAT_EQ(quads[2].u0, 0);
}

TEST_F(Widgets, PanelFillsItsSizeWithTheBackgroundColour) {
    Panel* panel = Panel::create();
    panel->set_content_size({480, 800});
    panel->set_background_color({0, 0, 0}, 128);
    panel->set_opacity(128);
    scene->add_child(panel);
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.commands()[0].texture, 0u);
    EXPECT_EQ(list.vertices()[0].color.a, 64);  // background opacity times node opacity
    EXPECT_FLOAT_EQ(list.vertices()[2].x, 480);
}

TEST_F(Widgets, ClippingPanelCutsItsChildrenToItsBox) {
    Panel* panel = Panel::create();
    panel->set_position(10, 20);
    panel->set_content_size({100, 50});
    panel->set_clipping(true);
    Panel* inside = Panel::create();
    inside->set_content_size({300, 300});
    inside->set_background_color({255, 0, 0});
    panel->add_child(inside);
    Panel* beside = Panel::create();
    beside->set_content_size({10, 10});
    beside->set_background_color({0, 255, 0});
    scene->add_child(panel);
    scene->add_child(beside);
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& cut = list.commands()[0];
    EXPECT_TRUE(cut.clipped);
    // Window pixels, origin top left: the box's top edge is 800 - 20 - 50.
    EXPECT_EQ(cut.clip, (ClipRect{10, 730, 100, 50}));
    EXPECT_FALSE(list.commands()[1].clipped);
}

// A clipping panel placed or scaled far outside any screen clips to nothing on screen: its
// content is left out of the list, never drawn through a wrapped integer that lands on it.
TEST_F(Widgets, ClippingPanelFarAwayClipsToNothingOnScreen) {
    for (const float far : {1e30f, -1e30f, 3e9f}) {
        Panel* panel = Panel::create();
        panel->set_position(far, far);
        panel->set_content_size({100, 50});
        panel->set_clipping(true);
        Panel* inside = Panel::create();
        inside->set_content_size({10, 10});
        inside->set_background_color({255, 0, 0});
        panel->add_child(inside);
        scene->add_child(panel);
        const DrawList& list = director().build_draw_list();
        EXPECT_TRUE(list.commands().empty()) << far;
        EXPECT_EQ(list.filled_pixels(), 0) << far;
        panel->remove_from_parent();
    }
}

}  // namespace
}  // namespace engine::testing
