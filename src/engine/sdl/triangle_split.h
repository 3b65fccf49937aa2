#pragma once
// SDL 2.26's software renderer overflows (and crashes) filling a large triangle that samples
// far into a big texture: a full-screen shade cut from a 2048 atlas is enough. Split into
// triangles no wider or taller than a limit, it draws the same picture safely.

#include <span>
#include <vector>

#include "engine/core/draw_list.h"

namespace engine::sdl {

// Window pixels; keeps a triangle's area times its texel coordinates far from overflow for
// textures up to 8192 wide.
inline constexpr float kSoftwareTriangleSide = 128.0f;

// Appends the triangles of the indexed list to out as a plain triangle list (three vertices
// each), splitting every triangle at its edge midpoints until it fits max_side. Triangles
// that share an edge and have the same bounds split the same way, so they meet without cracks.
void split_triangles(std::span<const Vertex> vertices, std::span<const int> indices, float max_side,
                     std::vector<Vertex>& out);

}  // namespace engine::sdl
