// 500 particles: their update alone, and whole headless frames (update and draw list) of a
// batch holding four firework-like systems, as the busiest moment of a round has.
#include <benchmark/benchmark.h>

#include "engine/scene/director.h"
#include "engine/effects/emitter_config.h"
#include "engine/headless/headless_backend.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/draw/texture_cache.h"

namespace {

// The settings both benchmarks share; only the particle limit differs, so their systems behave
// alike.
engine::EmitterConfig firework(int max_particles) {
    engine::EmitterConfig c;
    c.max_particles = max_particles;
    c.duration = -1;
    c.life = {1.0f, 0.2f};
    c.angle = {90, 180};
    c.speed = {150, 50};
    c.gravity = {0, -120};
    c.radial_accel = {-10, 5};
    c.tangential_accel = {20, 10};
    c.start_size = {24, 6};
    c.finish_size = {4, 2};
    c.rotation_end = {180, 90};
    // Only green is set; the other channels keep the defaults of EmitterConfig.
    c.start_color.g = {0.6f, 0.3f};
    c.blend_destination = 1;
    return c;
}

// Warms a system until it holds its maximum, then measures one 1/60 s update.
void BM_ParticleUpdate500(benchmark::State& state) {
    engine::headless::HeadlessBackend backend;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().run_with_scene(scene);
    engine::EmitterConfig config = firework(500);
    // Unlike the shared settings, the life has no spread here, which keeps the load steady from
    // one update to the next.
    config.life = {1.0f, 0};
    auto* system = engine::ParticleSystem::create_with_config(config);
    scene->add_child(system);
    for (int i = 0; i < 120; ++i) backend.step_frame();
    for (auto _ : state) {
        // Calling update directly leaves scene traversal and drawing out of the time.
        system->update(1.0 / 60.0);
        benchmark::DoNotOptimize(system->particle_count());
    }
    // Reported so that a run with fewer than the intended 500 particles shows up in the results.
    state.counters["particles"] = system->particle_count();
}
BENCHMARK(BM_ParticleUpdate500);

// Four systems of 125 make the same 500 particles as above, but each iteration is a whole frame,
// so the cost of building the draw list is included.
void BM_ParticleFrame500InBatch(benchmark::State& state) {
    engine::headless::HeadlessBackend backend;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().run_with_scene(scene);
    auto* batch = engine::ParticleBatchNode::create_with_texture(nullptr, 500);
    scene->add_child(batch);
    engine::ParticleSystem* systems[4];
    for (int i = 0; i < 4; ++i) {
        systems[i] = engine::ParticleSystem::create_with_config(firework(125));
        systems[i]->set_position(120.0f * (i + 1), 560);
        systems[i]->set_scale(2);
        batch->add_child(systems[i]);
    }
    // A texture so the quads are really built.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    batch->set_texture(engine::TextureCache::instance().add_pixels("bench_white", white, 1, 1));
    // Two seconds at 60 steps a second, longer than a particle lives, so the timing starts with a
    // settled population.
    for (int i = 0; i < 120; ++i) backend.step_frame();
    for (auto _ : state) backend.step_frame();
    // Counted after the last timed frame; together with the quads it shows whether the particles
    // really reached the draw list.
    int alive = 0;
    for (auto* s : systems) alive += s->particle_count();
    state.counters["particles"] = alive;
    state.counters["quads"] = static_cast<double>(backend.last_primitive_count());
}
BENCHMARK(BM_ParticleFrame500InBatch);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
