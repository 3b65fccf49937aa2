// One frame (update + draw-list build + submit) of a scene like the game's busiest
// moment, on the headless backend, built from the shipped atlases and fonts: an 18 x 10
// board (cell tile, symbol on its frame), 500 particles in a batch, 20 running labels and
// effects. Target: at most 0.5 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/actions.h"
#include "engine/scene/director.h"
#include "engine/effects/emitter_config.h"
#include "engine/core/file_utils.h"
#include "engine/headless/headless_backend.h"
#include "engine/widgets/label_atlas.h"
#include "engine/scene/layer.h"
#include "engine/core/log.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/effects/particle_system.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/widgets/text_bmfont.h"

namespace {

using namespace engine;

// 18 rows by 10 columns make 180 cells, and add_board gives each one a tile, a frame and a symbol:
// 540 sprites before particles and labels.
constexpr int kRows = 18;
constexpr int kColumns = 10;
constexpr float kCell = 45.0f;

// Adding 0.5 moves from a cell's lower corner to its middle: cell (0, 0) lies at (36.5, 112.5),
// and one step in column or row adds 45.
Vec2 cell_centre(int r, int c) {
    return {14.0f + kCell * (static_cast<float>(c) + 0.5f),
            90.0f + kCell * (static_cast<float>(r) + 0.5f)};
}

// Wraps after 60 names and pads to two digits: 67 gives id 7 and "f07.png". Over the 180 cells
// each name comes up exactly three times.
std::string symbol_name(int i) {
    const int id = i % 60;
    return std::string("f") + (id < 10 ? "0" : "") + std::to_string(id) + ".png";
}

void add_board(Layer* layer) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Vec2 at = cell_centre(r, c);
            Sprite* tile =
                Sprite::create_with_frame_name((r + c) % 2 ? "map_cell_1.png" : "map_cell_2.png");
            tile->set_position(at);
            // 45 / 128 is about 0.35, which brings a picture 128 units wide down to the width of
            // one cell.
            tile->set_scale(kCell / 128.0f);
            layer->add_child(tile, 0);
            Sprite* frame = Sprite::create_with_frame_name("frame0.png");
            frame->set_position(at);
            frame->set_scale(kCell / 128.0f);
            layer->add_child(frame, 1);
            Sprite* symbol = Sprite::create_with_frame_name(symbol_name(r * kColumns + c));
            symbol->set_position(at);
            symbol->set_scale(kCell / 128.0f * 0.85f);
            if ((r * kColumns + c) % 9 == 0) {  // hinted and vanishing symbols
                // The closing zero-length FadeIn restores the opacity at once, so the next round
                // has something to fade. Cells 0, 9, ... 171 qualify, which makes 20 symbols with
                // running actions.
                symbol->run_action(RepeatForever::create(Sequence::create(
                    {Spawn::create({RotateBy::create(0.5, 180), FadeOut::create(0.5)}),
                     FadeIn::create(0.0)})));
            }
            layer->add_child(symbol, 2);
        }
    }
}

// Four endless emitters of 125 particles each, sharing the particle atlas in one batch.
void add_particles(Layer* layer) {
    const SpriteFrame* frame = SpriteFrameCache::instance().find("particle_yuanhua.png");
    // The frame is found only once its atlas is loaded, which BM_BusiestFrame does before building
    // the scene. Without it neither batch nor emitters are added.
    if (!frame) return;
    // The capacity of 500 is the sum of the emitters below, 4 x 125; change them together.
    ParticleBatchNode* batch = ParticleBatchNode::create_with_texture(frame->texture, 500);
    layer->add_child(batch, 1001);
    for (int i = 0; i < 4; ++i) {
        EmitterConfig c;
        c.max_particles = 125;
        c.duration = -1;
        c.life = {1, 0.2f};
        c.angle = {90, 180};
        c.speed = {150, 50};
        c.gravity = {0, -120};
        c.start_size = {24, 6};
        c.finish_size = {4, 2};
        c.blend_destination = 1;
        ParticleSystem* s = ParticleSystem::create_with_config(c);
        // Set before the emitter joins the batch, so that it already uses the batch's texture by
        // then.
        s->set_sprite_frame(*frame);
        s->set_position(96.0f * static_cast<float>(i + 1), 560);
        batch->add_child(s);
    }
}

// Ten number labels that change every frame and ten bitmap-font words with effects.
void add_labels(Layer* layer, std::vector<LabelAtlas*>& counters) {
    for (int i = 0; i < 10; ++i) {
        LabelAtlas* n = LabelAtlas::create("0", "number/number_score.png", 38, 64, '0');
        n->set_position(20, 100.0f + 60.0f * static_cast<float>(i));
        layer->add_child(n, 9);
        // The timed loop rewrites these labels through plain pointers, so they must stay in the
        // layer for as long as it runs.
        counters.push_back(n);
    }
    for (int i = 0; i < 10; ++i) {
        TextBMFont* t = TextBMFont::create("Combo x" + std::to_string(i), "fonts/font_title.fnt");
        t->set_position(300, 80.0f * static_cast<float>(i));
        // Both branches are wrapped in ActionPtr because a conditional needs one common type.
        // Either action can repeat without drifting: the jump has no net movement, and the scales
        // go to fixed values instead of multiplying.
        ActionPtr a = i % 2 ? ActionPtr(JumpBy::create(0.3, {0, 0}, 12, 1))
                            : ActionPtr(Sequence::create(
                                  {ScaleTo::create(0.5, 0.95f), ScaleTo::create(0.5, 1.05f)}));
        t->run_action(RepeatForever::create(a));
        layer->add_child(t, 9);
    }
}

void BM_BusiestFrame(benchmark::State& state) {
    // Stands ahead of the loading and building, so that warnings from both are collected for the
    // check after the settling frames.
    LogCapture quiet;
    headless::HeadlessBackend backend;
    FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
    // The sprites are created by frame name, so the atlases must be in the frame cache before
    // add_board and add_particles run.
    for (const char* a : {"tex/map_tex.plist", "tex/symbol_tex.plist", "tex/particle_tex.plist"})
        load_sprite_frames(a);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->add_child(layer);
    std::vector<LabelAtlas*> counters;
    add_board(layer);
    add_particles(layer);
    add_labels(layer, counters);
    Director::instance().run_with_scene(scene);
    backend.step_frames(120);  // settle: emitters full, pools drained, list capacity grown
    // A warning, say about a picture not found, could mean a cheaper scene than intended, so the
    // benchmark stops with that text and reports no time.
    if (!quiet.warnings().empty()) {
        state.SkipWithError(quiet.warnings().front().c_str());
        return;
    }

    int score = 0;
    for (auto _ : state) {
        // A new number in each iteration makes all ten counters take a different string, so the
        // cost of changing their text is part of the frame.
        score += 7;
        for (LabelAtlas* n : counters) n->set_string(std::to_string(score));
        backend.step_frame();
    }
    // Read after the timed loop, these describe the last frame drawn and add nothing to the
    // measured time.
    state.counters["quads"] = static_cast<double>(backend.last_primitive_count());
    state.counters["batches"] = static_cast<double>(backend.last_command_count());
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
