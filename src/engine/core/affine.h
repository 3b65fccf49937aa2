#pragma once

#include "engine/core/geometry.h"

namespace engine {

// 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive degrees turn clockwise on screen (y up), the usual sense for 2-D games.
    static Affine rotation_degrees(float degrees);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Linear part only: for directions and sizes.
    Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine inverse() const;

    // (p * q).apply(x) == p.apply(q.apply(x)): q runs first.
    friend Affine operator*(const Affine& p, const Affine& q) {
        return {p.a * q.a + p.c * q.b,          p.b * q.a + p.d * q.b,
                p.a * q.c + p.c * q.d,          p.b * q.c + p.d * q.d,
                p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
    }
};

inline Affine Affine::rotation_degrees(float degrees) {
    const double r = -static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto cs = static_cast<float>(std::cos(r));
    const auto sn = static_cast<float>(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

inline Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();  // a zero scale has no inverse; keep points finite
    const float k = 1.0f / det;
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

}  // namespace engine
