// The board panel on the headless backend at 1080 x 1920, with the shipped layout and atlases:
// building the panel for a mode-3 board (target <= 2 ms CPU), one linking tap from the touch
// to every effect started (<= 50 us), and one frame with a link effect, flying points and the
// hint spin running (<= 0.2 ms CPU).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_owner.h"
#include "board/panel_game.h"
#include "board/panel_up.h"
#include "engine/draw/sprite.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/event_listener.h"
#include "engine/layout/layout_loader.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "model/morvek_manager.h"
#include "text/pf.h"

namespace {

class QuietOwner final : public BoardOwner {
public:
    virtual ~QuietOwner() = default;
    // A fresh board's round, running.
    void new_round() {
        restart_round();
        move_round(RoundEvent::start);
    }
    engine::Node* owner_node() override { return layer; }
    void of_succ() override {}
    void of_show_finish_dialog() override {}
    void of_goon() override {}
    void of_play_combo(int) override {}
    void of_play_combo_number(float, float) override {}
    void of_play_new_record() override {}
    void do_pause() override {}

    engine::Layer* layer = nullptr;
};

// A headless game screen: the resources, the preloaded atlases and a mode-3 board.
class Screen {
public:
    Screen() {
        backend.set_view_size({1080, 1920});
        engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
        scene = engine::Scene::create();
        engine::Director::instance().run_with_scene(scene);
        backend.step_frame();
        const std::string list = engine::FileUtils::instance().read_text("config/apple_preload");
        for (const std::string& atlas : PF::spilt(PF::key_format(list, "picture"), "\n")) {
            if (!atlas.empty()) engine::load_sprite_frames(atlas + ".plist");
        }
        g->of_init_app_data();
        g->is_sound_on = false;
        g->mode = "3";
        g->symbol_kind_count = 60;
        g->symbol_images.clear();
        for (int i = 0; i < 60; ++i) g->symbol_images.push_back("f" + std::to_string(i) + ".png");
        new_board();
    }

    void new_board() {
        g->row_count = 0;
        g->column_count = 0;
        g->of_start(0);
        g->time_total = 0;  // untimed: taps always count
        g->score_max = 1 << 30;
    }

    // The game layer with its layout, as the game scene places it; no panel yet.
    void add_layer() {
        if (owner.layer) owner.layer->remove_from_parent();
        owner.layer = engine::Layer::create();
        scene->add_child(owner.layer);
        engine::Node* layout = engine::load_layout("csb_ui1/layer_game.csb");
        owner.layer->add_child(layout, 0);
        layout->set_scale(g->scale_ui);
        if (engine::Node* up = layout->find_descendant("panel_up")) {
            up->set_position_y(g->visible_size.height / g->scale_ui);
        }
        auto* labels = engine::Sprite::create_with_frame_name("batch_back_128.png");
        labels->set_anchor_point({0, 0});
        labels->set_scale(g->scale_x);
        owner.layer->add_child(labels, 6);
        owner.label_root = labels;
    }

    // A fresh board with its panel and status bar, symbols landed.
    void start_round() {
        panel.reset();
        status.reset();
        new_board();
        add_layer();
        status = std::make_unique<PanelUp>(&owner);
        owner.status_panel = status.get();
        panel = std::make_unique<PanelGame>(&owner);
        owner.new_round();
        backend.run_for(3.0);
    }

    void tap(CellPoint cell) {
        const engine::Vec2 local{(static_cast<float>(cell.column) + 0.5f) * panel->cell_width,
                                 (static_cast<float>(cell.row) + 0.5f) * panel->cell_height};
        engine::Touch touch;
        touch.location = panel->batch_symbol->convert_to_world_space(local);
        panel->do_touch(touch);
    }

    // The next pair to link, selected; a new round when the board has none.
    std::vector<CellPoint> select_next_pair() {
        std::vector<CellPoint> pair = g->of_find_next();
        if (pair.size() < 2 || owner.is_over()) {
            start_round();
            pair = g->of_find_next();
        }
        tap(pair[0]);
        return pair;
    }

    engine::headless::HeadlessBackend backend;
    engine::Scene* scene = nullptr;
    QuietOwner owner;
    std::unique_ptr<PanelUp> status;
    std::unique_ptr<PanelGame> panel;
};

void BM_BuildMode3Panel(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        state.PauseTiming();
        screen.panel.reset();
        screen.add_layer();
        state.ResumeTiming();
        screen.panel = std::make_unique<PanelGame>(&screen.owner);
        benchmark::DoNotOptimize(screen.panel->batch_map);
    }
    state.counters["rows"] = static_cast<double>(g->row_count);
    state.counters["columns"] = static_cast<double>(g->column_count);
    state.counters["map_pieces"] = static_cast<double>(screen.panel->batch_map->child_count());
}
BENCHMARK(BM_BuildMode3Panel)->Unit(benchmark::kMillisecond);

void BM_LinkingTap(benchmark::State& state) {
    Screen screen;
    screen.start_round();
    int taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<CellPoint> pair = screen.select_next_pair();
        // Let earlier effects end now and then, as a player's pace would.
        if (++taps % 8 == 0) screen.backend.run_for(1.5);
        state.ResumeTiming();
        screen.tap(pair[1]);
    }
}
BENCHMARK(BM_LinkingTap)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEffects(benchmark::State& state) {
    Screen screen;
    screen.start_round();
    int frame = 0;
    for (auto _ : state) {
        // Every 0.5 s a new link and a hint tick, so the line animation, the particles, the
        // fading ends, the flying numbers and the spin always run.
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            const std::vector<CellPoint> pair = screen.select_next_pair();
            screen.tap(pair[1]);
            screen.panel->idle_ticks = 10;
            screen.panel->do_help_next_points();
            state.ResumeTiming();
        }
        screen.backend.step_frame();
    }
}
BENCHMARK(BM_FrameWithEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
