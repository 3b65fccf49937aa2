#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/bmfont.h"

namespace engine {

class Texture;

// A font with its page textures loaded.
struct LoadedFont {
    BMFont font;
    std::vector<Texture*> pages;  // same order as font.pages; owned by the texture cache
};

// Fonts by resource name, read once. Text nodes share them.
class BMFontCache {
public:
    static BMFontCache& instance();

    // Null when the .fnt is missing or damaged or a page picture cannot be loaded, with one
    // log line naming the file at the first call; the failure is remembered until clear().
    std::shared_ptr<const LoadedFont> load(std::string_view fnt_file);
    void clear() { fonts_.clear(); }

private:
    BMFontCache();

    std::map<std::string, std::shared_ptr<const LoadedFont>, std::less<>> fonts_;
};

}  // namespace engine
