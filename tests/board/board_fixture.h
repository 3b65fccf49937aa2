#pragma once
// A headless game layer for the board panels: the shipped resources, the atlases the menu
// would have preloaded, the game layout placed as the game scene places it, the model set to a
// board of the test's choosing, and a fake owner that records what the panels ask of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_owner.h"
#include "engine/draw/sprite.h"
#include "engine/headless/headless_backend.h"
#include "engine/layout/layout_loader.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "model/fresh_game.h"
#include "model/morvek_manager.h"
#include "text/pf.h"

namespace board_testing {

// The game layer as the board sees it; every call is kept in order, by name.
// Its round runs from the start, as the board sees the game's once the ready-go cue ended.
class FakeOwner : public BoardOwner {
public:
    FakeOwner() { move_round(RoundEvent::start); }
    virtual ~FakeOwner() = default;
    // For the next board on the same fake.
    void new_round() {
        restart_round();
        move_round(RoundEvent::start);
    }
    engine::Node* owner_node() override { return layer; }

    void of_succ() override {
        calls.push_back("of_succ");
        over_at_succ = is_over();
    }
    void of_show_finish_dialog() override { calls.push_back("of_show_finish_dialog"); }
    void of_goon() override { calls.push_back("of_goon"); }
    void of_play_combo(int level) override {
        calls.push_back("of_play_combo");
        combo_levels.push_back(level);
    }
    void of_play_combo_number(float x, float y) override {
        calls.push_back("of_play_combo_number");
        combo_numbers.push_back({x, y});
    }
    void of_play_new_record() override { calls.push_back("of_play_new_record"); }
    void do_pause() override { calls.push_back("do_pause"); }

    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls) n += c == name ? 1 : 0;
        return n;
    }

    engine::Node* layer = nullptr;
    std::vector<std::string> calls;
    std::vector<int> combo_levels;
    std::vector<engine::Vec2> combo_numbers;
    bool over_at_succ = false;
};

// Board text, top row first as on screen: '.' no cell, '_' an empty cell, '#' a cell that
// takes no symbol (map value 2), 'A'..'Z' symbols 0..25, 'a'..'z' symbols 26..51.
struct BoardText {
    IntMatrix map;
    IntMatrix symbols;
};

inline BoardText parse_board(const std::vector<std::string>& rows_top_first) {
    BoardText b;
    for (auto it = rows_top_first.rbegin(); it != rows_top_first.rend(); ++it) {
        std::vector<int32_t> map_row;
        std::vector<int32_t> symbol_row;
        for (char ch : *it) {
            int32_t m = 1;
            int32_t s = -1;
            if (ch == '.') m = 0;
            if (ch == '#') m = 2;
            if (ch >= 'A' && ch <= 'Z') s = ch - 'A';
            if (ch >= 'a' && ch <= 'z') s = 26 + (ch - 'a');
            map_row.push_back(m);
            symbol_row.push_back(s);
        }
        b.map.push_back(map_row);
        b.symbols.push_back(symbol_row);
    }
    return b;
}

class BoardTest : public ::testing::Test {
protected:
    // The screen of the test; call before build_layer (the default is the design size).
    void set_screen(float width, float height) {
        backend.set_view_size({width, height});
        g->of_init_app_data();
    }

    void SetUp() override {
        engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
        scene = engine::Scene::create();
        engine::Director::instance().run_with_scene(scene);
        backend.step_frame();
        load_preloaded_atlases();
        reset_model();
        g->of_init_app_data();
    }

    void TearDown() override {
        if (!warnings_expected) {
            for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        }
    }

    // What the menu's preloading leaves in the sprite-frame cache.
    static void load_preloaded_atlases() {
        const std::string list = engine::FileUtils::instance().read_text("config/apple_preload");
        for (const std::string& atlas : PF::spilt(PF::key_format(list, "picture"), "\n")) {
            if (!atlas.empty()) engine::load_sprite_frames(atlas + ".plist");
        }
    }

    // The fields a game scene finds in the model, at their values of a fresh level 1.
    static void reset_model() {
        g->mode = "1";
        g->game_level = 1;
        g->time_total = 0;
        g->time_left = 0;
        g->score_target = 0;
        g->score_max = 0;
        g->score_current = 0;
        g->il_combo = 0;
        g->is_new_record = false;
        g->row_count = 0;
        g->column_count = 0;
        g->screen_map.clear();
        g->screen_symbol.clear();
    }

    void set_board(const std::vector<std::string>& rows_top_first) {
        BoardText b = parse_board(rows_top_first);
        g->row_count = static_cast<int64_t>(b.map.size());
        g->column_count = b.map.empty() ? 0 : static_cast<int64_t>(b.map[0].size());
        g->screen_map = std::move(b.map);
        g->screen_symbol = std::move(b.symbols);
    }

    // A generated board of the mode for the current screen, as a new game starts it.
    void set_generated_board(const std::string& mode) {
        g->mode = mode;
        g->symbol_kind_count = mode == "3" ? 60 : mode == "2" ? 30 : 20;
        g->symbol_images.clear();
        for (int i = 0; i < 60; ++i) g->symbol_images.push_back("f" + std::to_string(i) + ".png");
        g->row_count = 0;
        g->column_count = 0;
        g->of_start(0);
    }

    // The game scene's layer with its layout: at (0, 0) scaled by the UI scale, the status
    // bar's "panel_up" moved to the top edge (y = H / S).
    void build_layer() {
        layer = engine::Layer::create();
        scene->add_child(layer);
        owner.layer = layer;
        layout = engine::load_layout("csb_ui1/layer_game.csb");
        ASSERT_NE(layout, nullptr);
        layout->set_position(0, 0);
        layer->add_child(layout, 0);
        layout->set_scale(g->scale_ui);
        engine::Node* up = layout->find_descendant("panel_up");
        ASSERT_NE(up, nullptr);
        up->set_position_y(g->visible_size.height / g->scale_ui);
        auto* root = engine::Sprite::create_with_frame_name("batch_back_128.png");
        root->set_anchor_point({0, 0});
        root->set_position(0, 0);
        root->set_scale(g->scale_x);
        layer->add_child(root, 6);
        owner.label_root = root;
    }

    // Effects played, in order.
    std::vector<std::string> effects() const {
        return const_cast<BoardTest*>(this)->backend.recorded_audio().effects_played();
    }

    FreshGame fresh_game;
    engine::LogCapture log;
    engine::headless::HeadlessBackend backend;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    engine::Node* layout = nullptr;
    FakeOwner owner;
    bool warnings_expected = false;
};

}  // namespace board_testing
