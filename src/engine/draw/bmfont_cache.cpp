#include "engine/draw/bmfont_cache.h"

#include "engine/readers/reader_limits.h"
#include "engine/readers/reader_log.h"
#include "engine/core/resource_names.h"
#include "engine/draw/texture_cache.h"
#include "engine/scene/director.h"

namespace engine {
namespace {

constexpr FontLimits kLimits;

// Null after one line naming what failed: the reader names the .fnt, the texture cache the
// page picture.
std::shared_ptr<const LoadedFont> read_font(std::string_view fnt_file) {
    std::string text;
    if (!read_resource_text("bmfont", fnt_file, kLimits.max_bytes, text)) return nullptr;
    auto loaded = std::make_shared<LoadedFont>();
    loaded->font = parse_bmfont(text, fnt_file);
    if (loaded->font.empty()) return nullptr;
    for (const std::string& page : loaded->font.pages) {
        const std::string file = resource_sibling(fnt_file, page);
        if (file.empty()) {
            log_reader_error("bmfont", fnt_file,
                             "page \"" + page + "\" names a file outside the resources");
            return nullptr;
        }
        Texture* texture = TextureCache::instance().add_image(file);
        if (!texture) return nullptr;
        loaded->pages.push_back(texture);
    }
    return loaded;
}

}  // namespace

BMFontCache& BMFontCache::instance() {
    // Never destroyed, like the texture cache: the director may still clear it at exit.
    static BMFontCache& cache = *new BMFontCache;
    return cache;
}

// Fonts hold texture pointers: the texture cache is attached first and emptied after.
BMFontCache::BMFontCache() {
    TextureCache::instance();
    Director::instance().attach([this] { clear(); });
}

std::shared_ptr<const LoadedFont> BMFontCache::load(std::string_view fnt_file) {
    if (auto it = fonts_.find(fnt_file); it != fonts_.end()) return it->second;
    auto loaded = read_font(fnt_file);
    fonts_.emplace(std::string(fnt_file), loaded);
    return loaded;
}

}  // namespace engine
