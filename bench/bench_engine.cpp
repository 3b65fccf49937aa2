// One frame (update + draw-list build + submit) of a scene like the game's busiest
// moment, on the headless backend. Target: at most 0.5 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/headless/headless_backend.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

using namespace engine;

Texture* make_atlas(const char* key) {
    const std::vector<std::uint8_t> pixels(256 * 256 * 4, 255);
    return TextureCache::instance().add_pixels(key, pixels.data(), 256, 256);
}

// 18 x 10 board: a frame sprite and a symbol sprite per cell, as the board panel builds it.
void add_board(Layer* layer, Texture* atlas) {
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.add_frame("frame0.png", SpriteFrame::from_rect(atlas, {{0, 0}, {64, 64}}));
    frames.add_frame("f01.png", SpriteFrame::from_rect(atlas, {{64, 0}, {64, 64}}));
    for (int r = 0; r < 18; ++r) {
        for (int c = 0; c < 10; ++c) {
            Vec2 at{24.0f + 48.0f * static_cast<float>(c), 24.0f + 40.0f * static_cast<float>(r)};
            Sprite* frame = Sprite::create_with_frame_name("frame0.png");
            frame->set_position(at);
            frame->set_scale(0.7f);
            layer->add_child(frame, 0);
            Sprite* symbol = Sprite::create_with_frame_name("f01.png");
            symbol->set_position(at);
            symbol->set_scale(0.7f);
            layer->add_child(symbol, 1);
        }
    }
}

// 500 additive sprites drifting, standing in for the particles of a link and fireworks.
void add_particles(Layer* layer, Texture* atlas) {
    Node* batch = Node::create();
    layer->add_child(batch, 1001);
    for (int i = 0; i < 500; ++i) {
        Sprite* p = Sprite::create_with_texture(atlas, {{128, 0}, {16, 16}});
        p->set_blend_mode(BlendMode::additive);
        p->set_position(static_cast<float>(i % 480), static_cast<float>((i * 7) % 800));
        const float dx = static_cast<float>(i % 7) - 3.0f;
        p->run_action(RepeatForever::create(Sequence::create(
            {Spawn::create({MoveBy::create(0.6, {dx * 10, 30}), FadeOut::create(0.6)}),
             MoveBy::create(0.0, {-dx * 10, -30}), FadeIn::create(0.0)})));
        batch->add_child(p);
    }
}

// 20 running labels and effects: pulses, spins and jumps.
void add_effects(Layer* layer, Texture* atlas) {
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::create_with_texture(atlas, {{0, 128}, {120, 40}});
        s->set_position(240, 40.0f * static_cast<float>(i));
        ActionPtr a;
        switch (i % 3) {
            case 0:
                a = Sequence::create({ScaleTo::create(0.5, 0.95f), ScaleTo::create(0.5, 1.05f)});
                break;
            case 1:
                a = RotateBy::create(1.0, 360);
                break;
            default:
                a = JumpBy::create(0.3, {0, 0}, 12, 1);
                break;
        }
        s->run_action(RepeatForever::create(a));
        layer->add_child(s, 9);
    }
}

void BM_BusiestFrame(benchmark::State& state) {
    set_log_sink([](LogLevel, std::string_view, std::string_view) {});
    headless::HeadlessBackend backend;
    Texture* atlas = make_atlas("bench_atlas");
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->add_child(layer);
    add_board(layer, atlas);
    add_particles(layer, atlas);
    add_effects(layer, atlas);
    Director::instance().run_with_scene(scene);
    backend.step_frames(3);  // settle: scene entered, pools drained, list capacity grown

    for (auto _ : state) backend.step_frame();
    state.counters["quads"] = static_cast<double>(backend.last_primitive_count());
    state.counters["batches"] = static_cast<double>(backend.last_command_count());
    set_log_sink({});
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
