#include "engine/readers/plist_atlas.h"

#include <cmath>
#include <optional>

#include "engine/core/file_utils.h"
#include "engine/readers/reader_limits.h"
#include "engine/readers/reader_log.h"

namespace engine {
namespace {

constexpr float kMaxPixels = AtlasLimits{}.max_pixels;

// Both ends are allowed: 0 and 65536 pass, -1 and 65537 do not. Infinities and not-a-number fail
// as well.
bool sane_length(float v) {
    return std::isfinite(v) && v >= 0 && v <= kMaxPixels;
}
// Offsets may point either way from the centre, so -65536 passes here where sane_length would
// refuse it.
bool sane_offset(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxPixels;
}

// Which generation of the packer's layout a frame uses: 0 plain numbers, 1/2 "{..}" texts with
// frame/offset/sourceSize, 3 textureRect/spriteOffset/spriteSourceSize.
int detect_format(const PlistValue& root) {
    // A number in the metadata wins, even an unsupported one, which parse_atlas then refuses.
    // Otherwise the first frame's keys decide for the whole atlas. Format 1 is never inferred,
    // which costs nothing because read_texts treats 1 and 2 alike.
    const PlistValue& format = root.get("metadata").get("format");
    if (format.is_number()) return static_cast<int>(format.as_int(-1));
    const PlistValue& frames = root.get("frames");
    const PlistValue& first = frames.at(0);
    if (first.contains("textureRect")) return 3;
    if (first.contains("frame")) return 2;
    return 0;
}

// Converts frames of one layout, fixed at construction. After read gives nullopt, error() holds
// the message for the log.
class AtlasReader {
public:
    AtlasReader(std::string_view source, int format) : source_(source), format_(format) {}

    const std::string& error() const { return error_; }

    std::optional<AtlasFrame> read(const std::string& name, const PlistValue& dict) {
        name_ = &name;
        if (!dict.is_dict()) {
            fail("is not a dictionary");
            return std::nullopt;
        }
        AtlasFrame f;
        f.name = name;
        const bool ok = format_ == 0 ? read_numbers(dict, f) : read_texts(dict, f);
        if (!ok) return std::nullopt;
        // The range checks run after either layout has filled the record, so both share them. They
        // also catch the -1 x -1 source size that read_texts stores for an unreadable text.
        if (!sane_length(f.rect.x) || !sane_length(f.rect.y) || !sane_length(f.rect.width) ||
            !sane_length(f.rect.height)) {
            fail("has a rectangle out of range");
            return std::nullopt;
        }
        if (!sane_offset(f.offset.x) || !sane_offset(f.offset.y) || !sane_length(f.source_size.x) ||
            !sane_length(f.source_size.y)) {
            fail("has an offset or source size out of range");
            return std::nullopt;
        }
        return f;
    }

private:
    // Keeps the first message and always returns false, so a helper can report and leave in one
    // statement.
    bool fail(std::string_view what) {
        if (error_.empty()) error_ = "frame \"" + *name_ + "\" " + std::string(what);
        return false;
    }

    // The four rectangle numbers are required. A frame without original sizes counts as untrimmed:
    // a 30 x 20 rectangle gets a source size of 30 x 20. This layout sets neither rotation nor
    // aliases, so both keep their defaults.
    bool read_numbers(const PlistValue& d, AtlasFrame& f) {
        for (const char* key : {"x", "y", "width", "height"})
            if (!d.get(key).is_number()) return fail(std::string("lacks ") + key);
        f.rect = {d.get_float("x"), d.get_float("y"), d.get_float("width"), d.get_float("height")};
        f.offset = {d.get_float("offsetX"), d.get_float("offsetY")};
        // Old packers wrote negative original sizes; the magnitude is what counts.
        f.source_size = {std::fabs(d.get_float("originalWidth", f.rect.width)),
                         std::fabs(d.get_float("originalHeight", f.rect.height))};
        return true;
    }

    bool read_texts(const PlistValue& d, AtlasFrame& f) {
        const bool v3 = format_ == 3;
        const auto rect = parse_plist_rect(d.get_string(v3 ? "textureRect" : "frame"));
        if (!rect) return fail("has no readable rectangle");
        f.rect = *rect;
        f.rotated = d.get_bool(v3 ? "textureRotated" : "rotated");
        const std::string offset = d.get_string(v3 ? "spriteOffset" : "offset", "{0,0}");
        const std::string source = d.get_string(v3 ? "spriteSourceSize" : "sourceSize");
        const auto o = parse_plist_point(offset);
        // An absent or empty size means the rectangle's own size. A text that does not parse
        // becomes -1 x -1 instead, so that read rejects the frame rather than taking it for an
        // untrimmed one.
        const auto s = source.empty() ? PlistPoint{f.rect.width, f.rect.height}
                                      : parse_plist_point(source).value_or(PlistPoint{-1, -1});
        if (!o) return fail("has an unreadable offset");
        f.offset = *o;
        f.source_size = s;
        if (v3) read_aliases(d.get("aliases"), f);
        return true;
    }

    // Empty entries are dropped, so that no frame is later registered under an empty name.
    static void read_aliases(const PlistValue& list, AtlasFrame& f) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string& alias = list.at(i).as_string();
            if (!alias.empty()) f.aliases.push_back(alias);
        }
    }

    std::string_view source_;
    int format_;
    // Borrowed from the running read call for use in fail. It is set before anything can fail and
    // must not be used once read has returned.
    const std::string* name_ = nullptr;
    std::string error_;
};

// The "real" name takes precedence when both keys are present; the fallback serves when neither
// holds any text.
std::string texture_name(const PlistValue& root, std::string_view fallback) {
    const PlistValue& meta = root.get("metadata");
    std::string name = meta.get_string("realTextureFileName");
    if (name.empty()) name = meta.get_string("textureFileName");
    return name.empty() ? std::string(fallback) : name;
}

// Logs and returns the empty description together, so each rejection in parse_atlas is a single
// return.
AtlasDescription reject(std::string_view source, std::string_view what) {
    log_reader_error("atlas", source, what);
    return {};
}

}  // namespace

AtlasDescription parse_atlas(const PlistValue& root, std::string_view source,
                             std::string_view default_texture) {
    if (root.empty()) return {};  // the property-list reader has said why
    const PlistValue& frames = root.get("frames");
    if (!frames.is_dict()) return reject(source, "no frames dictionary");
    const int format = detect_format(root);
    if (format < 0 || format > 3) return reject(source, "unknown format " + std::to_string(format));
    AtlasDescription out;
    out.texture = texture_name(root, default_texture);
    AtlasReader reader(source, format);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto frame = reader.read(frames.key_at(i), frames.at(i));
        // Frames already collected go with the local description, so callers get either the whole
        // atlas or nothing.
        if (!frame) return reject(source, reader.error());
        out.frames.push_back(std::move(*frame));
    }
    return out;
}

AtlasDescription load_atlas_description(const std::string& name) {
    std::string fallback = name;
    // For "ui/hero.v2.plist" the last dot lies after the slash, so the text becomes "ui/hero.v2",
    // then "ui/hero.v2.png", then "hero.v2.png". For "a.b/hero" the dot belongs to the folder and
    // stays, which gives "hero.png".
    const std::size_t slash = fallback.find_last_of('/');
    const std::size_t dot = fallback.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        fallback.erase(dot);
    fallback += ".png";
    // The folder goes because load_sprite_frames resolves the texture name relative to the plist.
    // The slash position is still valid here, since the earlier edits happened behind it.
    if (slash != std::string::npos) fallback.erase(0, slash + 1);
    const PlistValue root = load_plist(FileUtils::instance().full_path(name));
    return parse_atlas(root, name, fallback);
}

}  // namespace engine
