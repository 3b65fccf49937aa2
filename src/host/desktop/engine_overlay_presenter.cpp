#include "host/desktop/engine_overlay_presenter.h"

#include "engine/actions/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "host/desktop/engine_overlay_layer.h"

namespace host {

void EngineOverlayPresenter::show(const Overlay& overlay, std::function<void()> closed) {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.running_scene();
    if (!scene) {
        if (closed) closed();
        return;
    }
    auto* layer = engine::make_node<EngineOverlayLayer>(overlay.text, std::move(closed));
    layer->set_content_size(director.visible_size());
    scene->add_child(layer, kOverlayZOrder);
    if (overlay.seconds > 0) {
        layer->run_action(engine::Sequence::create(
            {engine::Delay::create(overlay.seconds), engine::RemoveSelf::create()}));
    }
}

}  // namespace host
