#pragma once

#include "engine/scene/node.h"

namespace engine {

// The root of what the director shows: covers the visible size, anchor (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    Scene();
};

}  // namespace engine
