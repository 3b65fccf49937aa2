#include "ui/focus_mark.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/draw_context.h"
#include "engine/widgets/button.h"
#include "ui/focus_ring.h"

namespace ui {

namespace {

constexpr engine::Color4 kGold{255, 206, 64, 255};
// The brown of the game's outlined titles.
constexpr engine::Color4 kInk{96, 52, 24, 255};
constexpr double kBreathSeconds = 1.4;
constexpr int kArcSteps = 10;

// The button's box in world points (its content rectangle through its transform).
engine::Rect world_box(const engine::Node& node) {
    const engine::Affine t = node.node_to_world_transform();
    const engine::Size size = node.content_size();
    const engine::Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}),
                                     t.apply({size.width, size.height}),
                                     t.apply({0, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// A rounded outline of a box, grown by `out`: corner arcs of radius `radius + out`.
struct Outline {
    engine::Rect box;
    float radius;

    std::vector<engine::Vec2> loop(float out) const {
        const float r = radius;
        const engine::Vec2 centres[4] = {{box.max_x() - r, box.min_y() + r},
                                         {box.max_x() - r, box.max_y() - r},
                                         {box.min_x() + r, box.max_y() - r},
                                         {box.min_x() + r, box.min_y() + r}};
        std::vector<engine::Vec2> points;
        points.reserve(4 * (kArcSteps + 1));
        for (int corner = 0; corner < 4; ++corner) {
            for (int i = 0; i <= kArcSteps; ++i) {
                const double a = std::numbers::pi / 2 * (corner - 1 + double(i) / kArcSteps);
                points.push_back({centres[corner].x + (r + out) * float(std::cos(a)),
                                  centres[corner].y + (r + out) * float(std::sin(a))});
            }
        }
        return points;
    }
};

engine::Color4 faded(engine::Color4 c, float alpha) {
    c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.a);
    return c;
}

// The band between two loops of the outline, its colour blending from one edge to the other.
void band(const engine::DrawContext& context, const Outline& outline, float from, float to,
          engine::Color4 from_color, engine::Color4 to_color) {
    const std::vector<engine::Vec2> a = outline.loop(from);
    const std::vector<engine::Vec2> b = outline.loop(to);
    const int n = static_cast<int>(a.size());
    std::vector<engine::Vertex> vertices;
    vertices.reserve(2 * a.size());
    for (const engine::Vec2& p : a) {
        const engine::Vec2 w = context.to_window.apply(p);
        vertices.push_back({w.x, w.y, from_color, 0, 0});
    }
    for (const engine::Vec2& p : b) {
        const engine::Vec2 w = context.to_window.apply(p);
        vertices.push_back({w.x, w.y, to_color, 0, 0});
    }
    std::vector<int> indices;
    indices.reserve(6 * a.size());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        indices.insert(indices.end(), {i, n + i, n + j, i, n + j, j});
    }
    context.list.add_triangles(0, engine::BlendMode::normal, vertices, indices);
}

}  // namespace

FocusMark::FocusMark() {
    set_name("focus_mark");
    schedule_update();
}

void FocusMark::set_target(engine::Button* button) {
    target_ = engine::WeakNode(button);
}

engine::Button* FocusMark::target() const {
    return static_cast<engine::Button*>(target_.get());
}

void FocusMark::update(double dt) {
    clock_ = std::fmod(clock_ + dt, kBreathSeconds);
}

void FocusMark::draw(const engine::DrawContext& context) {
    engine::Button* button = target();
    if (!button) return;
    // Covered by a dialog, hidden or gone from the screen: no mark on it.
    const std::vector<engine::Button*> in_play = FocusRing::buttons_in_play();
    if (std::find(in_play.begin(), in_play.end(), button) == in_play.end()) return;

    const engine::Rect box = world_box(*button);
    const float side = std::min(box.size.width, box.size.height);
    if (side <= 0) return;
    // One window pixel in points: the edges of each line are feathered by about that much.
    const engine::Vec2 unit = context.to_window.apply_vector({1, 0});
    const float px = 1.0f / std::max(0.01f, std::hypot(unit.x, unit.y));
    // Widths in the button's own units, so the mark grows with the layout's scale.
    const float content = std::max(1.0f, std::min(button->content_size().width,
                                                  button->content_size().height));
    const float s = side / content;
    const float gap = 2.5f * s;
    const float edge = 1.5f * s;
    const float line = 4.5f * s;
    const float glow = 4 * s;
    const Outline outline{box, side / 2};

    const float breath =
        0.5f + 0.5f * float(std::cos(2 * std::numbers::pi * clock_ / kBreathSeconds));
    const float opacity = float(context.opacity) / 255;
    const engine::Color4 gold = faded(kGold, opacity);
    const engine::Color4 ink = faded(kInk, opacity);
    const engine::Color4 halo = faded(kGold, opacity * (0.3f + 0.35f * breath));
    const engine::Color4 clear_ink = faded(kInk, 0);
    const engine::Color4 clear_gold = faded(kGold, 0);

    // Inside out: a dark edge, the gold line, a dark edge, then a soft breathing glow.
    float at = gap;
    const auto solid_band = [&](float width, engine::Color4 color) {
        band(context, outline, at, at + width, color, color);
        at += width;
    };
    band(context, outline, at - px, at, clear_ink, ink);
    solid_band(edge, ink);
    band(context, outline, at, at + px, ink, gold);
    at += px;
    solid_band(line, gold);
    band(context, outline, at, at + px, gold, ink);
    at += px;
    solid_band(edge, ink);
    band(context, outline, at, at + px, ink, halo);
    at += px;
    band(context, outline, at, at + glow, halo, clear_gold);
    (void)clear_ink;
}

}  // namespace ui
