#include "engine/core/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Point {
    float x;
    float y;
};

// Area of a triangle cut to a rectangle (Sutherland-Hodgman against its four sides).
double clipped_area(const Point (&triangle)[3], const ClipRect& r) {
    std::array<Point, 9> a{}, b{};
    std::size_t n = 3;
    for (std::size_t i = 0; i < 3; ++i) a[i] = triangle[i];
    const float x0 = static_cast<float>(r.x), x1 = static_cast<float>(r.x + r.width);
    const float y0 = static_cast<float>(r.y), y1 = static_cast<float>(r.y + r.height);
    // Signed distance inside each side: positive is inside.
    const auto cut = [&](auto inside) {
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Point p = a[i], q = a[(i + 1) % n];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0) b[m++] = p;
            if ((dp >= 0) != (dq >= 0)) {
                const float t = dp / (dp - dq);
                b[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        n = m;
        a = b;
    };
    cut([&](Point p) { return p.x - x0; });
    cut([&](Point p) { return x1 - p.x; });
    cut([&](Point p) { return p.y - y0; });
    cut([&](Point p) { return y1 - p.y; });
    double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = a[i], q = a[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) / 2;
}

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void DrawList::set_bounds(std::optional<ClipRect> bounds) {
    bounds_ = bounds;
}

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    primitives_ = 0;
}

std::optional<ClipRect> DrawList::current_clip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

DrawCommand& DrawList::command_for(TextureHandle texture, BlendMode blend,
                                   std::optional<ClipRect> clip_rect) {
    const bool clipped = clip_rect.has_value();
    const ClipRect clip = clip_rect.value_or(ClipRect{});
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            last.clip == clip) {
            return last;
        }
    }
    DrawCommand& cmd = commands_.emplace_back();
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.first_index = static_cast<std::uint32_t>(indices_.size());
    return cmd;
}

void DrawList::add_quad(TextureHandle texture, BlendMode blend, const Vertex (&corners)[4],
                        std::optional<ClipRect> visible) {
    // Twice the signed area of the quad (a parallelogram or a trapezoid): none, no pixels.
    const Vertex &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
    const float twice = (a.x - c.x) * (b.y - d.y) - (b.x - d.x) * (a.y - c.y);
    if (!(std::abs(twice) > 1e-6f)) return;
    std::optional<ClipRect> clip = current_clip();
    if (visible) clip = clip ? intersect(*clip, *visible) : *visible;
    if (bounds_ || clip) {
        const ClipRect box = !clip ? *bounds_ : bounds_ ? intersect(*bounds_, *clip) : *clip;
        const auto [left, right] = std::minmax({a.x, b.x, c.x, d.x});
        const auto [top, bottom] = std::minmax({a.y, b.y, c.y, d.y});
        if (right <= static_cast<float>(box.x) || left >= static_cast<float>(box.x + box.width) ||
            bottom <= static_cast<float>(box.y) || top >= static_cast<float>(box.y + box.height)) {
            return;
        }
    }
    DrawCommand& cmd = command_for(texture, blend, clip);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    cmd.index_count += 6;
    ++primitives_;
}

void DrawList::add_triangles(TextureHandle texture, BlendMode blend,
                             std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawCommand& cmd = command_for(texture, blend, current_clip());
    const int base = static_cast<int>(vertices_.size());
    const int count = static_cast<int>(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    std::uint32_t added = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // An index outside the vertices would read past the list in the backend.
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= count ||
            std::min({indices[i], indices[i + 1], indices[i + 2]}) < 0) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) indices_.push_back(base + indices[i + k]);
        added += 3;
    }
    cmd.index_count += added;
    ++primitives_;
}

void DrawList::push_clip(ClipRect rect) {
    if (!clips_.empty()) rect = intersect(rect, clips_.back());
    clips_.push_back(rect);
}

double DrawList::filled_pixels() const {
    // Unbounded: everything drawn counts in full.
    constexpr int kFar = 1 << 24;
    const ClipRect whole = bounds_ ? *bounds_ : ClipRect{-kFar, -kFar, 2 * kFar, 2 * kFar};
    double pixels = 0;
    for (const DrawCommand& cmd : commands_) {
        const ClipRect box = cmd.clipped ? intersect(whole, cmd.clip) : whole;
        for (std::uint32_t i = 0; i + 2 < cmd.index_count; i += 3) {
            Point t[3];
            for (std::uint32_t k = 0; k < 3; ++k) {
                const Vertex& v =
                    vertices_[static_cast<std::size_t>(indices_[cmd.first_index + i + k])];
                t[k] = {v.x, v.y};
            }
            pixels += clipped_area(t, box);
        }
    }
    return pixels;
}

void DrawList::pop_clip() {
    if (clips_.empty()) {
        log_warning("engine", "pop_clip without push_clip");
        return;
    }
    clips_.pop_back();
}

}  // namespace engine
