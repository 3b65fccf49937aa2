// The UI toolkit on the headless engine with the shipped resources; timed layouts run on the
// virtual clock.
#include "ui/pui.h"

#include <fstream>
#include <string>

#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/effects/emitter_config.h"
#include "engine/effects/particle_system.h"
#include "engine/engine_fixture.h"
#include "engine/layout/layout_loader.h"
#include "engine/core/file_utils.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item.h"
#include "host/host.h"
#include "host/recording_host.h"

namespace {

using namespace engine;

// Runs on the engine fixture with the shipped resources as the resource root, and adds helpers for
// named nodes and for layout documents that a test writes itself.
class PuiTest : public engine::testing::EngineTest {
protected:
    // The backend's reset at the end forgets the root and every cached document.
    void SetUp() override {
        FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
        EngineTest::SetUp();
    }

    // Returns the full path, ready for the PUI calls. The name is appended directly, so the
    // writable directory has to end with a separator. The stream is a temporary that closes at the
    // end of its statement, so the file is complete when the path is returned.
    std::string write_file(const std::string& name, const std::string& text) {
        const std::string path = backend.writable_directory() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    Node* named(const std::string& name) {
        Node* node = Node::create();
        node->set_name(name);
        return node;
    }

private:
};

// 40 frames; the child "mark" moves x from 0 to 40, one point per frame.
constexpr const char* kMovie = R"({
  "root": { "name": "movie", "size": [200, 100], "children": [ { "name": "mark" } ] },
  "timeline": { "duration": 40, "tracks": [
    { "node": "mark", "property": "x", "keys": [ { "frame": 0, "value": 0 },
                                                 { "frame": 40, "value": 40 } ] } ] }
})";

TEST_F(PuiTest, FindByNameIsDepthFirstRootFirst) {
    // A null root is a valid question with the answer "not found".
    EXPECT_EQ(PUI::of_find_by_name(nullptr, "x"), nullptr);

    Node* root = named("root");
    scene->add_child(root);
    Node* first = named("a");
    // Two nodes share the name "twin", one a level deeper but in the first subtree, so the result
    // tells a depth-first search from one that goes level by level.
    Node* deep = named("twin");
    Node* shallow = named("twin");
    Node* empty = named("");
    root->add_child(first);
    first->add_child(deep);
    root->add_child(shallow);
    root->add_child(empty);

    EXPECT_EQ(PUI::of_find_by_name(root, "root"), root);
    EXPECT_EQ(PUI::of_find_by_name(root, "twin"), deep);  // whole first subtree before siblings
    EXPECT_EQ(PUI::of_find_by_name(shallow, "twin"), shallow);
    // An empty name is matched like any other and finds the node named "", rather than being
    // turned away or matching the root.
    EXPECT_EQ(PUI::of_find_by_name(root, ""), empty);
    // Names must match in full: neither the shorter "tw" nor the longer "twins" finds "twin".
    EXPECT_EQ(PUI::of_find_by_name(root, "tw"), nullptr);
    EXPECT_EQ(PUI::of_find_by_name(root, "twins"), nullptr);

    // Reordering children changes which match comes first.
    shallow->set_local_z_order(-1);
    // With z order -1, shallow now comes before first among the children of root, so the search
    // meets it before it goes down to deep.
    EXPECT_EQ(PUI::of_find_by_name(root, "twin"), shallow);
}

TEST_F(PuiTest, FindByNameHasNoDepthLimit) {
    Node* node = scene;
    // Builds a single chain 5000 levels deep and names its last node, so a search with a limit on
    // depth would return null.
    for (int i = 0; i < 5000; ++i) {
        Node* child = Node::create();
        node->add_child(child);
        node = child;
    }
    node->set_name("bottom");
    EXPECT_EQ(PUI::of_find_by_name(scene, "bottom"), node);
}

TEST_F(PuiTest, SpritesScaleToTheRequestedSizePerAxis) {
    // The size without any scaling, against which the expected scales are worked out.
    const Size natural = Sprite::create("pic/ad_icon.png")->content_size();
    ASSERT_GT(natural.width, 0);
    // A requested size above zero gives requested / natural as the scale of that axis; zero or a
    // negative size leaves the axis at 1. Twice the natural width with height 0 therefore gives 2
    // and 1, and -5 by -1 gives 1 and 1.
    struct Case {
        float width, height, scale_x, scale_y;
    } cases[] = {
        {0, 40, 1, 40 / natural.height},
        {natural.width * 2, 0, 2, 1},
        {-5, -1, 1, 1},
        {natural.width / 2, natural.height * 3, 0.5f, 3},
    };
    for (const Case& c : cases) {
        Sprite* s = PUI::of_create_sprite_by_position(scene, 12, 34, c.width, c.height,
                                                      "pic/ad_icon.png", 5);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->parent(), scene);
        EXPECT_EQ(s->local_z_order(), 5);
        EXPECT_EQ(s->position(), (Vec2{12, 34}));
        EXPECT_FLOAT_EQ(s->scale_x(), c.scale_x) << c.width;
        EXPECT_FLOAT_EQ(s->scale_y(), c.scale_y) << c.height;
    }

    // The frames have to be in the cache before a sprite can be made from a frame name, so the
    // sheet is loaded first and the lookup is asserted.
    PUI::of_add_cache("tex/symbol_tex");
    ASSERT_NE(SpriteFrameCache::instance().find("f00.png"), nullptr);
    Sprite* plain = PUI::of_create_sprite_by_position_frame(scene, 1, 2, "f00.png", 3);
    // The overload with a size follows the same rule as the one for files: width 0 keeps scale 1,
    // and height 20 is divided by the frame's own height.
    Sprite* sized = PUI::of_create_sprite_by_position_frame(scene, 1, 2, 0, 20, "f00.png", 3);
    EXPECT_TRUE(plain->has_texture());
    EXPECT_EQ(plain->scale_x(), 1);
    EXPECT_FLOAT_EQ(sized->scale_y(), 20 / plain->content_size().height);
    EXPECT_EQ(sized->scale_x(), 1);
}

TEST_F(PuiTest, RectSpritesAreCentredAndFillTheRectangle) {
    PUI::of_add_cache("tex/symbol_tex");
    const Rect rect{{100, 200}, {60, 30}};
    Sprite* file = PUI::of_create_sprite_by_rect(scene, rect, "pic/ad_icon.png", 2);
    ASSERT_TRUE(file->has_texture());
    // The position is the middle of the rectangle, not its corner: 100 + 60 / 2 = 130 and 200 + 30
    // / 2 = 215.
    EXPECT_EQ(file->position(), (Vec2{130, 215}));
    EXPECT_FLOAT_EQ(file->scale_x(), 60.0f / file->texture()->pixel_width());
    EXPECT_FLOAT_EQ(file->scale_y(), 30.0f / file->texture()->pixel_height());

    Sprite* frame = PUI::of_create_sprite_by_rect_frame(scene, rect, "f00.png", 2);
    EXPECT_EQ(frame->position(), (Vec2{130, 215}));
    // Scale times content size must give back the 60 by 30 of the rectangle. The frame's own size
    // is used here, since a frame can be a small part of its texture.
    EXPECT_FLOAT_EQ(frame->scale_x() * frame->content_size().width, 60);
    EXPECT_FLOAT_EQ(frame->scale_y() * frame->content_size().height, 30);
}

TEST_F(PuiTest, MissingPicturesGiveEmptySpritesWithAFiniteScale) {
    // The pictures asked for below do not exist, so warnings are part of the expected outcome of
    // this test.
    warnings_expected = true;
    // An empty sprite has no picture size to divide 50 by, so the scale must stay at 1 instead of
    // becoming infinite.
    Sprite* file = PUI::of_create_sprite_by_position(scene, 0, 0, 50, 50, "pic/none.png", 0);
    Sprite* frame = PUI::of_create_sprite_by_rect_frame(scene, {{0, 0}, {10, 10}}, "none.png", 0);
    Sprite* rect = PUI::of_create_sprite_by_rect(scene, {{0, 0}, {10, 10}}, "pic/none.png", 0);
    for (Sprite* s : {file, frame, rect}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->has_texture());
        EXPECT_EQ(s->scale_x(), 1);
        EXPECT_EQ(s->scale_y(), 1);
    }
    backend.step_frame();  // draws nothing, no crash

    EXPECT_EQ(PUI::of_create_sprite_by_position(nullptr, 0, 0, "pic/ad_icon.png", 0), nullptr);
    EXPECT_EQ(PUI::of_create_number_score_adding(nullptr, 0, 0, 1, 0, "1"), nullptr);
    // A missing layout differs from a missing picture: the caller gets null here, while a missing
    // picture still gives a sprite in the scene. Callers must check the result of the movie and
    // dialog calls.
    EXPECT_EQ(PUI::of_create_movie_by_csb_once(scene, "csb_ui1/none.csb", 0, 0, 0, 1), nullptr);
    EXPECT_EQ(PUI::of_create_dialog(scene, "csb_ui1/none.csb", 0, 1, 30), nullptr);
}

TEST_F(PuiTest, MenuItemsArePlacedAndSized) {
    Menu* menu = Menu::create();
    scene->add_child(menu);
    // A null item is handed back as null by all three forms, and the menu gains no child from
    // them.
    EXPECT_EQ(PUI::of_set_menuitemimage(menu, 1, 2, 3, nullptr), nullptr);
    EXPECT_EQ(PUI::of_set_menuitemimage(menu, 1, 2, 10, 10, 3, nullptr), nullptr);
    EXPECT_EQ(PUI::of_set_menuitemsprite(menu, 1, 2, 3, nullptr), nullptr);
    EXPECT_EQ(menu->child_count(), 0u);

    auto* item = MenuItemImage::create("pic/ad_icon.png", "", "");
    const Size natural = item->content_size();
    ASSERT_GT(natural.height, 0);
    // Sizes work as for sprites: width 0 keeps scale 1, and half the natural height gives 0.5. The
    // return value is the item that was passed in, now a child of the menu.
    EXPECT_EQ(PUI::of_set_menuitemimage(menu, 50, 60, 0, natural.height / 2, 4, item), item);
    EXPECT_EQ(item->parent(), menu);
    EXPECT_EQ(item->local_z_order(), 4);
    EXPECT_EQ(item->position(), (Vec2{50, 60}));
    EXPECT_EQ(item->scale_x(), 1);
    EXPECT_FLOAT_EQ(item->scale_y(), 0.5f);

    auto* other = MenuItemImage::create("pic/ad_icon.png", "", "");
    // Without a menu the result is null and the item gets no parent, so the next call can still
    // add the same item.
    EXPECT_EQ(PUI::of_set_menuitemimage(nullptr, 0, 0, 0, other), nullptr);
    EXPECT_EQ(PUI::of_set_menuitemsprite(menu, 7, 8, 1, other), other);
    EXPECT_EQ(other->position(), (Vec2{7, 8}));
}

TEST_F(PuiTest, NumberLabelsUseTheirDigitAtlasAndOverlapByOnePoint) {
    using Make = LabelAtlas* (*)(Node*, float, float, float, int, std::string_view);
    // The four functions have the same signature, so one table of function pointers runs them
    // through the same checks. What differs is the size of a digit cell in each atlas.
    struct Case {
        Make make;
        float cell_width, cell_height;
    } cases[] = {
        {PUI::of_create_number_score_adding, 38, 64},
        {PUI::of_create_number_level, 26, 33},
        {PUI::of_create_number_level_little, 22, 28},
        {PUI::of_create_number_target, 43, 52},
    };
    for (const Case& c : cases) {
        LabelAtlas* label = c.make(scene, 11, 22, 1.5f, 7, "250");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parent(), scene);
        EXPECT_EQ(label->local_z_order(), 7);
        EXPECT_EQ(label->position(), (Vec2{11, 22}));
        EXPECT_EQ(label->scale_x(), 1.5f);
        EXPECT_EQ(label->scale_y(), 1.5f);
        EXPECT_EQ(label->string(), "250");
        // Each digit moves one point into the one before it. With cells 38 wide, the three glyphs
        // of "250" start at 0, 37 and 74.
        EXPECT_EQ(label->additional_kerning(), -1);
        EXPECT_EQ(label->cell_count(), 10);
        ASSERT_EQ(label->glyphs().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // The cell index is the value of the digit, so "250" uses cells 2, 5 and 0.
            EXPECT_EQ(label->glyphs()[i].cell, "250"[i] - '0');
            EXPECT_FLOAT_EQ(label->glyphs()[i].x, i * (c.cell_width - 1));
        }
        EXPECT_FLOAT_EQ(label->content_size().height, c.cell_height);
    }
    // Only digits have glyphs; other characters keep their room and draw nothing.
    LabelAtlas* mixed = PUI::of_create_number_score_adding(scene, 0, 0, 1, 0, "+5");
    // The plus sign keeps an entry of its own in the glyph list, with cell -1, so the list is as
    // long as the text.
    ASSERT_EQ(mixed->glyphs().size(), 2u);
    EXPECT_EQ(mixed->glyphs()[0].cell, -1);
    EXPECT_EQ(mixed->glyphs()[1].cell, 5);
}

TEST_F(PuiTest, MovieOncePlaysToItsLastFrameThenLeavesNothing) {
    const std::string file = write_file("movie.csb", kMovie);
    // The probe is the parent so that its child count tells whether the movie is still there: the
    // movie is its one child.
    engine::testing::Probe* probe = engine::testing::Probe::create();
    scene->add_child(probe);
    Node* movie = PUI::of_create_movie_by_csb_once(probe, file, 30, 40, 6, 2);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->parent(), probe);
    EXPECT_EQ(movie->position(), (Vec2{30, 40}));
    EXPECT_EQ(movie->scale_x(), 2);
    EXPECT_EQ(movie->local_z_order(), 6);
    Node* mark = PUI::of_find_by_name(movie, "mark");

    // The movie runs at 60 frames a second and "mark" moves one point per frame, so 20 / 60 of a
    // second puts it at x = 20.
    backend.run_for(20.0 / 60);
    EXPECT_FLOAT_EQ(mark->position().x, 20);
    backend.run_for(19.0 / 60);
    // After 20 + 19 = 39 frames the movie must still be in place, one frame before its end.
    EXPECT_EQ(probe->child_count(), 1u);
    backend.run_for(1.0 / 60);  // frame 40: the end
    // One more frame is stepped before counting, so the removal may come a frame after the last
    // one is reached. From here on mark must not be used, as it went with the movie.
    backend.step_frame();
    EXPECT_EQ(probe->child_count(), 0u);
}

TEST_F(PuiTest, MovieRepeatForeverLoopsAndStays) {
    Node* movie = PUI::of_create_movie_by_csb_repeatforever(scene, write_file("movie.csb", kMovie),
                                                            0, 0, 0, 1);
    ASSERT_NE(movie, nullptr);
    Node* mark = PUI::of_find_by_name(movie, "mark");
    // Three rounds of 40 frames and 10 more make 130 frames. A looping movie is then at frame 10
    // of its fourth round, so mark is at x = 10; one that had stopped would show 40.
    backend.run_for(3 * 40.0 / 60 + 10.0 / 60);
    EXPECT_EQ(movie->parent(), scene);
    EXPECT_FLOAT_EQ(mark->position().x, 10);
}

TEST_F(PuiTest, DialogsAreCentredAndStopAtTheirEndFrame) {
    const std::string file = write_file("dialog.csb", kMovie);
    backend.set_view_size({480, 800});
    // Read after the view size is set, because the dialogs are centred in the visible size that
    // results from it.
    const Size visible = Director::instance().visible_size();

    Node* partial = PUI::of_create_dialog(scene, file, 9, 1.5f, 30);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->local_z_order(), 9);
    EXPECT_EQ(partial->scale_x(), 1.5f);
    // The layout is 200 by 100 and its position is a corner, so the scaled size is taken off
    // before halving. In a visible area of 480 by 800, scale 1.5 would give x = (480 - 300) / 2 =
    // 90 and y = (800 - 150) / 2 = 325.
    EXPECT_FLOAT_EQ(partial->position().x, (visible.width - 200 * 1.5f) / 2);
    EXPECT_FLOAT_EQ(partial->position().y, (visible.height - 100 * 1.5f) / 2);
    // An end frame of -1 means play to the end of the timeline, here frame 40, while the other
    // dialog stops at frame 30.
    Node* whole = PUI::of_create_dialog(scene, file, 9, 1, -1);

    // Two seconds are 120 frames, far past both end frames, so a dialog that looped or ran on
    // would show another x.
    backend.run_for(2.0);
    EXPECT_FLOAT_EQ(PUI::of_find_by_name(partial, "mark")->position().x, 30);
    EXPECT_FLOAT_EQ(PUI::of_find_by_name(whole, "mark")->position().x, 40);
    // Dialogs stay open after their opening animation.
    EXPECT_EQ(partial->parent(), scene);
    EXPECT_EQ(whole->parent(), scene);
}

TEST_F(PuiTest, ButtonsOffAndOnStopAtButtonsAndMenus) {
    Node* root = Node::create();
    scene->add_child(root);
    Node* group = Node::create();
    root->add_child(group);
    Button* outer = Button::create();
    Button* inner = Button::create();  // inside a button: never visited
    outer->add_child(inner);
    group->add_child(outer);
    Menu* menu = Menu::create();
    MenuItem* item = make_node<MenuItem>();
    // Disabled before the first call, so that the later enabling can show that it leaves a menu's
    // items as they were.
    item->set_enabled(false);
    MenuItem* live = make_node<MenuItem>();
    menu->add_child(item);
    menu->add_child(live);
    root->add_child(menu);
    Button* loose = Button::create();
    root->add_child(loose);

    PUI::of_set_buttons_disabled(nullptr);
    PUI::of_set_buttons_disabled(root);
    EXPECT_FALSE(outer->is_enabled());
    EXPECT_TRUE(inner->is_enabled());
    // A menu is switched as a whole and its items are not visited: live stays enabled inside a
    // disabled menu.
    EXPECT_FALSE(menu->is_enabled());
    EXPECT_FALSE(item->is_enabled());
    EXPECT_TRUE(live->is_enabled());
    EXPECT_FALSE(loose->is_enabled());

    // Switched off by hand, so that enabling the tree would reveal a walk that goes on below a
    // button. It must still be off afterwards.
    inner->set_enabled(false);
    PUI::of_set_buttons_enabled(root);
    EXPECT_TRUE(outer->is_enabled());
    EXPECT_FALSE(inner->is_enabled());
    EXPECT_TRUE(menu->is_enabled());
    EXPECT_FALSE(item->is_enabled());
    EXPECT_TRUE(loose->is_enabled());

    // The root itself counts.
    PUI::of_set_buttons_disabled(loose);
    EXPECT_FALSE(loose->is_enabled());
}

TEST_F(PuiTest, RemoveParticlesCapsAndHidesSystemsBelowTheRoot) {
    // The limit of 50 leaves room for the totals of up to 40 that make sets on the systems below.
    EmitterConfig config;
    config.max_particles = 50;
    auto make = [&](int total) {
        ParticleSystem* p = ParticleSystem::create_with_config(config);
        p->set_total_particles(total);
        return p;
    };
    ParticleSystem* root = make(40);  // the root itself is not touched
    scene->add_child(root);
    ParticleSystem* direct = make(40);
    // Already under the cap of 3, so its total must stay at 2 and not be raised to 3, although it
    // is hidden like the others.
    ParticleSystem* small = make(2);
    Node* holder = Node::create();
    ParticleSystem* nested = make(10);
    ParticleSystem* under_system = make(10);  // below a system: not visited
    root->add_child(direct);
    root->add_child(small);
    root->add_child(holder);
    // A plain node is passed through on the way down, so nested is reached, but holder itself
    // stays visible.
    holder->add_child(nested);
    direct->add_child(under_system);

    PUI::of_remove_particles(nullptr);
    PUI::of_remove_particles(root);
    EXPECT_EQ(root->total_particles(), 40);
    EXPECT_TRUE(root->is_visible());
    for (ParticleSystem* p : {direct, nested}) {
        // Totals are cut to at most 3: direct goes from 40 to 3 and nested from 10 to 3.
        EXPECT_EQ(p->total_particles(), 3);
        EXPECT_FALSE(p->is_visible());
    }
    EXPECT_EQ(small->total_particles(), 2);
    EXPECT_FALSE(small->is_visible());
    EXPECT_EQ(under_system->total_particles(), 10);
    EXPECT_TRUE(holder->is_visible());
}

TEST_F(PuiTest, AdAreaGoesToTheHostInWholeWorldPoints) {
    host::RecordingHost recording;
    // Declared after the recording, so it is destroyed first and the recording outlives its
    // installation.
    host::ScopedInstall installed(recording);

    PUI::of_show_ad_ori(nullptr, nullptr);
    EXPECT_TRUE(recording.calls().empty());

    // Position and size are taken through the parent into world points, then cut to whole numbers.
    // In the second case x = 100 + 10 * 2 = 120, y = 50 + 20 * 2 = 90, and 150 by 125 becomes 300
    // by 250. The third shows that cutting goes towards zero: -10.75 becomes -10, not -11, and
    // -0.5 becomes 0.
    struct Case {
        Vec2 parent_position;
        float parent_scale;
        Vec2 position;
        Size size;
        std::vector<int64_t> expected;
    } cases[] = {
        {{0, 0}, 1, {10.5f, 20.25f}, {300, 250}, {10, 20, 300, 250}},
        {{100, 50}, 2, {10, 20}, {150, 125}, {120, 90, 300, 250}},
        {{0, 0}, 1, {-10.75f, -0.5f}, {20.5f, 1.25f}, {-10, 0, 20, 1}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->set_position(c.parent_position);
        parent->set_scale(c.parent_scale);
        scene->add_child(parent);
        Node* area = Node::create();
        area->set_position(c.position);
        area->set_content_size(c.size);
        parent->add_child(area);
        // Emptied in each round, so that the count of one below belongs to this case alone.
        recording.clear();
        PUI::of_show_ad_ori(area, parent);
        ASSERT_EQ(recording.calls().size(), 1u);
        EXPECT_EQ(recording.calls()[0].method, "of_oriad_play");
        EXPECT_EQ(recording.calls()[0].longs, c.expected);
    }
}

}  // namespace
