#pragma once
// Reading back what the board panel drew: which atlas frame a sprite shows, and a compact
// text of each piece, so tests compare whole lists.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/panel_game.h"
#include "board/sprite_morvek.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"

namespace board_testing {

inline std::vector<std::string> board_frame_names() {
    std::vector<std::string> names = {"map_cell_1.png", "map_cell_2.png", "frame0.png",
                                      "frame1.png", "batch_back_128.png"};
    for (const char* kind : {"outer", "inner", "line"}) {
        for (int i = 0; i < 4; ++i) {
            names.push_back(std::string("map_bar_") + kind + "_" + std::to_string(i) + ".png");
        }
    }
    for (int i = 0; i < 60; ++i) {
        names.push_back(std::string("f") + (i < 10 ? "0" : "") + std::to_string(i) + ".png");
    }
    for (int i = 0; i < 9; ++i) names.push_back("effect_line_" + std::to_string(i) + ".png");
    return names;
}

// The board frame a sprite shows; "" when none matches.
inline std::string frame_name_of(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->has_texture()) return "";
    static const std::vector<std::string> names = board_frame_names();
    const engine::SpriteFrame& shown = sprite->sprite_frame();
    for (const std::string& name : names) {
        if (!engine::SpriteFrameCache::instance().contains(name)) continue;
        const engine::SpriteFrame* f = engine::SpriteFrameCache::instance().find(name);
        if (f->texture == shown.texture && f->rect == shown.rect) return name;
    }
    return "";
}

// "frame anchor(ax,ay) at(x,y)" with the position in cells of the given size.
inline std::string piece_text(const engine::Node* piece, float cell) {
    char buffer[160];
    const engine::Vec2 a = piece->anchor_point();
    const engine::Vec2 p = piece->position();
    std::snprintf(buffer, sizeof buffer, "%s a(%g,%g) at(%.2f,%.2f)", frame_name_of(piece).c_str(),
                  a.x, a.y, p.x / cell, p.y / cell);
    return buffer;
}

inline std::vector<std::string> map_pieces(const PanelGame& panel) {
    std::vector<std::string> out;
    for (const engine::Node* piece : panel.batch_map->children()) {
        out.push_back(piece_text(piece, panel.map_cell_width));
    }
    return out;
}

// Only the pieces whose frame name starts with prefix.
inline std::vector<std::string> map_pieces(const PanelGame& panel, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& p : map_pieces(panel)) {
        if (p.rfind(prefix, 0) == 0) out.push_back(p);
    }
    return out;
}

}  // namespace board_testing
