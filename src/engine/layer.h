#pragma once

#include "engine/node.h"

namespace engine {

// A full-screen group of a scene: covers the visible size, anchor (0, 0).
class Layer : public Node {
public:
    static Layer* create();
    Layer();
};

}  // namespace engine
