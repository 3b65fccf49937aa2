// The game's busiest moment at 1080 x 1920 on the SDL backend: an 18 x 10 board (cell tiles,
// outline pieces, symbols on their frames, some turning and fading), 500 particles and 20
// labels; against a baseline that submits the same textured quads in one SDL_RenderGeometry
// call. Prints the ratio and the CPU time outside the renderer at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/effects/particle_system.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/core/file_utils.h"
#include "engine/widgets/text_bmfont.h"

namespace {

using engine::Director;

constexpr int kRows = 18;
constexpr int kColumns = 10;
constexpr engine::Size kView{1080, 1920};

std::unique_ptr<engine::sdl::SdlBackend> g_backend;

engine::sdl::SdlBackend& backend() {
    if (!g_backend) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::FileUtils::instance().set_resource_root(std::string(MORVEK_SOURCE_DIR) +
                                                        "/resources");
        engine::sdl::SdlOptions options;
        options.window_size = kView;
        options.hidden = true;
        options.virtual_clock = true;
        options.audio = false;
        g_backend = std::make_unique<engine::sdl::SdlBackend>(options);
        Director::instance().create_view("bench");
    }
    return *g_backend;
}

engine::Sprite* frame_sprite(const std::string& name, float x, float y, float size) {
    engine::Sprite* s = engine::Sprite::create_with_frame_name(name);
    const engine::Size c = s->content_size();
    if (c.width > 0) s->set_scale(size / c.width);
    s->set_position(x, y);
    return s;
}

// As the board panel builds it: one container of map pieces (cell tiles and outline pieces)
// and one of symbols with their selection frames under them, each container itself a sprite
// of the transparent "batch_back_128.png".
engine::Sprite* add_container(engine::Scene* scene, int z) {
    engine::Sprite* container = engine::Sprite::create_with_frame_name("batch_back_128.png");
    container->set_anchor_point({0, 0});
    scene->add_child(container, z);
    return container;
}

void add_board(engine::Scene* scene) {
    const float cell = std::min(kView.width / kColumns, kView.height * 0.85f / kRows);
    const float left = (kView.width - cell * kColumns) / 2 + cell / 2;
    const float bottom = kView.height * 0.05f + cell / 2;
    engine::Sprite* map = add_container(scene, 1);
    engine::Sprite* symbols = add_container(scene, 6);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const float x = left + c * cell, y = bottom + r * cell;
            const int i = r * kColumns + c;
            map->add_child(
                frame_sprite((r + c) % 2 ? "map_cell_1.png" : "map_cell_2.png", x, y, cell), 1);
            map->add_child(
                frame_sprite("map_bar_outer_" + std::to_string(i % 4) + ".png", x, y, cell), 1);
            symbols->add_child(frame_sprite("frame0.png", x, y, cell * 0.92f), 0);
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.png", i % 60);
            engine::Sprite* symbol = frame_sprite(name, x, y, cell * 0.8f);
            if (i % 9 == 0) {  // the pair being linked, hints and removals
                symbol->run_action(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
                symbol->run_action(engine::RepeatForever::create(engine::Sequence::create(
                    {engine::FadeOut::create(0.5), engine::FadeIn::create(0.5)})));
            }
            symbols->add_child(symbol, 1);
        }
    }
}

void add_particles(engine::Scene* scene) {
    engine::EmitterConfig config;
    config.max_particles = 500;
    config.life = {3, 0.5f};
    config.speed = {200, 80};
    config.angle = {90, 180};
    config.source_variance = {400, 700};
    config.start_size = {40, 10};
    config.finish_size = {10, 5};
    config.start_color = {{1, 0}, {0.8f, 0.2f}, {0.3f, 0.3f}, {1, 0}};
    config.blend_destination = 1;
    engine::ParticleSystem* p = engine::ParticleSystem::create_with_config(config);
    if (const engine::SpriteFrame* f =
            engine::SpriteFrameCache::instance().find("particle_star.png"))
        p->set_sprite_frame(*f);
    p->set_blend_mode(engine::BlendMode::additive);
    p->set_emission_rate(100000);  // full from the first frame
    p->set_position(kView.width / 2, kView.height / 2);
    scene->add_child(p);
}

void add_labels(engine::Scene* scene) {
    for (int i = 0; i < 20; ++i) {
        engine::TextBMFont* label =
            engine::TextBMFont::create(std::to_string(1000 + i * 137), "fonts/font_number.fnt");
        label->set_position(60 + (i % 5) * 240.0f, kView.height - 40 - (i / 5) * 60.0f);
        scene->add_child(label);
    }
}

void build_scene() {
    backend();
    for (const char* atlas :
         {"tex/map_tex.plist", "tex/symbol_tex.plist", "tex/particle_tex.plist"})
        engine::load_sprite_frames(atlas);
    engine::Scene* scene = engine::Scene::create();
    add_board(scene);
    add_particles(scene);
    add_labels(scene);
    Director::instance().run_with_scene(scene);
    for (int i = 0; i < 120; ++i) Director::instance().step(1.0 / 60);  // particles at full count
}

// The renderer may work behind the call; reading one pixel waits for the frame to finish.
void finish_frame() {
    Uint8 pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(backend().renderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

// Textures reach the renderer's memory and shaders compile in the first frames.
void warm_up() {
    for (int i = 0; i < 30; ++i) {
        Director::instance().step(1.0 / 60);
        finish_frame();
    }
}

void load_every_picture(const std::filesystem::path& root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        if (ext == ".plist" && name.rfind("tex/", 0) == 0) engine::load_sprite_frames(name);
        if (ext == ".png" || ext == ".jpg") engine::TextureCache::instance().add_image(name);
    }
}

// Registered first: the peak resident size of the process is what it measures, so it must
// run before the frame benchmarks grow it.
void BM_PeakMemoryEveryPicture(benchmark::State& state) {
    backend();
    for (auto _ : state) {
        load_every_picture(std::string(MORVEK_SOURCE_DIR) + "/resources");
        for (int i = 0; i < 3; ++i) Director::instance().step(1.0 / 60);
    }
    state.counters["textures"] = static_cast<double>(engine::TextureCache::instance().size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    Director::instance().shutdown();
}
BENCHMARK(BM_PeakMemoryEveryPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state) {
    build_scene();
    warm_up();
    for (auto _ : state) {
        Director::instance().step(1.0 / 60);
        finish_frame();
    }
    const engine::DrawList& list = Director::instance().draw_list();
    state.counters["quads"] = static_cast<double>(list.triangle_count()) / 2;
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.SetLabel(backend().renderer_name());
    Director::instance().shutdown();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same vertices (same count, sizes and places) from one atlas, in one call.
void BM_BaselineOneCall(benchmark::State& state) {
    build_scene();
    const engine::DrawList& list = Director::instance().draw_list();
    std::vector<SDL_Vertex> vertices(list.vertices().size());
    std::memcpy(vertices.data(), list.vertices().data(), vertices.size() * sizeof(SDL_Vertex));
    const std::vector<int> indices(list.indices().begin(), list.indices().end());
    engine::Texture* atlas = engine::TextureCache::instance().find("tex/symbol_tex.png");
    SDL_Texture* texture = atlas ? backend().sdl_texture(atlas->handle()) : nullptr;
    SDL_Renderer* renderer = backend().renderer();
    warm_up();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
        finish_frame();
    }
    state.counters["quads"] = static_cast<double>(indices.size()) / 6;
    Director::instance().shutdown();
}
BENCHMARK(BM_BaselineOneCall)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Actions, particles and the draw list without the renderer: only the steps without a
// backend are timed.
void BM_CpuOutsideRenderer(benchmark::State& state) {
    build_scene();
    Director& director = Director::instance();
    for (auto _ : state) {
        state.PauseTiming();
        director.set_backend(nullptr);
        state.ResumeTiming();
        director.step(1.0 / 60);
        state.PauseTiming();
        director.set_backend(&backend());
        state.ResumeTiming();
    }
    director.shutdown();
}
BENCHMARK(BM_CpuOutsideRenderer)->Unit(benchmark::kMillisecond);

// Keeps what main prints against the targets: per benchmark, the median real and CPU time
// per iteration over its repetitions, in the benchmark's unit. Only plain runs count (the
// aggregates carry spreads and ratios), unless the aggregates are all that is reported.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double real = 0;
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration) {
                samples_[name].push_back({r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()});
            } else if (r.aggregate_name == "median" && r.aggregate_unit == benchmark::kTime) {
                medians_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<Figure> figure(const std::string& name) const {
        if (auto it = samples_.find(name); it != samples_.end() && !it->second.empty()) {
            return Figure{median(it->second, &Figure::real), median(it->second, &Figure::cpu)};
        }
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        return std::nullopt;
    }

private:
    static double median(const std::vector<Figure>& figures, double Figure::*field) {
        std::vector<double> v;
        for (const Figure& f : figures) v.push_back(f.*field);
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, std::vector<Figure>> samples_;
    std::map<std::string, Figure> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto frame = reporter.figure("BM_GameFrame");
    const auto baseline = reporter.figure("BM_BaselineOneCall");
    if (frame && baseline && baseline->real > 0) {
        const double ratio = frame->real / baseline->real;
        std::printf(
            "renderer %s: frame %.2f ms, baseline %.2f ms, ratio %.2f (target <= 1.3): %s\n",
            g_backend ? g_backend->renderer_name().c_str() : "?", frame->real, baseline->real,
            ratio, ratio <= 1.3 ? "met" : "MISSED");
    }
    if (const auto cpu = reporter.figure("BM_CpuOutsideRenderer")) {
        std::printf("update + draw list: %.3f ms CPU (target <= 1 ms): %s\n", cpu->cpu,
                    cpu->cpu <= 1.0 ? "met" : "MISSED");
    }
    g_backend.reset();
    benchmark::Shutdown();
    return 0;
}
