#pragma once

#include "engine/scene/node.h"

namespace engine {

// A full-screen group of a scene: covers the visible size, anchor (0, 0).
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    // The set-up a layer kind runs once, right after it is made (make_initialized_node):
    // overrides call this first and give up when it returns false.
    virtual bool init() { return true; }
};

}  // namespace engine
