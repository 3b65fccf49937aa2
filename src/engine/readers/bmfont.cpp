/*
 * Parses the text form of a BMFont description and lays out UTF-8 text with the result. FontParser
 * takes the text line by line, filling pages, glyphs and kernings, and checks how they fit
 * together after the last line, because that needs the whole file. The first error stops the
 * parse, logs one warning and yields an empty font. Layout decodes the text to code points, then
 * moves a pen from glyph to glyph.
 */
#include "engine/readers/bmfont.h"

#include <charconv>
#include <optional>

#include "engine/readers/reader_limits.h"
#include "engine/readers/reader_log.h"

namespace engine {
namespace {

constexpr FontLimits kLimits;
constexpr int kMaxPages = kLimits.max_pages;
constexpr int kMaxPixels = kLimits.max_pixels;
constexpr char32_t kMaxCode = kLimits.max_code;

// Both are views into the parsed text and must not outlive it.
struct Field {
    std::string_view key;
    std::string_view value;
};

// One line of the format: a tag word and key=value fields (values may be quoted).
struct FontLine {
    std::string_view tag;
    std::vector<Field> fields;

    // The first of several equal keys wins. An absent key gives nullopt, unlike a key with an
    // empty value.
    std::optional<std::string_view> find(std::string_view key) const {
        for (const Field& f : fields)
            if (f.key == key) return f.value;
        return std::nullopt;
    }
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::size_t skip_spaces(std::string_view s, std::size_t i) {
    while (i < s.size() && is_space(s[i])) ++i;
    return i;
}

std::size_t word_end(std::string_view s, std::size_t i) {
    while (i < s.size() && !is_space(s[i]) && s[i] != '=') ++i;
    return i;
}

// Reads the value after '='; false when a quote is not closed.
bool read_value(std::string_view s, std::size_t& i, std::string_view& value) {
    if (i < s.size() && s[i] == '"') {
        // Quotes let a value hold spaces, as in file="my font.png". There is no escape, so the
        // next quote ends the value.
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        value = s.substr(i + 1, close - i - 1);
        i = close + 1;
        return true;
    }
    const std::size_t start = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    value = s.substr(start, i - start);
    return true;
}

// For "char id=65 x=10" the tag is "char" and the fields are id 65 and x 10. The loop moves on
// even when a key is empty, because a word of no length here means that s[i] is '=', which is then
// stepped over.
bool split_line(std::string_view s, FontLine& line) {
    std::size_t i = skip_spaces(s, 0);
    std::size_t end = word_end(s, i);
    line.tag = s.substr(i, end - i);
    i = skip_spaces(s, end);
    while (i < s.size()) {
        end = word_end(s, i);
        Field f{s.substr(i, end - i), {}};
        i = end;
        if (i < s.size() && s[i] == '=') {
            ++i;
            if (!read_value(s, i, f.value)) return false;
        }
        line.fields.push_back(f);
        i = skip_spaces(s, i);
    }
    return true;
}

// The parse in progress; the first error wins.
class FontParser {
public:
    explicit FontParser(std::string_view source) : source_(source) {}

    BMFont run(std::string_view text) {
        std::size_t line_no = 0;
        std::size_t pos = 0;
        // With <= the text after the last newline is read as a line too, even when empty; an empty
        // line has no tag and is ignored. Empty text therefore passes the loop and fails in
        // check_whole().
        while (pos <= text.size() && error_.empty()) {
            std::size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            ++line_no;
            parse_line(text.substr(pos, nl - pos), line_no);
            pos = nl + 1;
        }
        if (error_.empty()) check_whole();
        if (!error_.empty()) {
            log_reader_error("bmfont", source_, error_);
            return {};
        }
        // Moves the font out, so a parser serves for one run.
        return std::move(font_);
    }

private:
    // Line number 0 stands for the file as a whole and adds no prefix.
    void fail(std::size_t line_no, std::string what) {
        if (error_.empty())
            error_ = line_no ? "line " + std::to_string(line_no) + ": " + what : what;
    }

    // Integer field in [lo, hi]; absent fields read as `fallback`.
    int number(const FontLine& line, std::string_view key, int lo, int hi, std::size_t line_no,
               int fallback = 0) {
        const auto text = line.find(key);
        if (!text) return fallback;
        int v = 0;
        const char* end = text->data() + text->size();
        const auto r = std::from_chars(text->data(), end, v);
        // The number must fill the whole value: "12px", "+5" and an empty value are refused, as is
        // one too large for int. The caller goes on with the fallback, but run() then drops the
        // font.
        if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi) {
            fail(line_no, "bad " + std::string(key) + " \"" + std::string(*text) + "\"");
            return fallback;
        }
        return v;
    }

    void parse_line(std::string_view s, std::size_t line_no) {
        FontLine line;
        if (!split_line(s, line)) return fail(line_no, "unclosed quote");
        if (line.tag == "common") return parse_common(line, line_no);
        if (line.tag == "page") return parse_page(line, line_no);
        if (line.tag == "char") return parse_char(line, line_no);
        if (line.tag == "kerning") return parse_kerning(line, line_no);
        // info, chars, kernings and unknown tags carry nothing we draw with
    }

    void parse_common(const FontLine& line, std::size_t n) {
        have_common_ = true;
        font_.line_height = number(line, "lineHeight", 1, kMaxPixels, n);
        font_.base = number(line, "base", -kMaxPixels, kMaxPixels, n);
        font_.scale_w = number(line, "scaleW", 0, kMaxPixels, n);
        font_.scale_h = number(line, "scaleH", 0, kMaxPixels, n);
        // Without a pages field the font has one page.
        page_count_ = number(line, "pages", 1, kMaxPages, n, 1);
        // An absent lineHeight reads as 0 without an error from number(), so it needs its own
        // test.
        if (!line.find("lineHeight")) fail(n, "common line without lineHeight");
    }

    void parse_page(const FontLine& line, std::size_t n) {
        const int id = number(line, "id", 0, kMaxPages - 1, n);
        const auto file = line.find("file");
        if (!file || file->empty()) return fail(n, "page without file");
        // The id was limited to kMaxPages - 1 above, which bounds this resize. Skipped ids become
        // empty names that check_whole() reports.
        if (static_cast<int>(font_.pages.size()) <= id) font_.pages.resize(id + 1);
        font_.pages[id] = std::string(*file);
    }

    void parse_char(const FontLine& line, std::size_t n) {
        // The fallback -1 marks a missing id, since 0 is a valid code. If the id was present but
        // bad, fail() keeps the earlier message.
        const int id = number(line, "id", 0, static_cast<int>(kMaxCode), n, -1);
        if (id < 0) return fail(n, "char without id");
        BMGlyph g;
        g.x = number(line, "x", 0, kMaxPixels, n);
        g.y = number(line, "y", 0, kMaxPixels, n);
        g.width = number(line, "width", 0, kMaxPixels, n);
        g.height = number(line, "height", 0, kMaxPixels, n);
        g.xoffset = number(line, "xoffset", -kMaxPixels, kMaxPixels, n);
        g.yoffset = number(line, "yoffset", -kMaxPixels, kMaxPixels, n);
        g.xadvance = number(line, "xadvance", -kMaxPixels, kMaxPixels, n);
        g.page = number(line, "page", 0, kMaxPages - 1, n);
        // A repeated id replaces the earlier glyph.
        font_.glyphs[static_cast<char32_t>(id)] = g;
    }

    void parse_kerning(const FontLine& line, std::size_t n) {
        const int first = number(line, "first", 0, static_cast<int>(kMaxCode), n);
        const int second = number(line, "second", 0, static_cast<int>(kMaxCode), n);
        const int amount = number(line, "amount", -kMaxPixels, kMaxPixels, n);
        // The pair is ordered: "AV" and "VA" are separate entries.
        font_.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
    }

    void check_whole() {
        if (!have_common_) return fail(0, "no common line");
        // The size is the highest id plus one, so a page with id 1 under pages=1 makes 2 > 1 and
        // fails.
        if (static_cast<int>(font_.pages.size()) > page_count_)
            return fail(0, "page id beyond the common pages count");
        // Pads pages missing at the end with empty names, so that the loop below finds them like
        // gaps in the middle.
        font_.pages.resize(page_count_);
        for (std::size_t i = 0; i < font_.pages.size(); ++i)
            if (font_.pages[i].empty()) return fail(0, "page " + std::to_string(i) + " missing");
        for (const auto& [code, g] : font_.glyphs) check_glyph(code, g);
    }

    void check_glyph(char32_t code, const BMGlyph& g) {
        const std::string which = "char " + std::to_string(static_cast<unsigned long>(code));
        if (g.page >= page_count_) return fail(0, which + " on a missing page");
        // A page width of 0 or none given turns this test off. On a page 256 wide, x 246 with
        // width 10 just fits and x 250 does not.
        const bool outside_w = font_.scale_w > 0 && g.x + g.width > font_.scale_w;
        const bool outside_h = font_.scale_h > 0 && g.y + g.height > font_.scale_h;
        if (outside_w || outside_h) fail(0, which + " lies outside its page");
    }

    std::string_view source_;
    std::string error_;
    BMFont font_;
    bool have_common_ = false;
    int page_count_ = 1;
};

// Length of the UTF-8 sequence led by `c`, 0 for a byte that cannot lead one.
int sequence_length(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could lead only overlong forms of ASCII, and bytes above 0xF4 only codes past
    // 0x10FFFF.
    if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
    return 0;
}

}  // namespace

// The pointer leads into the font's own table and must not outlive the font.
const BMGlyph* BMFont::glyph(char32_t code) const {
    const auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(char32_t first, char32_t second) const {
    const auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

BMFont parse_bmfont(std::string_view text, std::string_view source) {
    return FontParser(source).run(text);
}

// A faulty sequence gives one U+FFFD and skips one byte, so decoding picks up again at the next
// good lead. E2 82 41 becomes U+FFFD, U+FFFD, 'A'.
std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int len = sequence_length(lead);
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead, 0x0F for length 3. E2 82 AC starts as 2,
        // becomes 0x82 and ends as 0x20AC.
        char32_t code = len == 1 ? lead : lead & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = ok && (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        // A lead of 0xF4 can still run past the last code point, so the result is tested as well.
        if (!ok || code > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += len;
    }
    return out;
}

// y grows upward from the bottom of the block. With two lines of 20 the height is 40 and the line
// tops are 40 and 20; a glyph on the first line with yoffset 3 and height 10 gets y 27.
TextLayout layout_bmfont_text(const BMFont& font, std::string_view utf8) {
    TextLayout out;
    const std::u32string codes = decode_utf8(utf8);
    // Starts at 1, so empty text is still one line high.
    std::size_t lines = 1;
    for (char32_t c : codes) lines += c == U'\n';
    out.height = static_cast<float>(lines * font.line_height);
    float top = out.height;  // top of the current line
    float pen = 0;
    char32_t prev = 0;
    for (char32_t c : codes) {
        if (c == U'\n') {
            top -= static_cast<float>(font.line_height);
            pen = 0;
            prev = 0;
            continue;
        }
        const BMGlyph* g = font.glyph(c);
        // A character without a glyph takes no room and leaves prev alone, so its neighbours are
        // kerned as if they touched.
        if (!g) continue;
        if (prev) pen += static_cast<float>(font.kerning(prev, c));
        const float x = pen + static_cast<float>(g->xoffset);
        const float y = top - static_cast<float>(g->yoffset + g->height);
        // The entry keeps a pointer to the font's glyph, so the font must outlive the layout.
        out.glyphs.push_back({c, g, x, y});
        pen += static_cast<float>(g->xadvance);
        // Width is the furthest pen position over the lines, measured by advances and not by
        // picture edges.
        if (pen > out.width) out.width = pen;
        prev = c;
    }
    return out;
}

}  // namespace engine
