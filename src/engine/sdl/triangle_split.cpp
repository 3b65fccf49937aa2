#include "engine/sdl/triangle_split.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Deep enough for any triangle up to 2^12 times the side; the rest is drawn as it is.
constexpr int kMaxDepth = 12;

std::uint8_t mix(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<int>(a) + static_cast<int>(b) + 1) / 2);
}

Vertex midpoint(const Vertex& a, const Vertex& b) {
    Vertex m;
    m.x = (a.x + b.x) * 0.5f;
    m.y = (a.y + b.y) * 0.5f;
    m.u = (a.u + b.u) * 0.5f;
    m.v = (a.v + b.v) * 0.5f;
    m.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return m;
}

float extent(const Vertex& a, const Vertex& b, const Vertex& c) {
    const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
    const float h = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
    return std::max(w, h);
}

// How many halvings bring the extent within max_side: decided once per triangle, so the
// two halves of a quad (same bounds) split alike.
int depth_for(float size, float max_side) {
    int depth = 0;
    while (size > max_side && depth < kMaxDepth) {
        size *= 0.5f;
        ++depth;
    }
    return depth;
}

void split(const Vertex& a, const Vertex& b, const Vertex& c, int depth, std::vector<Vertex>& out) {
    if (depth == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    split(a, ab, ca, depth - 1, out);
    split(ab, b, bc, depth - 1, out);
    split(ca, bc, c, depth - 1, out);
    split(ab, bc, ca, depth - 1, out);
}

}  // namespace

void split_triangles(std::span<const Vertex> vertices, std::span<const int> indices, float max_side,
                     std::vector<Vertex>& out) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto at = [&](std::size_t k) -> const Vertex& {
            return vertices[static_cast<std::size_t>(indices[k])];
        };
        const Vertex& a = at(i);
        const Vertex& b = at(i + 1);
        const Vertex& c = at(i + 2);
        const float size = extent(a, b, c);
        // A triangle off in NaN space is left to SDL as it was.
        const int depth = std::isfinite(size) ? depth_for(size, max_side) : 0;
        split(a, b, c, depth, out);
    }
}

}  // namespace engine::sdl
