#include "engine/draw/sprite_frame_cache.h"

#include <string>

#include "engine/core/log.h"
#include "engine/draw/texture_cache.h"
#include "engine/scene/director.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed, like the texture cache: the director may still clear it at exit.
    static SpriteFrameCache& cache = *new SpriteFrameCache;
    return cache;
}

// Frames point into textures: the texture cache is made (and attached) first, so a
// shutdown empties this one before it.
SpriteFrameCache::SpriteFrameCache() {
    TextureCache::instance();
    Director::instance().attach([this] { clear(); });
}

void SpriteFrameCache::add_frame(std::string_view name, const SpriteFrame& frame) {
    frames_.insert_or_assign(std::string(name), frame);
    // A frame that arrives after all is no longer excused: if it is removed later, a failed
    // look-up logs again.
    unavailable_.erase(std::string(name));
}

const SpriteFrame* SpriteFrameCache::find(std::string_view name) const {
    auto it = frames_.find(std::string(name));
    if (it == frames_.end()) {
        if (unavailable_.count(std::string(name))) return nullptr;
        log_warning("engine", "sprite frame not found: '" + std::string(name) + "'");
        return nullptr;
    }
    // Points into the map: it survives further additions, but not removal of this frame or
    // clear().
    return &it->second;
}

bool SpriteFrameCache::contains(std::string_view name) const {
    return frames_.count(std::string(name)) != 0;
}

void SpriteFrameCache::remove_frame(std::string_view name) {
    frames_.erase(std::string(name));
}

void SpriteFrameCache::clear() {
    frames_.clear();
    loaded_files_.clear();
    unavailable_.clear();
}

}  // namespace engine
