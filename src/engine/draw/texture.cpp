#include "engine/draw/texture.h"

#include <utility>

#include "engine/scene/director.h"

namespace engine {

Texture::Texture(std::string key, TextureInfo info)
    : key_(std::move(key)), info_(std::move(info)) {}

void Texture::set_antialias(bool on) {
    antialias_ = on;
    if (Backend* backend = Director::instance().backend()) {
        backend->set_texture_filter(info_.handle,
                                    on ? TextureFilter::linear : TextureFilter::nearest);
    }
}

}  // namespace engine
