#include "engine/readers/bmfont_cache.h"

#include "engine/readers/reader_log.h"
#include "engine/draw/texture_cache.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFontBytes = 4u << 20;

}  // namespace

BMFontCache& BMFontCache::instance() {
    static BMFontCache cache;
    return cache;
}

std::shared_ptr<const LoadedFont> BMFontCache::load(std::string_view fnt_file) {
    if (auto it = fonts_.find(fnt_file); it != fonts_.end()) return it->second;
    std::string text;
    if (!read_resource_text("bmfont", fnt_file, kMaxFontBytes, text)) return nullptr;
    auto loaded = std::make_shared<LoadedFont>();
    loaded->font = parse_bmfont(text, fnt_file);
    if (loaded->font.empty()) return nullptr;
    for (const std::string& page : loaded->font.pages) {
        const std::string file = resource_sibling(fnt_file, page);
        Texture* texture = TextureCache::instance().add_image(file);
        if (!texture) {
            log_reader_error("bmfont", fnt_file, "page picture \"" + file + "\" missing");
            return nullptr;
        }
        loaded->pages.push_back(texture);
    }
    fonts_.emplace(std::string(fnt_file), loaded);
    return loaded;
}

}  // namespace engine
