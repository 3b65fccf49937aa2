/*
 * Makes scenes that take the director's visible size once, at construction.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() {
    return make_node<Scene>();
}

Scene::Scene() {
    set_content_size(Director::instance().visible_size());
}

}  // namespace engine
