#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class Texture;

// One character of a character-map label: its cell in the map (-1: no glyph) and the
// x of its left edge in node space.
struct CharMapGlyph {
    int cell = -1;
    float x = 0;
};

// Places `text` on cells of width cell_width, each character advancing by cell_width +
// kerning. Characters outside start .. start + cell_count - 1 take their room but show no
// glyph. `width` receives the extent (the last cell's right edge).
std::vector<CharMapGlyph> layout_char_map(std::string_view text, char start, int cell_count,
                                          float cell_width, float kerning, float& width);

// A text label from a character-map image: equal cells of cell_width x cell_height, read
// left to right then top to bottom, the first holding `start` (usually '0'). The anchor
// defaults to the centre; the content size follows the text.
class LabelAtlas : public Node {
public:
    // A missing image leaves an empty label (one log line) that still lays out its text.
    static LabelAtlas* create(std::string_view text, std::string_view char_map_file, int cell_width,
                              int cell_height, char start = '0');

    LabelAtlas(Texture* texture, int cell_width, int cell_height, char start);
    void set_string(std::string_view text);
    const std::string& string() const { return text_; }
    // Extra space between characters (negative: overlap).
    void set_additional_kerning(float kerning);
    float additional_kerning() const { return kerning_; }
    const std::vector<CharMapGlyph>& glyphs() const { return glyphs_; }
    int cell_count() const;

    void draw(const DrawContext& context) override;

private:
    void relayout();

    Texture* texture_;
    int cell_width_;
    int cell_height_;
    char start_;
    float kerning_ = 0;
    std::string text_;
    std::vector<CharMapGlyph> glyphs_;
};

}  // namespace engine
