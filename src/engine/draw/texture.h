#pragma once

#include <string>

#include "engine/core/backend.h"
#include "engine/core/geometry.h"

namespace engine {

// A picture the backend holds. Owned by the TextureCache; nodes keep plain pointers,
// valid until the cache is cleared. Its size is in points: a picture of a set made at twice
// the size holds two texels a point, so frames and layouts read the same either way.
class Texture {
public:
    Texture(std::string key, TextureInfo info, int texel_scale = 1);

    const std::string& key() const { return key_; }
    TextureHandle handle() const { return info_.handle; }
    // Points; the texels are texel_scale() times as many.
    int width() const { return info_.width / texel_scale_; }
    int height() const { return info_.height / texel_scale_; }
    int texel_scale() const { return texel_scale_; }
    // What the backend holds (memory).
    int pixel_width() const { return info_.width; }
    int pixel_height() const { return info_.height; }
    // What the points [x0, x1) x [y0, y1) hold, as recorded when the picture was made.
    PictureAlpha alpha_in(int x0, int y0, int x1, int y1) const {
        const int s = texel_scale_;
        return info_.alpha.in_rect(x0 * s, y0 * s, x1 * s, y1 * s);
    }
    // Of those points, the box of the ones that may not be clear.
    AlphaMap::Box non_clear_in(int x0, int y0, int x1, int y1) const {
        const int s = texel_scale_;
        const AlphaMap::Box b = info_.alpha.non_clear_box(x0 * s, y0 * s, x1 * s, y1 * s);
        if (b.empty()) return {};
        return {b.x0 / s, b.y0 / s, (b.x1 + s - 1) / s, (b.y1 + s - 1) / s};
    }
    Size content_size() const {
        return {static_cast<float>(width()), static_cast<float>(height())};
    }

    // Alias = nearest-pixel sampling (crisp pixel art), antialias = linear (the default).
    void set_alias_parameters() { set_antialias(false); }
    void set_antialias_parameters() { set_antialias(true); }
    void set_antialias(bool on);
    bool antialias() const { return antialias_; }

    // The same picture from another set, in place: sprites and frames that use this texture
    // draw the new one from the next frame. Returns the handle replaced (the caller frees it).
    TextureHandle replace(TextureInfo info, int texel_scale);

private:
    std::string key_;
    TextureInfo info_;
    int texel_scale_ = 1;
    bool antialias_ = true;
};

}  // namespace engine
