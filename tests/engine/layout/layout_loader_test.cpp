// Layout documents as node trees, and their timelines on the virtual clock.
#include "engine/draw/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_bmfont.h"
#include "engine/readers/reader_limits.h"
#include "engine/core/file_utils.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

constexpr const char* kPanel = R"({
  "root": { "name": "panel_menu", "size": [480, 800], "children": [
    { "name": "node_up", "position": [0, 700], "children": [
      { "name": "button_play1", "type": "button", "position": [240, 50],
        "normal": "ui_button.png", "pressed": "ui_button_on.png" },
      { "name": "twin", "type": "text_bmfont", "font": "ui_font.fnt", "text": "12" } ] },
    { "name": "twin", "type": "sprite", "frame": "ui_plain.png", "plist": "ui_atlas.plist",
      "size": [1, 1], "z": -1 },
    { "name": "loadingbar_percent", "type": "loading_bar", "texture": "ui_bar.png",
      "percent": 40, "size": [200, 10] },
    { "name": "digits", "type": "label_atlas", "chars": "ui_digits.png", "cell": [38, 64],
      "text": "250" },
    { "name": "back", "type": "panel", "size": [480, 800], "background_color": [0, 0, 0],
      "background_opacity": 128, "opacity": 200, "visible": false, "tag": 4 } ] }
})";

using LayoutLoader = UiTest;

TEST_F(LayoutLoader, BuildsTheTreeWithWidgetsAndDefaults) {
    Node* root = load_layout(write_file("panel.csb", kPanel));
    ASSERT_NE(root, nullptr);
    scene->add_child(root);
    EXPECT_EQ(root->content_size(), (Size{480, 800}));
    EXPECT_EQ(root->anchor_point(), (Vec2{0, 0}));

    auto* play = dynamic_cast<Button*>(root->find_descendant("button_play1"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->content_size(), (Size{40, 20}));  // the picture's size
    EXPECT_EQ(play->anchor_point(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(play->convert_to_world_space({20, 10}), (Vec2{240, 750}));

    // Children sort by z, so the sprite at z -1 precedes "node_up" and is found first.
    auto* sprite = dynamic_cast<Sprite*>(root->find_descendant("twin"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(root->children().front(), sprite);
    EXPECT_EQ(sprite->content_size(), (Size{34, 22}));  // sprites ignore "size"

    auto* bar = dynamic_cast<LoadingBar*>(root->find_descendant("loadingbar_percent"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->percent(), 40);
    EXPECT_EQ(bar->content_size(), (Size{200, 10}));

    auto* digits = dynamic_cast<LabelAtlas*>(root->find_descendant("digits"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->string(), "250");

    auto* back = dynamic_cast<Panel*>(root->find_descendant("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->is_visible());
    EXPECT_EQ(back->opacity(), 200);
    EXPECT_EQ(back->tag(), 4);
}

TEST_F(LayoutLoader, MissingOrDamagedDocumentGivesNullAndOneLine) {
    warnings_expected = true;
    const struct {
        const char* what;
        std::string file;
        const char* logged;
    } cases[] = {
        {"missing", "csb_ui1/nothing.csb", "csb_ui1/nothing.csb: file missing"},
        {"damaged", write_file("bad.csb", R"({"root": {"position": "here"}})"),
         "root.position: expected [x, y]"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(load_layout(c.file), nullptr) << c.what;
        EXPECT_EQ(load_layout_timeline(c.file), nullptr) << c.what;
        EXPECT_EQ(play_layout(c.file, 0, -1, false).root, nullptr) << c.what;
        ASSERT_FALSE(log.warnings().empty()) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.warnings()[0];
    }
}

TEST_F(LayoutLoader, InsertsOtherDocumentsAndStopsSelfInclusion) {
    warnings_expected = true;
    FileUtils::instance().set_resource_root(backend.writable_directory());
    write_file("inner.csb", R"({"root": {"name": "inner_root",
        "size": [50, 60], "children": [{"name": "deep"}]}})");
    write_file("outer.csb", R"({"root": {"children": [
        {"name": "slot", "type": "layout", "file": "inner.csb", "position": [5, 5]},
        {"name": "loop", "type": "layout", "file": "outer.csb"}]}})");
    Node* root = load_layout("outer.csb");
    ASSERT_NE(root, nullptr);
    scene->add_child(root);
    Node* slot = root->find_descendant("slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->content_size(), (Size{50, 60}));
    EXPECT_NE(slot->find_descendant("deep"), nullptr);
    EXPECT_EQ(root->find_descendant("loop")->child_count(), 0u);  // left empty
    EXPECT_TRUE(log.contains("includes itself"));
}

std::size_t tree_size(const Node* node) {
    std::size_t n = 1;
    for (const Node* child : node->children()) n += tree_size(child);
    return n;
}

// Small documents inserting each other a hundred times per level multiply: the whole tree,
// inserts included, stops at the limit, the inserts past it left empty, with one line.
TEST_F(LayoutLoader, InsertedDocumentsShareOneNodeBudget) {
    warnings_expected = true;
    FileUtils::instance().set_resource_root(backend.writable_directory());
    const auto many = [](const std::string& node, int count) {
        std::string text = R"({"root": {"children": [)";
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + node;
        return text + "]}}";
    };
    write_file("leaf.csb", many("{}", 10));
    write_file("middle.csb", many(R"({"type": "layout", "file": "leaf.csb"})", 100));
    write_file("top.csb", many(R"({"type": "layout", "file": "middle.csb"})", 100));
    Node* root = load_layout("top.csb");
    ASSERT_NE(root, nullptr);
    scene->add_child(root);
    EXPECT_LE(tree_size(root), LayoutLimits{}.max_total_nodes);
    EXPECT_GT(tree_size(root), LayoutLimits{}.max_total_nodes / 2);  // what fits is built
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.contains("more than 50000 nodes"));
}

// "box" moves 2 points per frame over frames 0..60, and shows from frame 10.
constexpr const char* kMovie = R"({
  "root": { "name": "movie", "children": [ { "name": "box", "visible": false } ] },
  "timeline": { "duration": 60, "tracks": [
    { "node": "box", "property": "x", "keys": [ {"frame": 0, "value": 0}, {"frame": 60, "value": 120} ] },
    { "node": "box", "property": "visible", "keys": [ {"frame": 10, "value": true} ] },
    { "node": "movie", "property": "opacity", "keys": [ {"frame": 0, "value": 255} ] } ],
    "animations": [ {"name": "tail", "start": 40, "end": 60} ] }
})";

TEST_F(LayoutLoader, TimelinePlaysFramesOnceThenCallsBack) {
    int finished = 0;
    PlayingLayout movie =
        play_layout(write_file("movie.csb", kMovie), 0, 30, false, [&] { ++finished; });
    ASSERT_NE(movie.root, nullptr);
    scene->add_child(movie.root);
    Node* box = movie.root->find_descendant("box");
    EXPECT_FLOAT_EQ(box->position().x, 0);  // frame 0 applies at once
    EXPECT_FALSE(box->is_visible());
    const struct {
        int frames;  // stepped so far
        float x;
        bool visible;
        int finished;
    } rows[] = {{9, 18, false, 0},
                {10, 20, true, 0},
                {29, 58, true, 0},
                {30, 60, true, 1},
                {45, 60, true, 1}};
    int stepped = 0;
    for (const auto& r : rows) {
        backend.step_frames(r.frames - stepped);
        stepped = r.frames;
        EXPECT_FLOAT_EQ(box->position().x, r.x) << r.frames;
        EXPECT_EQ(box->is_visible(), r.visible) << r.frames;
        EXPECT_EQ(finished, r.finished) << r.frames;
    }
    EXPECT_EQ(movie.root->running_action_count(), 0u);
}

TEST_F(LayoutLoader, TimelineLoopsFromStartAfterEnd) {
    PlayingLayout movie = play_layout(write_file("movie.csb", kMovie), 0, 30, true);
    scene->add_child(movie.root);
    Node* box = movie.root->find_descendant("box");
    const struct {
        int frames;
        float x;
    } rows[] = {{15, 30}, {29, 58}, {30, 0}, {45, 30}, {300, 0}};
    int stepped = 0;
    for (const auto& r : rows) {
        backend.step_frames(r.frames - stepped);
        stepped = r.frames;
        EXPECT_FLOAT_EQ(box->position().x, r.x) << r.frames;
    }
    EXPECT_EQ(movie.timeline->current_frame(), 0);
}

TEST_F(LayoutLoader, NamedRangeAndEndBeyondDurationClamp) {
    auto timeline = load_layout_timeline(write_file("movie.csb", kMovie));
    Node* root = load_layout(backend.writable_directory() + "movie.csb");
    scene->add_child(root);
    ASSERT_TRUE(timeline->play("tail", false));
    EXPECT_FALSE(timeline->play("nothing", false));
    root->run_action(timeline);
    EXPECT_FLOAT_EQ(root->find_descendant("box")->position().x, 80);
    timeline->play(50, 999, false);
    EXPECT_EQ(timeline->end_frame(), 60);
    EXPECT_DOUBLE_EQ(timeline->duration(), 10 / 60.0);
}

TEST_F(LayoutLoader, OneShotMovieRemovesItselfWhenDone) {
    Probe::live = 0;
    PlayingLayout movie;
    movie = play_layout(write_file("movie.csb", kMovie), 0, -1, false,
                        [&] { movie.root->remove_from_parent(); });
    Probe* watcher = Probe::create();
    movie.root->find_descendant("box")->add_child(watcher);
    scene->add_child(movie.root);
    backend.step_frames(59);
    EXPECT_EQ(Probe::live, 1);
    backend.step_frames(2);
    EXPECT_EQ(scene->child_count(), 0u);
    EXPECT_EQ(Probe::live, 0);  // the whole tree is freed
}

// A dialog: the intro plays once, then its finished callback loops the idle range.
TEST_F(LayoutLoader, PlayFromTheFinishedCallbackStartsTheTimelineAgain) {
    PlayingLayout dialog;
    int finished = 0;
    dialog = play_layout(write_file("movie.csb", kMovie), 0, 30, false, [&] {
        if (++finished == 1) dialog.timeline->play("tail", true);
    });
    scene->add_child(dialog.root);
    Node* box = dialog.root->find_descendant("box");
    backend.step_frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(box->position().x, 80);  // frame 40 shows at once
    backend.step_frames(10);
    EXPECT_FLOAT_EQ(box->position().x, 100);
    backend.step_frames(10);
    EXPECT_FLOAT_EQ(box->position().x, 80);  // looped back to 40
    EXPECT_EQ(dialog.root->running_action_count(), 1u);
    EXPECT_TRUE(dialog.timeline->is_looping());
}

// Read after the play-once ends (it was freed with the action before), then played again
// later; a timeline that outlives its root stays readable and plays nowhere.
TEST_F(LayoutLoader, FinishedTimelineStaysReadableAndPlaysAgain) {
    PlayingLayout movie = play_layout(write_file("movie.csb", kMovie), 0, 30, false);
    scene->add_child(movie.root);
    backend.step_frames(31);
    EXPECT_EQ(movie.root->running_action_count(), 0u);
    EXPECT_TRUE(movie.timeline->is_done());
    EXPECT_EQ(movie.timeline->current_frame(), 30);

    movie.timeline->play(0, 10, false);
    Node* box = movie.root->find_descendant("box");
    EXPECT_FLOAT_EQ(box->position().x, 0);
    backend.step_frames(5);
    EXPECT_FLOAT_EQ(box->position().x, 10);
    EXPECT_EQ(movie.timeline->current_frame(), 5);

    movie.timeline->play(0, 10, false);  // while running: jumps, still one action
    EXPECT_EQ(movie.root->running_action_count(), 1u);

    movie.root->remove_from_parent();
    backend.step_frame();
    EXPECT_EQ(movie.timeline->target(), nullptr);  // the root is gone
    movie.timeline->play(0, 10, false);
    backend.step_frames(20);
    EXPECT_EQ(movie.timeline->current_frame(), -1);  // no frame shown anywhere
}

// A timeline made in code with a frame rate beyond reason still lands on frames of its range.
TEST_F(LayoutLoader, TimelineOfAnyFrameRateStaysInItsRange) {
    for (const bool loop : {true, false}) {
        auto desc = std::make_shared<TimelineDesc>();
        desc->duration = 10;
        desc->fps = 1e30f;
        desc->speed = 1e30f;
        const auto timeline = TimelineAction::create(desc);
        timeline->play(2, 9, loop);
        Node* node = Node::create();
        scene->add_child(node);
        node->run_action(timeline);
        for (int i = 0; i < 5; ++i) {
            backend.step_frame();
            EXPECT_GE(timeline->current_frame(), 2) << loop;
            EXPECT_LE(timeline->current_frame(), 9) << loop;
        }
        EXPECT_EQ(timeline->is_done(), !loop);
        node->remove_from_parent();
    }
}

}  // namespace
}  // namespace engine::testing
