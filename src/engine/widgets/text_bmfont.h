#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/readers/bmfont.h"
#include "engine/draw/bmfont_cache.h"
#include "engine/scene/node.h"

namespace engine {

// Text drawn with a bitmap font (AngelCode BMFont text format). Its content size is the
// laid-out text's extent; the anchor defaults to the centre. Without a usable font it stays
// an empty node that keeps its text.
class TextBMFont : public Node {
public:
    static TextBMFont* create(std::string_view text = {}, std::string_view fnt_file = {});

    TextBMFont();
    // False (the node keeps its old font) when the font cannot be loaded.
    bool set_font(std::string_view fnt_file);
    bool has_font() const { return font_ != nullptr; }
    void set_string(std::string_view text);
    const std::string& string() const { return text_; }
    // Glyph positions in node space, as last laid out.
    const TextLayout& text_layout() const { return layout_; }

    void draw(const DrawContext& context) override;

private:
    void relayout();

    std::shared_ptr<const LoadedFont> font_;
    std::string text_;
    TextLayout layout_;
};

}  // namespace engine
