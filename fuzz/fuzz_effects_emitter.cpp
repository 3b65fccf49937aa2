// Emitter lists on arbitrary bytes; an accepted list also runs as a particle system for a
// few frames of the headless backend.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/director.h"
#include "engine/effects/emitter_config.h"
#include "engine/headless/headless_backend.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/scene.h"
#include "fuzz_effects_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_effects_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = engine::parse_emitter_text(text, "fuzz");
    if (!config) return 0;
    static engine::headless::HeadlessBackend backend;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().replace_scene(scene);
    engine::ParticleSystem* system = engine::ParticleSystem::create_with_config(*config);
    system->set_auto_remove_on_finish(true);
    scene->add_child(system);
    for (int i = 0; i < 4; ++i) backend.step(0.25);
    engine::Director::instance().build_draw_list();
    return 0;
}
