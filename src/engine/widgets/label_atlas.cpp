#include "engine/widgets/label_atlas.h"

#include "engine/draw/picture.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"

namespace engine {

std::vector<CharMapGlyph> layout_char_map(std::string_view text, char start, int cell_count,
                                          float cell_width, float kerning, float& width) {
    std::vector<CharMapGlyph> out;
    out.reserve(text.size());
    float pen = 0;
    width = 0;
    for (char c : text) {
        // Both sides go through unsigned char so that bytes above 127 do not turn negative. With
        // start '0' (48), '7' (55) gives cell 7, while a space (32) gives -16 and is stored as -1.
        const int cell = static_cast<unsigned char>(c) - static_cast<unsigned char>(start);
        out.push_back({cell >= 0 && cell < cell_count ? cell : -1, pen});
        // Taken before kerning is added, so none trails the last cell: three cells of 10 with
        // kerning 2 end at 34, not 36.
        width = pen + cell_width;
        pen += cell_width + kerning;
    }
    return out;
}

LabelAtlas* LabelAtlas::create(std::string_view text, std::string_view char_map_file,
                               int cell_width, int cell_height, char start) {
    Texture* texture = TextureCache::instance().add_image(char_map_file);
    auto* label = make_node<LabelAtlas>(texture, cell_width, cell_height, start);
    label->set_string(text);
    return label;
}

// Cell sizes below 1 become 1, because cell_count and draw divide by them.
LabelAtlas::LabelAtlas(Texture* texture, int cell_width, int cell_height, char start)
    : texture_(texture),
      cell_width_(cell_width > 0 ? cell_width : 1),
      cell_height_(cell_height > 0 ? cell_height : 1),
      start_(start) {
    set_anchor_point({0.5f, 0.5f});
}

int LabelAtlas::cell_count() const {
    if (!texture_) return 0;
    return (texture_->width() / cell_width_) * (texture_->height() / cell_height_);
}

void LabelAtlas::set_string(std::string_view text) {
    text_ = std::string(text);
    relayout();
}

void LabelAtlas::set_additional_kerning(float kerning) {
    kerning_ = kerning;
    relayout();
}

void LabelAtlas::relayout() {
    float width = 0;
    glyphs_ = layout_char_map(text_, start_, cell_count(), static_cast<float>(cell_width_),
                              kerning_, width);
    set_content_size({width, text_.empty() ? 0.0f : static_cast<float>(cell_height_)});
}

void LabelAtlas::draw(const DrawContext& context) {
    if (!texture_) return;
    const int columns = texture_->width() / cell_width_;
    const Size cell{static_cast<float>(cell_width_), static_cast<float>(cell_height_)};
    for (const CharMapGlyph& g : glyphs_) {
        if (g.cell < 0) continue;
        const float cx = static_cast<float>(g.cell % columns * cell_width_);
        const float cy = static_cast<float>(g.cell / columns * cell_height_);
        SpriteFrame frame;
        frame.texture = texture_;
        frame.rect = {{cx, cy}, cell};
        frame.original_size = cell;
        draw_picture(context, frame, Rect{{g.x, 0}, cell}, color());
    }
}

}  // namespace engine
