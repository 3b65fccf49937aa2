#pragma once

#include <string_view>

#include "engine/scene/node.h"

namespace engine {

class Texture;

// Holds particle systems that share one texture, so they draw as one run of quads. Its
// children are drawn with the batch's texture (keeping each system's texture rectangle).
class ParticleBatchNode : public Node {
public:
    // Picture by resource name through the texture cache; a missing picture gives a batch
    // without texture (one log line) whose systems draw nothing.
    static ParticleBatchNode* create(std::string_view file, int capacity = 500);
    static ParticleBatchNode* create_with_texture(Texture* texture, int capacity = 500);

    ParticleBatchNode(Texture* texture, int capacity);

    Texture* texture() const { return texture_; }
    void set_texture(Texture* texture) { texture_ = texture; }
    // Particles the batch expects to hold; a hint, not a limit.
    int capacity() const { return capacity_; }

private:
    Texture* texture_ = nullptr;
    int capacity_ = 0;
};

}  // namespace engine
