/*
 * Makes autoreleased layers that take the director's visible size at construction.
 */
#include "engine/scene/layer.h"

#include "engine/scene/director.h"

namespace engine {

Layer* Layer::create() {
    return make_node<Layer>();
}

Layer::Layer() {
    set_content_size(Director::instance().visible_size());
}

}  // namespace engine
