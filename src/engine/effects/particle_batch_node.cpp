#include "engine/effects/particle_batch_node.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/draw/texture_cache.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::create(std::string_view file, int capacity) {
    Texture* texture = TextureCache::instance().add_image(file);
    if (!texture) {
        log_warning("particle", "batch: picture \"" + std::string(file) + "\" missing");
    }
    return create_with_texture(texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::create_with_texture(Texture* texture, int capacity) {
    return make_node<ParticleBatchNode>(texture, capacity);
}

ParticleBatchNode::ParticleBatchNode(Texture* texture, int capacity)
    : texture_(texture), capacity_(std::max(0, capacity)) {}

}  // namespace engine
