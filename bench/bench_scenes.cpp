// The game scene on the headless backend with the shipped resources: replacing a level's scene
// by a fresh one (close, build the layer with its board panel and status bar, the frame that
// puts it on stage), and whole frames of the busiest moment of a cleared level (fireworks,
// combo labels, combo counters, flying points, the time bonus).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/panel_game.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/headless/headless_backend.h"
#include "flow/flow_driver.h"

namespace {

engine::headless::HeadlessOptions options_for(engine::Size size) {
    engine::headless::HeadlessOptions options;
    options.view_size = size;
    options.resource_root = MORVEK_SOURCE_DIR "/resources/";
    return options;
}

LayerGame* open_largest_board(engine::headless::HeadlessBackend& backend) {
    engine::FileUtils::instance().set_writable_path(backend.writable_directory());
    std::srand(1);
    flow::preload_resources();
    flow::choose_mode("3");
    return flow::push_game();
}

// The largest boards: the mode of 10 columns on a 1080-wide phone of the given height.
void BM_ReplaceGameScene(benchmark::State& state) {
    const engine::Size size{1080, static_cast<float>(state.range(0))};
    engine::headless::HeadlessBackend backend(options_for(size));
    engine::Director::instance().create_view("bench");
    if (!open_largest_board(backend)) {
        state.SkipWithError("no game scene");
        return;
    }
    for (auto _ : state) {
        flow::game()->do_close(true);
        // The replace takes effect here; the old scene goes, the new one draws its first frame.
        flow::step_frame();
        benchmark::DoNotOptimize(flow::game());
        backend.recorded_audio().clear_calls();
    }
    state.counters["rows"] = static_cast<double>(g->row_count);
    state.counters["columns"] = static_cast<double>(g->column_count);
}
BENCHMARK(BM_ReplaceGameScene)->Arg(1920)->Arg(2400)->Unit(benchmark::kMillisecond);

// Puts on the scene what a quickly cleared level shows at once: the success sequence (time
// bonus, four fireworks), two combo labels, combo counters and points flying to the score.
void light_up(LayerGame& layer) {
    g->il_combo = 16;
    layer.of_play_combo(2);
    layer.of_play_combo(3);
    const float w = g->visible_size.width;
    for (int i = 0; i < 4; ++i) {
        layer.of_play_combo_number(w / 2, 300.0f + 100.0f * static_cast<float>(i));
        layer.board_panel->of_play_score_adding(
            105, {layer.board_panel->cell_width * (1.5f + static_cast<float>(i)), 200}, false,
            g->of_at_best());
    }
    layer.move_round(RoundEvent::clear);
    layer.of_succ();
}

void BM_FireworksFrame(benchmark::State& state) {
    engine::headless::HeadlessBackend backend(options_for({480, 800}));
    engine::Director::instance().create_view("bench");
    LayerGame* layer = open_largest_board(backend);
    if (!layer || !flow::start_round()) {
        state.SkipWithError("no round");
        return;
    }
    flow::step(3.0);             // the symbols have landed
    constexpr int kFrames = 90;  // 1.5 s: every firework bursts, labels pop and fade
    std::size_t fireworks = 0;
    std::size_t quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh scene each round, so that every round measures the same moment.
        layer->do_close(true);
        flow::step_frame();
        layer = flow::game();
        flow::step(0.5);
        flow::tap_button("button_play");
        flow::step(0.5);
        light_up(*layer);
        backend.recorded_audio().clear_calls();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            flow::step_frame();
            fireworks = std::max(fireworks, layer->particle_batch->child_count());
            quads = std::max(quads, static_cast<std::size_t>(backend.last_primitive_count()));
        }
    }
    // CPU seconds per frame.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The most at once.
    state.counters["fireworks"] = static_cast<double>(fireworks);
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_FireworksFrame)->Unit(benchmark::kMillisecond);

// Pixels filled per frame, in screens, at the busiest moments of a mode-3 level at
// 1080 x 1920: symbols landing, links with their effects, and the cleared level's fireworks;
// apart from those, the pause dialog over the board. A count of the frame's draw list.
void BM_FillPerFrame(benchmark::State& state) {
    constexpr engine::Size kSize{1080, 1920};
    engine::headless::HeadlessBackend backend(options_for(kSize));
    engine::Director::instance().create_view("bench");
    LayerGame* layer = open_largest_board(backend);
    if (!layer || !flow::start_round()) {
        state.SkipWithError("no round");
        return;
    }
    double busiest = 0;
    const auto watch = [](double seconds, double& most) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            flow::step_frame();
            most = std::max(most, engine::Director::instance().draw_list().filled_pixels());
        }
    };
    double paused = 0;
    for (auto _ : state) {
        watch(3.0, busiest);
        for (int i = 0; i < 6 && flow::link_pair(); ++i) watch(0.2, busiest);
        flow::key(engine::KeyCode::back);
        watch(1.0, paused);
        if (!flow::tap_button("button_close")) state.SkipWithError("no pause dialog");
        watch(0.5, busiest);
        light_up(*flow::game());
        watch(2.5, busiest);
    }
    const double screen = kSize.width * kSize.height;
    state.counters["filled_Mpx"] = busiest / 1e6;
    state.counters["screens"] = busiest / screen;
    state.counters["paused_Mpx"] = paused / 1e6;
    state.counters["paused_screens"] = paused / screen;
}
BENCHMARK(BM_FillPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
