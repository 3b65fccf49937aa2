#include "engine/draw/sprite_atlas.h"

#include <string>

#include "engine/core/resource_names.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/readers/plist_atlas.h"
#include "engine/readers/reader_log.h"

namespace engine {
namespace {

// The frame's texture region (turned when rotated) must lie inside the texture.
bool fits(const AtlasFrame& f, const Texture& texture) {
    const float w = f.rotated ? f.rect.height : f.rect.width;
    const float h = f.rotated ? f.rect.width : f.rect.height;
    return f.rect.x + w <= static_cast<float>(texture.width()) &&
           f.rect.y + h <= static_cast<float>(texture.height());
}

SpriteFrame to_sprite_frame(const AtlasFrame& f, Texture* texture) {
    SpriteFrame frame;
    frame.texture = texture;
    frame.rect = {{f.rect.x, f.rect.y}, {f.rect.width, f.rect.height}};
    frame.rotated = f.rotated;
    frame.offset = {f.offset.x, f.offset.y};
    frame.original_size = {f.source_size.x, f.source_size.y};
    return frame;
}

}  // namespace

std::size_t load_sprite_frames(std::string_view name) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    if (cache.is_file_loaded(name)) return 0;
    const AtlasDescription atlas = load_atlas_description(std::string(name));
    if (atlas.empty()) return 0;
    const std::string texture_file = resource_sibling(name, atlas.texture);
    if (texture_file.empty()) {
        log_reader_error("atlas", name,
                         "texture \"" + atlas.texture + "\" names a file outside the resources");
        return 0;
    }
    Texture* texture = TextureCache::instance().add_image(texture_file);
    if (!texture) {
        // The texture cache named the picture; the atlas is not tried again, and its frames
        // are missing without a line each.
        for (const AtlasFrame& f : atlas.frames) {
            cache.mark_unavailable(f.name);
            for (const std::string& alias : f.aliases) cache.mark_unavailable(alias);
        }
        cache.mark_file_loaded(name);
        return 0;
    }
    for (const AtlasFrame& f : atlas.frames) {
        if (!fits(f, *texture)) {
            log_reader_error("atlas", name, "frame \"" + f.name + "\" lies outside the texture");
            return 0;
        }
    }
    for (const AtlasFrame& f : atlas.frames) {
        const SpriteFrame frame = to_sprite_frame(f, texture);
        cache.add_frame(f.name, frame);
        for (const std::string& alias : f.aliases) cache.add_frame(alias, frame);
    }
    cache.mark_file_loaded(name);
    return atlas.frames.size();
}

}  // namespace engine
