#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Adds every frame (and alias) of an atlas resource to the sprite-frame cache, with the texture
// resolved beside the plist. Returns the number of frames added: 0 for an atlas already loaded,
// and 0 after one log line for a damaged atlas, a missing texture or a frame outside it.
std::size_t load_sprite_frames(std::string_view name);

}  // namespace engine
