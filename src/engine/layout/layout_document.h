#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/timeline.h"
#include "engine/readers/reader_limits.h"

namespace engine {

enum class LayoutNodeType {
    node,
    sprite,
    image,
    button,
    loading_bar,
    text_bmfont,
    label_atlas,
    panel,
    layout,
};

struct LayoutPair {
    float x = 0;
    float y = 0;
};

using LayoutColor = std::array<std::uint8_t, 3>;

// One node of a layout document as written; see docs/layout-format.md for every key.
struct LayoutNodeDesc {
    std::string name;
    LayoutNodeType type = LayoutNodeType::node;
    LayoutPair position;
    std::optional<LayoutPair> anchor;  // absent: the type's default
    std::optional<LayoutPair> size;    // absent: the picture's or text's size
    LayoutPair scale{1, 1};
    float rotation = 0;
    bool visible = true;
    std::uint8_t opacity = 255;
    LayoutColor color{255, 255, 255};
    int z = 0;
    int tag = -1;
    std::vector<LayoutNodeDesc> children;

    PictureSource picture;  // sprite, image; label_atlas character map (file)
    bool flip_x = false;
    bool flip_y = false;
    bool additive = false;

    PictureSource normal, pressed, disabled;  // button
    bool enabled = true;
    std::string title_text, title_font;
    LayoutColor title_color{255, 255, 255};

    PictureSource texture;  // loading_bar
    float percent = 100;
    bool fill_from_right = false;

    std::string font;  // text_bmfont
    std::string text;  // text_bmfont, label_atlas

    LayoutPair cell;  // label_atlas
    char start_char = '0';

    std::optional<LayoutColor> background_color;  // panel
    std::uint8_t background_opacity = 255;
    PictureSource background;
    bool clip = false;

    std::string file;  // layout: the nested document
};

struct LayoutDocument {
    std::unique_ptr<LayoutNodeDesc> root;  // null when the document was rejected
    std::optional<TimelineDesc> timeline;

    bool empty() const { return !root; }
};

// Parses a document. A damaged one logs one line naming `source` and the JSON path of what was
// wrong, and gives the empty document.
LayoutDocument parse_layout_document(std::string_view text, std::string_view source,
                                     const LayoutLimits& limits = {});

}  // namespace engine
