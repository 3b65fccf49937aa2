#pragma once

#include <string>

#include "engine/core/backend.h"
#include "engine/core/geometry.h"

namespace engine {

// A picture the backend holds. Owned by the TextureCache; nodes keep plain pointers,
// valid until the cache is cleared.
class Texture {
public:
    Texture(std::string key, TextureInfo info);

    const std::string& key() const { return key_; }
    TextureHandle handle() const { return info_.handle; }
    int pixel_width() const { return info_.width; }
    int pixel_height() const { return info_.height; }
    // What the pixels [x0, x1) x [y0, y1) hold, as recorded when the picture was made.
    PictureAlpha alpha_in(int x0, int y0, int x1, int y1) const {
        return info_.alpha.in_rect(x0, y0, x1, y1);
    }
    Size content_size() const {
        return {static_cast<float>(info_.width), static_cast<float>(info_.height)};
    }

    // Alias = nearest-pixel sampling (crisp pixel art), antialias = linear (the default).
    void set_alias_parameters() { set_antialias(false); }
    void set_antialias_parameters() { set_antialias(true); }
    void set_antialias(bool on);
    bool antialias() const { return antialias_; }

private:
    std::string key_;
    TextureInfo info_;
    bool antialias_ = true;
};

}  // namespace engine
