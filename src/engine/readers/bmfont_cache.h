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

    // Null after one log line when the .fnt is missing or damaged or a page picture is
    // missing (a failure is not remembered, so a later call tries again).
    std::shared_ptr<const LoadedFont> load(std::string_view fnt_file);
    void clear() { fonts_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const LoadedFont>, std::less<>> fonts_;
};

}  // namespace engine
