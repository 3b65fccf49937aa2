#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One glyph of a bitmap font: its rectangle on a page (pixels, origin top left as the font
// tools write it) and how it sits on the line.
struct BMGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;  // from the pen to the glyph's left edge
    int yoffset = 0;  // from the line's top to the glyph's top edge, downwards
    int xadvance = 0;
    int page = 0;
};

// A font in the AngelCode BMFont text format. Empty (no pages) when the file was rejected.
struct BMFont {
    int line_height = 0;
    int base = 0;
    int scale_w = 0;  // page size the glyph rectangles refer to
    int scale_h = 0;
    std::vector<std::string> pages;  // page picture files, as written (relative to the .fnt)
    std::map<char32_t, BMGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;

    bool empty() const { return pages.empty(); }
    const BMGlyph* glyph(char32_t code) const;
    int kerning(char32_t first, char32_t second) const;
};

// Parses the text format. A damaged font logs one line naming `source` and what was wrong, and
// gives the empty font.
BMFont parse_bmfont(std::string_view text, std::string_view source);

// One glyph placed by the text layout, in node coordinates (origin lower left, y up).
struct PlacedGlyph {
    char32_t code = 0;
    const BMGlyph* glyph = nullptr;
    float x = 0;  // lower-left corner of the glyph's quad
    float y = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // widest line's advance
    float height = 0;  // line count x line height
};

// Lays UTF-8 text out left-aligned; '\n' starts a new line below. Characters the font lacks
// are skipped (they take no room).
TextLayout layout_bmfont_text(const BMFont& font, std::string_view utf8);

// Decodes UTF-8; a malformed sequence yields U+FFFD and skips one byte.
std::u32string decode_utf8(std::string_view text);

}  // namespace engine
