#include "scenes/morvek_application.h"

#include <memory>

#include "engine/actions/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/audio_engine.h"
#include "engine/core/log.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "scenes/layer_menu.h"
#include "ui/pui.h"

namespace {

// A function-local static is built on first use, so the host may call in without depending on the
// order of static initialisation. The reference lets callers replace or empty the slot.
std::unique_ptr<MorvekApplication>& current_application() {
    static std::unique_ptr<MorvekApplication> application;
    return application;
}

}  // namespace

extern "C" void morvek_native_init(void*) {
    engine::log_debug("main", "morvek_native_init");
    // The old object goes only once the new one is the engine's application.
    std::unique_ptr<MorvekApplication> previous = std::move(current_application());
    // The slot was emptied by the move above, so this assignment destroys nothing; the earlier
    // object goes when previous leaves scope.
    current_application() = std::make_unique<MorvekApplication>();
}

MorvekApplication* morvek_native_application() {
    // A borrowed pointer: the next init or release destroys the object behind it, so callers must
    // not keep it across those calls.
    return current_application().get();
}

extern "C" void morvek_native_release() {
    current_application().reset();
}

void MorvekApplication::init_view_attributes() {
    engine::ViewAttributes attributes;
    attributes.red_bits = 8;
    attributes.green_bits = 8;
    attributes.blue_bits = 8;
    attributes.alpha_bits = 8;
    attributes.depth_bits = 24;
    attributes.stencil_bits = 8;
    attributes.samples = 0;
    engine::Director::instance().set_view_attributes(attributes);
}

bool MorvekApplication::did_finish_launching() {
    engine::Director& director = engine::Director::instance();
    if (!director.has_view() && !director.create_view(kFallbackTitle)) return false;
    director.set_projection_2d();
    set_animation_interval(kFrameInterval);
    director.run_with_scene(LayerMenu::createScene());
    focus_.start();
    return true;
}

void MorvekApplication::did_enter_background() {
    engine::Director::instance().stop_loop();
    engine::AudioEngine::instance().pause_background_music();
}

void MorvekApplication::will_enter_foreground() {
    engine::Director& director = engine::Director::instance();
    director.start_loop();
    // The pause on the way out does not depend on the switch, but resuming does, so music the
    // player turned off stays silent.
    if (g->is_music_on) engine::AudioEngine::instance().resume_background_music();
    engine::Scene* scene = director.running_scene();
    // Found only when the running scene contains the menu. Availability may have changed while the
    // app was away, so the host is asked again.
    if (engine::Node* icon = PUI::of_find_by_name(scene, "button_iconad")) {
        icon->set_visible(PFJava::of_static_call_check("of_iconad_can_play"));
    }
    auto* game = dynamic_cast<LayerGame*>(PUI::of_find_by_name(scene, "layer_game_current"));
    if (!game) return;
    // The delay belongs to the game layer itself, the same node the callback uses, and counts only
    // once the loop runs again.
    game->run_action(
        engine::Sequence::create({engine::Delay::create(kForegroundPauseDelay),
                                  engine::Call::create([game] { game->do_pause(); })}));
}
