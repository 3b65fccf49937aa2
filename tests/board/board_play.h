#pragma once
// Playing a built board panel by touch: taps at cell centres, and what the taps left behind
// (flying numbers, the sprite table against the model).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "board_fixture.h"
#include "engine/scene/event_listener.h"
#include "engine/widgets/label_atlas.h"
#include "model/morvek_manager.h"

namespace board_testing {

class BoardPlayTest : public BoardTest {
protected:
    PanelGame& build(const std::vector<std::string>& board) {
        set_board(board);
        build_layer();
        panel = std::make_unique<PanelGame>(&owner);
        backend.run_for(2.5);  // every symbol has landed
        return *panel;
    }

    void touch_at(engine::Vec2 world) {
        engine::Touch touch;
        touch.location = world;
        panel->do_touch(touch);
    }

    // A tap at the cell's centre; dx and dy move it by fractions of a cell.
    void tap(CellPoint cell, float dx = 0, float dy = 0) {
        const engine::Vec2 local{(static_cast<float>(cell.column) + 0.5f + dx) * panel->cell_width,
                                 (static_cast<float>(cell.row) + 0.5f + dy) * panel->cell_height};
        touch_at(panel->batch_symbol->convert_to_world_space(local));
    }

    // Values of the flying numbers not seen before, in creation order. A number counted once is
    // tagged so a later call skips it.
    std::vector<int64_t> new_flying_points() {
        std::vector<int64_t> out;
        for (engine::Node* child : layer->children()) {
            auto* label = dynamic_cast<engine::LabelAtlas*>(child);
            if (!label || label->tag() == kCounted) continue;
            label->set_tag(kCounted);
            out.push_back(std::stoll(label->string()));
        }
        return out;
    }

    // "" when the sprite table shows exactly the model's symbols, else the first difference.
    std::string sprites_against_model() const {
        for (int64_t r = 0; r < g->row_count; ++r) {
            for (int64_t c = 0; c < g->column_count; ++c) {
                const auto ur = static_cast<size_t>(r);
                const auto uc = static_cast<size_t>(c);
                const bool filled = g->screen_map[ur][uc] == 1 && g->screen_symbol[ur][uc] >= 0;
                const SpriteMorvek* s = panel->sprites[ur][uc];
                const std::string at = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
                if (filled != (s != nullptr)) return "sprite and model differ at " + at;
                if (s && (s->symbol != g->screen_symbol[ur][uc] || !s->frame ||
                          s->parent() != panel->batch_symbol)) {
                    return "wrong sprite at " + at;
                }
            }
        }
        return "";
    }

    static constexpr int kCounted = 0x600d;
    std::unique_ptr<PanelGame> panel;
};

}  // namespace board_testing
