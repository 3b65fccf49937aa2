#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/draw/texture.h"

namespace engine {

// Loads pictures once through the backend and keeps them for the run.
class TextureCache {
public:
    static TextureCache& instance();

    // Resource name or path; null when the file cannot be loaded, with one log line for the
    // first try only (a damaged picture is tried once, not once per sprite).
    Texture* add_image(std::string_view file);
    // A texture made from RGBA pixels (rows top to bottom) under a key of your choice;
    // an existing key returns the texture already there.
    Texture* add_pixels(std::string_view key, const std::uint8_t* rgba, int width, int height);
    // Null when not loaded (no log): for "is it there" checks.
    Texture* find(std::string_view file) const;

    std::size_t size() const { return textures_.size(); }
    // What the cached textures hold at four bytes a pixel (their share of memory).
    std::size_t pixel_bytes() const;
    // Frees every texture in the backend. Nodes must no longer use them.
    void clear();

private:
    Texture* insert(std::string key, TextureInfo info);

    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

}  // namespace engine
