/*
 * Lays out text with a bitmap font and draws one picture per visible glyph. A new string or font
 * reruns relayout, which replaces layout_ and the content size; draw then only walks the stored
 * glyphs.
 */
#include "engine/widgets/text_bmfont.h"

#include "engine/draw/picture.h"

namespace engine {

TextBMFont* TextBMFont::create(std::string_view text, std::string_view fnt_file) {
    auto* label = make_node<TextBMFont>();
    if (!fnt_file.empty()) label->set_font(fnt_file);
    label->set_string(text);
    return label;
}

TextBMFont::TextBMFont() {
    set_anchor_point({0.5f, 0.5f});
}

bool TextBMFont::set_font(std::string_view fnt_file) {
    auto font = BMFontCache::instance().load(fnt_file);
    if (!font) return false;
    font_ = std::move(font);
    // layout_ still holds glyph pointers from the previous font's layout, while draw takes
    // textures from the new font_, so it must be rebuilt before the next draw.
    relayout();
    return true;
}

void TextBMFont::set_string(std::string_view text) {
    text_ = std::string(text);
    relayout();
}

void TextBMFont::relayout() {
    layout_ = font_ ? layout_bmfont_text(font_->font, text_) : TextLayout{};
    set_content_size({layout_.width, layout_.height});
}

void TextBMFont::draw(const DrawContext& context) {
    if (!font_) return;
    for (const PlacedGlyph& placed : layout_.glyphs) {
        const BMGlyph& g = *placed.glyph;
        // A glyph without area, as a space often is, takes part in the layout but draws nothing.
        if (g.width <= 0 || g.height <= 0) continue;
        const Size size{static_cast<float>(g.width), static_cast<float>(g.height)};
        SpriteFrame frame;
        frame.texture = font_->pages[static_cast<std::size_t>(g.page)];
        frame.rect = {{static_cast<float>(g.x), static_cast<float>(g.y)}, size};
        frame.original_size = size;
        draw_picture(context, frame, Rect{{placed.x, placed.y}, size}, color());
    }
}

}  // namespace engine
