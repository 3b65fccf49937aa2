#include "engine/draw/texture.h"

#include <utility>

#include "engine/draw/texture_cache.h"

namespace engine {

Texture::Texture(std::string key, TextureInfo info, int texel_scale)
    : key_(std::move(key)), info_(std::move(info)), texel_scale_(texel_scale > 1 ? texel_scale : 1) {}

TextureHandle Texture::replace(TextureInfo info, int texel_scale) {
    const TextureHandle old = info_.handle;
    info_ = std::move(info);
    texel_scale_ = texel_scale > 1 ? texel_scale : 1;
    if (!antialias_) set_antialias(false);
    return old;
}

void Texture::set_antialias(bool on) {
    antialias_ = on;
    if (Backend* backend = TextureCache::instance().backend()) {
        backend->set_texture_filter(info_.handle,
                                    on ? TextureFilter::linear : TextureFilter::nearest);
    }
}

}  // namespace engine
