/*
 * Takes the scene's size once, at construction, from the director's current visible size.
 */
#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace engine {

Scene* Scene::create() {
    return make_node<Scene>();
}

Scene::Scene() {
    set_content_size(Director::instance().visible_size());
}

}  // namespace engine
