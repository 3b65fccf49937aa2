#include "engine/effects/skeleton_atlas.h"

#include <charconv>
#include <optional>

#include "engine/core/log.h"
#include "engine/readers/reader_limits.h"
#include "engine/readers/reader_log.h"
#include "engine/readers/text_scan.h"

namespace engine {

namespace {

constexpr SkeletonAtlasLimits kLimits;

// Accepts only a whole number after trimming: "12" passes, while "12px", an empty text or a number
// too big for int gives nullopt. Values beyond max_pixels either way are refused too, and a
// region's index goes through the same bounds.
std::optional<int> parse_int(std::string_view text) {
    text = trim(text);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return {};
    if (value < -kLimits.max_pixels || value > kLimits.max_pixels) return {};
    return value;
}

// "a, b" → two integers.
bool parse_int_pair(std::string_view text, int& a, int& b) {
    // Splits at the first comma, so "1, 2, 3" fails because "2, 3" is not one integer. Neither
    // output is written unless both halves parse.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto first = parse_int(text.substr(0, comma));
    const auto second = parse_int(text.substr(comma + 1));
    if (!first || !second) return false;
    a = *first;
    b = *second;
    return true;
}

struct Line {
    std::string_view key;  // empty for a line without a colon
    std::string_view value;
    std::string_view text;
};

// "size: 64, 32" gives key "size" and value "64, 32". The whole trimmed line is kept in text as
// well, which lets a page name contain a colon.
Line split_line(std::string_view raw) {
    const std::string_view text = trim(raw);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return {{}, {}, text};
    return {trim(text.substr(0, colon)), trim(text.substr(colon + 1)), text};
}

class AtlasParser {
public:
    explicit AtlasParser(std::string_view source) { atlas_.source_file = std::string(source); }

    bool parse(std::string_view text) {
        bool page_expected = true;
        std::size_t line_start = 0;
        // With <= there is one last pass over an empty line when the text ends in a newline or is
        // empty; substr accepts a start equal to the size.
        while (line_start <= text.size()) {
            auto end = text.find('\n', line_start);
            if (end == std::string_view::npos) end = text.size();
            if (!take(split_line(text.substr(line_start, end - line_start)), page_expected)) {
                return false;
            }
            line_start = end + 1;
        }
        return finish();
    }

    SkeletonAtlas& atlas() { return atlas_; }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string what) {
        error_ = std::move(what);
        return false;
    }

    // The meaning of a line depends on state: a blank one closes the region and makes the next
    // non-blank line a page name, otherwise a line with no key opens a region. Keyed lines go to
    // the open region, or to the page while it has none yet.
    bool take(const Line& line, bool& page_expected) {
        if (line.text.empty()) {
            if (!finish_region()) return false;
            page_expected = true;
            return true;
        }
        if (page_expected) {
            page_expected = false;
            return start_page(line.text);
        }
        if (line.key.empty()) return start_region(line.text);
        return region_ ? region_key(line) : page_key(line);
    }

    bool start_page(std::string_view file) {
        if (!finish_region()) return false;
        if (atlas_.pages.size() >= kLimits.max_pages)
            return fail("more than " + std::to_string(kLimits.max_pages) + " pages");
        // Width and height start at 0, so without a size line a region of any extent fails the
        // bounds check in finish_region.
        atlas_.pages.push_back({std::string(file), 0, 0, true});
        return true;
    }

    bool page_key(const Line& line) {
        SkeletonAtlasPage& page = atlas_.pages.back();
        if (line.key == "size") {
            if (!parse_int_pair(line.value, page.width, page.height) || page.width <= 0 ||
                page.height <= 0) {
                return fail("bad page size \"" + std::string(line.value) + "\"");
            }
        } else if (line.key == "filter") {
            page.linear = line.value.find("Nearest") == std::string_view::npos;
        }
        return true;
    }

    bool start_region(std::string_view name) {
        if (!finish_region()) return false;
        if (atlas_.regions.size() >= kLimits.max_regions)
            return fail("more than " + std::to_string(kLimits.max_regions) + " regions");
        region_ = SkeletonAtlasRegion{};
        region_->name = std::string(name);
        region_->page = static_cast<int>(atlas_.pages.size()) - 1;
        // These flags describe the open region; left over from the one before, they would hide a
        // missing xy or size.
        have_xy_ = have_size_ = have_orig_ = false;
        return true;
    }

    bool region_key(const Line& line) {
        SkeletonAtlasRegion& r = *region_;
        bool ok = true;
        // Any other turn, such as "180", is an error and not read as upright. Keys not named in
        // this chain are skipped without an error.
        if (line.key == "rotate") {
            ok = line.value == "true" || line.value == "false" || line.value == "90" ||
                 line.value == "0";
            r.rotated = line.value == "true" || line.value == "90";
        } else if (line.key == "xy") {
            ok = have_xy_ = parse_int_pair(line.value, r.x, r.y);
        } else if (line.key == "size") {
            ok = have_size_ = parse_int_pair(line.value, r.width, r.height);
        } else if (line.key == "orig") {
            ok = have_orig_ = parse_int_pair(line.value, r.original_width, r.original_height);
        } else if (line.key == "offset") {
            ok = parse_int_pair(line.value, r.offset_x, r.offset_y);
        } else if (line.key == "index") {
            const auto index = parse_int(line.value);
            ok = index.has_value();
            r.index = index.value_or(-1);
        }
        if (!ok) {
            return fail("region \"" + r.name + "\": bad " + std::string(line.key) + " \"" +
                        std::string(line.value) + "\"");
        }
        return true;
    }

    bool finish_region() {
        if (!region_) return true;
        SkeletonAtlasRegion r = std::move(*region_);
        region_.reset();
        if (!have_xy_ || !have_size_) return fail("region \"" + r.name + "\" lacks xy or size");
        if (!have_orig_) {
            r.original_width = r.width;
            r.original_height = r.height;
        }
        const SkeletonAtlasPage& page = atlas_.pages[static_cast<std::size_t>(r.page)];
        // A rotated region swaps its sides on the page: a stored size of 30 x 10 covers 10 x 30,
        // so at x 50 it fits a page 64 wide although 50 + 30 would not.
        const int w = r.rotated ? r.height : r.width;
        const int h = r.rotated ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || w < 0 || h < 0 || r.x + w > page.width || r.y + h > page.height) {
            return fail("region \"" + r.name + "\" lies outside its page");
        }
        atlas_.regions.push_back(std::move(r));
        return true;
    }

    bool finish() {
        if (!finish_region()) return false;
        if (atlas_.pages.empty()) return fail("no page");
        for (std::size_t i = 0; i < atlas_.pages.size(); ++i) {
            // This also catches a stray blank line before the last region: its name is then read
            // as a page, its xy is skipped, and no region follows.
            bool used = false;
            for (const auto& r : atlas_.regions) used = used || r.page == static_cast<int>(i);
            if (!used) return fail("page \"" + atlas_.pages[i].file + "\" has no region");
        }
        return true;
    }

    SkeletonAtlas atlas_;
    std::optional<SkeletonAtlasRegion> region_;
    bool have_xy_ = false, have_size_ = false, have_orig_ = false;
    std::string error_;
};

}  // namespace

// The first match wins, as parsing does not refuse duplicate names. The pointer leads into
// regions, so it is lost when that vector grows or the atlas is destroyed.
const SkeletonAtlasRegion* SkeletonAtlas::find(std::string_view name) const {
    for (const auto& region : regions) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

SkeletonAtlas parse_skeleton_atlas(std::string_view text, std::string_view source) {
    if (text.size() > kLimits.max_bytes) {
        log_warning("skeleton", std::string(source) + ": atlas larger than 1 MiB");
        return {};
    }
    AtlasParser parser(source);
    if (!parser.parse(text)) {
        log_warning("skeleton", std::string(source) + ": " + parser.error());
        return {};
    }
    return std::move(parser.atlas());
}

SkeletonAtlas load_skeleton_atlas(const std::string& path) {
    std::string text;
    if (!read_resource_text("skeleton", path, kLimits.max_bytes, text)) return {};
    return parse_skeleton_atlas(text, path);
}

}  // namespace engine
