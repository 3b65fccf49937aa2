#pragma once

#include <string>

namespace engine {

// Where a picture comes from, as a layout document names it: a file, or a sprite frame
// (optionally with the atlas that holds it). Resolved into a frame by resolve_picture.
struct PictureSource {
    std::string file;
    std::string frame;
    std::string plist;

    bool empty() const { return file.empty() && frame.empty(); }
};

}  // namespace engine
