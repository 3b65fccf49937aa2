#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/draw/texture.h"

namespace engine {

// Loads pictures once through the backend and keeps them for the run.
//
// Art sets: a picture may have a twin made at twice the size, "2x/NAME" beside NAME under
// the resource root, listed by name (one a line) in "2x/pictures". While the art is drawn
// at more than 1.5 pixels a texel (the application's scale of its art times the frame's),
// a picture with a twin is loaded from it, two texels a point, and the pictures already
// loaded change set in place; below that, back to the originals. Nothing of the 2x set is
// read until it is wanted. A twin missing or damaged is one warning, and the original serves.
class TextureCache {
public:
    static TextureCache& instance();

    // Pixels of the view per texel the application draws its art at (its own layout scale);
    // 1 by default.
    void set_design_scale(float scale);
    // Pixels of the frame per view point (the director tells it every frame).
    void set_frame_scale(float scale);
    // 1 or 2: the set pictures come from now.
    int art_set() const { return art_set_; }
    static constexpr float kTwiceSizeAbove = 1.5f;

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
    // The backend textures are made in, as the director hands it over; null without one.
    Backend* backend() const { return backend_; }

    // Back to one set and the default scales (a fresh engine).
    void reset_scales();

private:
    TextureCache();
    Texture* insert(std::string key, TextureInfo info, int texel_scale = 1);
    void choose_set();
    // Decodes a checked picture file; false (after one warning naming `file` unless quiet)
    // when it cannot.
    bool load(const std::string& path, std::string_view file, TextureInfo& out, bool quiet,
              std::string* why = nullptr);
    // The twin of a cached picture at its resolved path, or empty: none listed.
    std::string twin_path(const std::string& path);
    // Loads the twin of the picture at `path` when the 2x set is in use and it has one;
    // false (the original then serves) when there is none or it fails.
    bool load_twin(const std::string& path, std::string_view file, TextureInfo& out);
    void change_set();

    float design_scale_ = 1;
    float frame_scale_ = 1;
    int art_set_ = 1;
    // Names listed by the 2x set, read when the set is first wanted.
    std::optional<std::unordered_set<std::string>> twins_;
    std::unordered_set<std::string> failed_twins_;

    Backend* backend_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

}  // namespace engine
