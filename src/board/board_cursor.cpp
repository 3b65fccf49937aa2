#include "board/board_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/panel_cells.h"
#include "board/panel_game.h"
#include "engine/core/key_codes.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "model/morvek_manager.h"

namespace {

// The ring's picture, drawn for a 128-unit cell like the board's art, with room around it:
// its outer edge reaches into the gaps between the tiles, its inner edge lies under the tile.
constexpr int kCell = 128;
constexpr int kPicture = 144;
constexpr float kOuterHalf = 69.0f;
constexpr float kOuterRadius = 24.0f;
constexpr float kInnerHalf = 56.0f;
constexpr float kInnerRadius = 16.0f;
constexpr std::uint8_t kInk[3] = {30, 110, 170};
constexpr const char* kTextureKey = "generated/board_cursor";

struct Step {
    int rows;
    int columns;
};

std::optional<Step> step_of(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::up:
        case KeyCode::w:
            return Step{1, 0};  // row 0 is the bottom row
        case KeyCode::down:
        case KeyCode::s:
            return Step{-1, 0};
        case KeyCode::left:
        case KeyCode::a:
            return Step{0, -1};
        case KeyCode::right:
        case KeyCode::d:
            return Step{0, 1};
        default:
            return std::nullopt;
    }
}

bool is_tap(engine::KeyCode key) {
    return key == engine::KeyCode::enter || key == engine::KeyCode::space;
}

// Signed distance from p (relative to the centre) to a rounded square; negative inside.
float rounded_square_distance(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - (half - radius);
    const float qy = std::abs(y) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

engine::Texture* ring_texture() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    if (engine::Texture* made = cache.find(kTextureKey)) return made;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPicture) * kPicture * 4);
    const float centre = kPicture * 0.5f;
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            const float px = static_cast<float>(x) + 0.5f - centre;
            const float py = static_cast<float>(y) + 0.5f - centre;
            // A pixel's coverage of each edge, for smooth edges at any scale.
            const float outer = std::clamp(
                0.5f - rounded_square_distance(px, py, kOuterHalf, kOuterRadius), 0.0f, 1.0f);
            const float inner = std::clamp(
                0.5f - rounded_square_distance(px, py, kInnerHalf, kInnerRadius), 0.0f, 1.0f);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * kPicture + x) * 4];
            out[0] = kInk[0];
            out[1] = kInk[1];
            out[2] = kInk[2];
            out[3] = static_cast<std::uint8_t>(std::lround((outer - inner) * 255.0f));
        }
    }
    return cache.add_pixels(kTextureKey, rgba.data(), kPicture, kPicture);
}

int32_t board_rows() {
    return static_cast<int32_t>(std::max<int64_t>(g->row_count, 0));
}

int32_t board_columns() {
    return static_cast<int32_t>(std::max<int64_t>(g->column_count, 0));
}

}  // namespace

BoardCursor::BoardCursor(PanelGame& panel)
    : panel_(panel), cell_{std::max(board_rows() - 1, 0), 0} {}

bool BoardCursor::is_board_key(engine::KeyCode key) {
    return step_of(key).has_value() || is_tap(key);
}

bool BoardCursor::on_key(engine::KeyCode key) {
    const std::optional<Step> step = step_of(key);
    if (!step && !is_tap(key)) return false;
    if (!shown_) {
        show();
        return true;
    }
    if (step) {
        cell_.row = std::clamp(cell_.row + step->rows, 0, std::max(board_rows() - 1, 0));
        cell_.column =
            std::clamp(cell_.column + step->columns, 0, std::max(board_columns() - 1, 0));
        place();
        return true;
    }
    panel_.select_cell(cell_);
    return true;
}

void BoardCursor::show() {
    shown_ = true;
    if (!ring_ && panel_.batch_effect) {
        ring_ = engine::Sprite::create_with_texture(ring_texture());
        panel_.batch_effect->add_child(ring_);
    }
    place();
}

void BoardCursor::hide() {
    shown_ = false;
    if (ring_) ring_->set_visible(false);
}

void BoardCursor::place() {
    if (!ring_) return;
    ring_->set_position(panel_cells::centre_of(panel_, cell_));
    // Ring units are cell units: the cell's size in the containers over the art's 128.
    ring_->set_scale(panel_.cell_width / static_cast<float>(kCell));
    ring_->set_visible(shown_);
}
