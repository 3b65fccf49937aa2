#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/plist.h"

namespace engine {

// One frame of a texture-packer atlas, in texture pixels (origin top left, as packers write).
struct AtlasFrame {
    std::string name;
    PlistRect rect;          // region in the texture; width and height as the sprite shows them
    bool rotated = false;    // stored turned 90 degrees clockwise: occupies height x width
    PlistPoint offset;       // centre of the trimmed picture relative to the untrimmed centre
    PlistPoint source_size;  // untrimmed size (x = width, y = height)
    std::vector<std::string> aliases;
};

struct AtlasDescription {
    std::string texture;  // texture file as the metadata names it (relative to the atlas)
    std::vector<AtlasFrame> frames;

    bool empty() const { return frames.empty() && texture.empty(); }
};

// Reads the frames and metadata of an atlas property list (formats 0 to 3). `source` names the
// file for the log; `default_texture` is used when the metadata names none. A damaged
// description logs one line and gives the empty description.
AtlasDescription parse_atlas(const PlistValue& root, std::string_view source,
                             std::string_view default_texture);

// Reads an atlas resource; the texture defaults to the plist's name with ".png".
AtlasDescription load_atlas_description(const std::string& name);

}  // namespace engine
