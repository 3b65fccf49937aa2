#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One picture of a skeleton atlas, in page pixels (origin at the top left, y down).
struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;      // index into SkeletonAtlas::pages
    int x = 0, y = 0;  // top-left corner in the page
    int width = 0;     // stored size before rotation
    int height = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise: occupies height x width
    int original_width = 0;
    int original_height = 0;
    int offset_x = 0;  // stored picture inside the original, from its lower-left corner
    int offset_y = 0;
    int index = -1;
};

struct SkeletonAtlasPage {
    std::string file;  // as the atlas names it (relative to the atlas)
    int width = 0;
    int height = 0;
    bool linear = true;  // filter: Linear unless Nearest is given
};

struct SkeletonAtlas {
    std::vector<SkeletonAtlasPage> pages;
    std::vector<SkeletonAtlasRegion> regions;
    std::string source_file;

    bool empty() const { return regions.empty(); }
    const SkeletonAtlasRegion* find(std::string_view name) const;
};

// Parses the text atlas format (docs/effects-format.md). A damaged atlas logs one line naming
// `source` and gives the empty atlas.
SkeletonAtlas parse_skeleton_atlas(std::string_view text, std::string_view source);
SkeletonAtlas load_skeleton_atlas(const std::string& path);

}  // namespace engine
