#include "board_view.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "board/board_owner.h"
#include "board/panel_game.h"
#include "board/panel_up.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/scene/event_listener.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "input_bounds.h"
#include "model/game_modes.h"
#include "model/morvek_manager.h"
#include "text/pf.h"
#include "ui/pui.h"

namespace app {

namespace {

constexpr const char* kTag = "viewer";
constexpr const char* kPrefix = "board:";
// The symbols' fall: a 1 s delay, 1 + 0.05 (r + c) s down, a 0.3 s bounce.
constexpr double kLastLandingBase = 2.3;
constexpr double kLandingStep = 0.05;
// The view's own link comes no sooner than this, so one --after suits every usual board.
constexpr double kEarliestDemo = 4.0;
// A decided round shows for this long before the next board comes.
constexpr double kNextBoardDelay = 2.5;

// Saves of the view's rounds land here and are gone when the program ends: a view must not
// overwrite the player's saved games or best scores.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "morvek-view-XXXXXX");
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Empty when no directory could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A new, empty directory for each view: one a previous view saved in would resume its
// level instead of dealing a new board.
bool use_scratch_directory() {
    static std::unique_ptr<ScratchDirectory> scratch;
    scratch.reset();
    scratch = std::make_unique<ScratchDirectory>();
    if (scratch->path().empty()) return false;
    engine::FileUtils::instance().set_writable_path(scratch->path());
    return true;
}

// What the menu's preloading leaves in the sprite-frame cache.
void load_preloaded_atlases() {
    const std::string list = engine::FileUtils::instance().read_text("config/apple_preload");
    for (const std::string& atlas : PF::spilt(PF::key_format(list, "picture"), "\n")) {
        if (!atlas.empty()) PUI::of_add_cache(atlas);
    }
}

double demo_time_for_board() {
    const double diagonal = static_cast<double>(std::max<int64_t>(0, g->row_count - 1) +
                                                std::max<int64_t>(0, g->column_count - 1));
    return std::max(kEarliestDemo, kLastLandingBase + kLandingStep * diagonal + 0.2);
}

engine::Scene* make_scene();

// The game layer as far as the board needs one.
class BoardViewLayer : public engine::Layer, public BoardOwner {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        add_layout();
        board = std::make_unique<PanelGame>(this);
        status_bar_ = std::make_unique<PanelUp>(this);
        status_panel = status_bar_.get();
        label_root = engine::Sprite::create_with_frame_name("batch_back_128.png");
        label_root->set_anchor_point({0, 0});
        label_root->set_scale(g->scale_x);
        add_child(label_root, 6);
        listen_to_touches();
        later(demo_time_for_board(), [this] { start_round(); });
        return true;
    }

    engine::Node* owner_node() override { return this; }

    void of_succ() override { next_board(true); }
    void of_show_finish_dialog() override { next_board(false); }
    // No video to watch here: a continue offer ends the round like the failure dialog.
    void of_goon() override { next_board(false); }
    // Combo, combo-number and record celebrations belong to the game scene.
    void of_play_combo(int) override {}
    void of_play_combo_number(float, float) override {}
    void of_play_new_record() override {}
    void do_pause() override {}

private:
    // As the game scene lays out its layer: the background stretched over the view, the layout
    // scaled by the UI scale from the lower left, the status bar moved to the top edge.
    void add_layout() {
        const float w = g->visible_size.width;
        const float h = g->visible_size.height;
        PUI::of_create_sprite_by_position(this, w / 2, h / 2, w, h,
                                          "background/background_main.jpg", -1);
        engine::Node* layout = engine::load_layout("csb_ui1/layer_game.csb");
        if (!layout) return;
        layout->set_position(0, 0);
        layout->set_scale(g->scale_ui);
        add_child(layout, 0);
        if (engine::Node* up = PUI::of_find_by_name(layout, "panel_up")) {
            up->set_position_y(h / g->scale_ui);
        }
    }

    void listen_to_touches() {
        auto listener = engine::TouchListener::create();
        listener->on_began = [this](const engine::Touch& touch) {
            if (round_phase() == RoundPhase::playing && board) board->do_touch(touch);
            return true;
        };
        listener->on_moved = [](const engine::Touch&) {};
        listener->on_ended = [](const engine::Touch&) {};
        engine::Director::instance().event_dispatcher().add_listener(listener, this);
    }

    void later(double seconds, std::function<void()> fn) {
        run_action(engine::Sequence::create(
            {engine::Delay::create(seconds), engine::Call::create(std::move(fn))}));
    }

    void start_round() {
        move_round(RoundEvent::start);
        play_demo();
        later(1.0, [this] { tick(); });
    }

    void tap(CellPoint cell) {
        engine::Touch touch;
        touch.location = board->batch_symbol->convert_to_world_space(
            {(static_cast<float>(cell.column) + 0.5f) * board->cell_width,
             (static_cast<float>(cell.row) + 0.5f) * board->cell_height});
        touch.previous_location = touch.start_location = touch.location;
        board->do_touch(touch);
    }

    // One link (the hint search's pair) and then a selected cell: the filled cell nearest the
    // middle of the board.
    void play_demo() {
        if (!board || !board->batch_symbol) return;
        const std::vector<CellPoint> pair = g->of_find_next();
        if (pair.size() < 2) return;
        tap(pair[0]);
        tap(pair[1]);
        if (is_over()) return;
        const double mid_row = static_cast<double>(g->row_count - 1) / 2;
        const double mid_column = static_cast<double>(g->column_count - 1) / 2;
        CellPoint best{-1, -1};
        double best_distance = 0;
        for (int32_t r = 0; r < g->row_count; ++r) {
            for (int32_t c = 0; c < g->column_count; ++c) {
                if (g->screen_map[r][c] != 1 || g->screen_symbol[r][c] < 0) continue;
                const double d = std::hypot(r - mid_row, c - mid_column);
                if (best.row < 0 || d < best_distance) {
                    best = {r, c};
                    best_distance = d;
                }
            }
        }
        if (best.row >= 0) tap(best);
    }

    // The game's countdown tick: time, then the hint and no-move check.
    void tick() {
        later(1.0, [this] { tick(); });
        if (!is_playing() || !board) return;
        const CountdownTick tick = g->of_tick_second();
        if (tick != CountdownTick::untimed && status_panel) status_panel->of_refresh_progress();
        if (tick == CountdownTick::time_up) {
            board->do_finish_time();
            return;
        }
        board->do_help_next_points();
    }

    // A won round leads to the next level with the score kept; a lost one to a new level 1.
    void next_board(bool won) {
        if (leaving_) return;
        leaving_ = true;
        // A won round is cleared already; any other ends as failed.
        move_round(won ? RoundEvent::clear : RoundEvent::fail);
        later(kNextBoardDelay, [won] {
            g->of_start(won ? static_cast<int32_t>(g->game_level) : 0);
            engine::Director::instance().replace_scene(make_scene());
        });
    }

    std::unique_ptr<PanelGame> board;
    std::unique_ptr<PanelUp> status_bar_;
    bool leaving_ = false;
};

engine::Scene* make_scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::make_initialized_node<BoardViewLayer>()) scene->add_child(layer);
    return scene;
}

}  // namespace

int board_view_mode(const std::string& name) {
    const std::string prefix = kPrefix;
    if (name.rfind(prefix, 0) != 0) return 0;
    const std::string mode = name.substr(prefix.size());
    long number = 0;
    if (!find_game_mode(mode) || !parse_whole(mode, 1, 999, number)) return 0;
    return static_cast<int>(number);
}

double board_view_demo_time() {
    return demo_time_for_board();
}

engine::Scene* build_board_view_scene(int mode) {
    if (!find_game_mode(std::to_string(mode))) {
        engine::log_error(kTag, "the board views are " + game_mode_list(kPrefix));
        return nullptr;
    }
    if (!use_scratch_directory()) {
        engine::log_error(kTag, "no scratch directory for the board view's saves");
        return nullptr;
    }
    g->of_init_app_data();
    load_preloaded_atlases();
    // As choosing the mode on the menu does; the scratch directory holds no saved game, so
    // this is level 1 on a new board.
    g->of_init_model(std::to_string(mode));
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", demo_time_for_board());
    engine::log_info(kTag, "board:" + g->mode + ": level 1, " + std::to_string(g->column_count) +
                               " x " + std::to_string(g->row_count) + " cells; its own link at " +
                               when + " s");
    return make_scene();
}

}  // namespace app
