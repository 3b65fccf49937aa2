#include "engine/layout/layout_document.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kDialog = R"({
  "version": 1,
  "root": { "name": "dialog", "size": [400, 300], "children": [
    { "name": "back", "type": "panel", "size": [400, 300], "background_color": [0, 0, 0],
      "background_opacity": 300, "clip": true },
    { "name": "button_close", "type": "button", "position": [380, 280], "z": 2, "tag": 7,
      "normal": {"frame": "close.png", "plist": "tex/ui.plist"}, "pressed": "pic/close_on.png",
      "enabled": false, "scale": 0.5, "title": {"text": "X", "font": "fonts/a.fnt"} },
    { "name": "bar", "type": "loading_bar", "texture": "pic/bar.png", "percent": 140,
      "direction": "right", "anchor": [0, 0.5], "rotation": 15, "visible": false,
      "opacity": 128, "color": [255, 0, 10] },
    { "name": "score", "type": "text_bmfont", "font": "fonts/score.fnt", "text": "120" },
    { "name": "digits", "type": "label_atlas", "chars": "number/n.png", "cell": [38, 64],
      "text": "250" },
    { "name": "inner", "type": "layout", "file": "csb_ui1/inner.csb" }
  ]},
  "timeline": { "fps": 30, "speed": 2,
    "tracks": [
      { "node": "back", "property": "opacity",
        "keys": [ {"frame": 20, "value": 255}, {"frame": 0, "value": 0, "ease": "out_quad"},
                  {"frame": 20, "value": 200} ] },
      { "node": "button_close", "property": "visible", "keys": [ {"frame": 35, "value": true} ] }
    ],
    "animations": [ {"name": "open", "start": 0, "end": 30} ]
  }
})";

TEST(LayoutDocument, ReadsTreeWidgetsAndTimeline) {
    const LayoutDocument doc = parse_layout_document(kDialog, "dialog.csb");
    ASSERT_FALSE(doc.empty());
    const LayoutNodeDesc& root = *doc.root;
    EXPECT_EQ(root.name, "dialog");
    EXPECT_EQ(root.type, LayoutNodeType::node);
    ASSERT_TRUE(root.size);
    EXPECT_FLOAT_EQ(root.size->x, 400);
    ASSERT_EQ(root.children.size(), 6u);

    const LayoutNodeDesc& back = root.children[0];
    EXPECT_EQ(back.type, LayoutNodeType::panel);
    EXPECT_EQ(back.background_opacity, 255);  // clamped
    EXPECT_TRUE(back.clip);

    const LayoutNodeDesc& button = root.children[1];
    EXPECT_EQ(button.normal.frame, "close.png");
    EXPECT_EQ(button.normal.plist, "tex/ui.plist");
    EXPECT_EQ(button.pressed.file, "pic/close_on.png");
    EXPECT_TRUE(button.disabled.empty());
    EXPECT_FALSE(button.enabled);
    EXPECT_FLOAT_EQ(button.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(button.scale.y, 0.5f);
    EXPECT_EQ(button.z, 2);
    EXPECT_EQ(button.tag, 7);
    EXPECT_EQ(button.title_text, "X");
    EXPECT_FALSE(button.anchor);  // the type's default applies later

    const LayoutNodeDesc& bar = root.children[2];
    EXPECT_FLOAT_EQ(bar.percent, 100);
    EXPECT_TRUE(bar.fill_from_right);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.opacity, 128);
    EXPECT_EQ(bar.color, (LayoutColor{255, 0, 10}));
    EXPECT_FLOAT_EQ(bar.anchor->y, 0.5f);

    EXPECT_EQ(root.children[3].font, "fonts/score.fnt");
    EXPECT_FLOAT_EQ(root.children[4].cell.y, 64);
    EXPECT_EQ(root.children[4].start_char, '0');
    EXPECT_EQ(root.children[5].file, "csb_ui1/inner.csb");

    ASSERT_TRUE(doc.timeline);
    const TimelineDesc& t = *doc.timeline;
    EXPECT_FLOAT_EQ(t.fps, 30);
    EXPECT_FLOAT_EQ(t.speed, 2);
    EXPECT_EQ(t.duration, 35);  // the last key, as no duration is given
    ASSERT_EQ(t.tracks.size(), 2u);
    const auto& keys = t.tracks[0].keys;
    ASSERT_EQ(keys.size(), 2u);  // sorted; of the two keys at 20 the later stays
    EXPECT_EQ(keys[0].frame, 0);
    EXPECT_EQ(keys[0].ease, Ease::out_quad);
    EXPECT_FLOAT_EQ(keys[1].value.number[0], 200);
    ASSERT_NE(t.animation("open"), nullptr);
    EXPECT_EQ(t.animation("open")->end, 30);
}

TEST(LayoutDocument, DefaultsOfAPlainNode) {
    const LayoutDocument doc = parse_layout_document(R"({"root": {}})", "min.csb");
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(doc.root->name, "");
    EXPECT_EQ(doc.root->tag, -1);
    EXPECT_TRUE(doc.root->visible);
    EXPECT_EQ(doc.root->opacity, 255);
    EXPECT_FLOAT_EQ(doc.root->scale.x, 1);
    EXPECT_FALSE(doc.timeline);
}

std::string nested(int depth) {
    std::string s = R"({"root": )";
    for (int i = 0; i < depth; ++i) s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

TEST(LayoutDocument, RejectsDamagedDocumentsWithOneLine) {
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"truncated", R"({"root": {"name": "a")", "not valid JSON"},
        {"array document", "[]", "not an object"},
        {"number beyond double", R"({"root": {"z": 2E525}})", "not valid JSON"},
        {"no root", R"({"timeline": {}})", "no root node"},
        {"future version", R"({"version": 2, "root": {}})", "unsupported version 2"},
        {"position of three", R"({"root": {"children": [{}, {}, {"position": [1, 2, 3]}]}})",
         "root.children[2].position: expected [x, y]"},
        {"string for number", R"({"root": {"rotation": "90"}})",
         "root.rotation: expected a number"},
        {"fractional z", R"({"root": {"z": 1.5}})", "root.z: expected an integer"},
        {"huge number", R"({"root": {"position": [1e300, 0]}})", "number out of range"},
        {"unknown type", R"({"root": {"type": "slider"}})", "unknown type \"slider\""},
        {"children not array", R"({"root": {"children": {}}})", "expected an array of nodes"},
        {"picture without name", R"({"root": {"type": "button", "normal": {"plist": "a"}}})",
         "names neither"},
        {"bad direction", R"({"root": {"type": "loading_bar", "direction": "up"}})",
         "root.direction"},
        {"zero cell", R"({"root": {"type": "label_atlas", "cell": [0, 10]}})", "root.cell"},
        {"layout without file", R"({"root": {"type": "layout"}})", "needs a file"},
        // Every file a document names stays inside the resources.
        {"absolute insert", R"({"root": {"type": "layout", "file": "/etc/passwd"}})",
         "root.file: \"/etc/passwd\" names a file outside the resources"},
        {"insert above the root", R"({"root": {"type": "layout", "file": "csb/../../x.csb"}})",
         "root.file: \"csb/../../x.csb\" names a file outside the resources"},
        {"absolute look", R"({"root": {"type": "button", "normal": "/tmp/a.png"}})",
         "root.normal: \"/tmp/a.png\" names a file"},
        {"atlas above", R"({"root": {"type": "sprite", "frame": "f", "plist": "../a.plist"}})",
         "root.plist"},
        {"font above", R"({"root": {"type": "text_bmfont", "font": ".."}})", "root.font"},
        {"picture key above",
         R"({"root": {}, "timeline": {"tracks": [{"property": "frame", "keys": [{"frame": 0, "value": {"file": "../p.png"}}]}]}})",
         "keys[0].value.file"},
        {"too deep", nested(200), "nested too deeply"},
        {"deep within bracket budget", nested(66), "nodes nested too deeply"},
        {"unknown property",
         R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "skew"}]}})",
         "timeline.tracks[0].property: unknown property"},
        {"key without frame",
         R"({"root": {}, "timeline": {"tracks": [{"property": "x", "keys": [{"value": 1}]}]}})",
         "key without frame"},
        {"negative frame",
         R"({"root": {}, "timeline": {"tracks": [{"property": "x", "keys": [{"frame": -1, "value": 1}]}]}})",
         "out of range"},
        {"wrong value kind",
         R"({"root": {}, "timeline": {"tracks": [{"property": "visible", "keys": [{"frame": 1, "value": 1}]}]}})",
         "keys[0].value: expected true or false"},
        {"zero fps", R"({"root": {}, "timeline": {"fps": 0}})", "timeline.fps"},
        // Numbers that later become whole frames or pixels are bounded where they are read.
        {"huge fps", R"({"root": {}, "timeline": {"fps": 1e30}})", "timeline.fps"},
        {"huge speed", R"({"root": {}, "timeline": {"speed": 1e30}})", "timeline.speed"},
        {"huge cell", R"({"root": {"type": "label_atlas", "cell": [1e30, 10]}})", "root.cell"},
        {"reversed animation",
         R"({"root": {}, "timeline": {"animations": [{"name": "a", "start": 5, "end": 2}]}})",
         "bad frame range"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const LayoutDocument doc = parse_layout_document(c.text, "broken.csb");
        EXPECT_TRUE(doc.empty()) << c.what;
        ASSERT_EQ(log.warnings().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains("broken.csb")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.warnings()[0];
    }
}

TEST(LayoutDocument, LimitsNodeCount) {
    std::string text = R"({"root": {"children": [)";
    for (int i = 0; i < 30; ++i) text += std::string(i ? "," : "") + "{}";
    text += "]}}";
    LayoutLimits limits;
    limits.max_nodes = 20;
    LogCapture log;
    EXPECT_TRUE(parse_layout_document(text, "many.csb", limits).empty());
    EXPECT_TRUE(log.contains("too many nodes"));
}

TEST(LayoutDocument, UnknownEaseReadsAsLinearWithALogLine) {
    LogCapture log;
    const LayoutDocument doc = parse_layout_document(
        R"({"root": {}, "timeline": {"tracks": [{"property": "x", "keys": [{"frame": 0, "value": 1, "ease": "wobble"}]}]}})",
        "ease.csb");
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(doc.timeline->tracks[0].keys[0].ease, Ease::linear);
    EXPECT_TRUE(log.contains("wobble"));
}

}  // namespace
}  // namespace engine
