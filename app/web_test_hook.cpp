// What the browser tests ask the page (test builds only): where a shown button is, where a
// pair the hint search finds lies, and the game's state; and a seed for the boards. Points
// are CSS pixels from the canvas's top left, where a test's mouse clicks.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/panel_game.h"
#include "engine/scene/director.h"
#include "engine/sdl/sdl_backend.h"
#include "model/morvek_manager.h"
#include "player_input.h"
#include "scenes/layer_game.h"

namespace {

std::string reply;

engine::sdl::SdlBackend* backend() {
    return dynamic_cast<engine::sdl::SdlBackend*>(engine::Director::instance().backend());
}

void append_point(engine::Vec2 world) {
    const engine::Vec2 p = backend()->window_point(world);
    char text[64];
    std::snprintf(text, sizeof text, "%s%.1f %.1f", reply.empty() ? "" : " ", p.x, p.y);
    reply += text;
}

}  // namespace

extern "C" {

// The boards from here on are repeatable, as the desktop's "seed N" step makes them.
void morvek_test_seed(int seed) { std::srand(static_cast<unsigned>(seed)); }

// "x y", or "" when no such node is shown.
const char* morvek_test_node(const char* name) {
    reply.clear();
    engine::Node* node = name && backend() ? app::shown_node(name) : nullptr;
    if (node) append_point(app::node_centre(*node));
    return reply.c_str();
}

// "x1 y1 x2 y2" of two cells that link, or "" when there is no board or no pair.
const char* morvek_test_pair() {
    reply.clear();
    LayerGame* game = app::running_game();
    if (!game || !game->board_panel || !game->board_panel->batch_symbol || !backend() || !g) {
        return reply.c_str();
    }
    const std::vector<CellPoint> pair = g->of_find_next();
    if (pair.size() < 2) return reply.c_str();
    append_point(app::cell_centre(*game->board_panel, pair.front()));
    append_point(app::cell_centre(*game->board_panel, pair.back()));
    return reply.c_str();
}

// A JSON object: scene ("menu" or "game"), mode, level, score, cells left, playing, dialogs,
// and the engine clock (seconds).
const char* morvek_test_state() {
    LayerGame* game = app::running_game();
    long cells = 0;
    if (g) {
        const IntMatrix& map = g->screen_map;
        const IntMatrix& symbols = g->screen_symbol;
        for (std::size_t r = 0; r < map.size() && r < symbols.size(); ++r) {
            for (std::size_t c = 0; c < map[r].size() && c < symbols[r].size(); ++c) {
                cells += map[r][c] == 1 && symbols[r][c] >= 0 ? 1 : 0;
            }
        }
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"scene\":\"%s\",\"mode\":\"%s\",\"level\":%lld,\"score\":%lld,"
                  "\"symbols\":%ld,\"playing\":%s,\"dialogs\":%lld,\"clock\":%.3f}",
                  game ? "game" : "menu", g ? g->mode.c_str() : "",
                  g ? static_cast<long long>(g->game_level) : 0,
                  g ? static_cast<long long>(g->score_current) : 0, cells,
                  game && game->is_playing() ? "true" : "false",
                  g ? static_cast<long long>(g->dialog_count) : 0,
                  engine::Director::instance().clock());
    reply = text;
    return reply.c_str();
}

}  // extern "C"
