#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

// Backend handle of a texture; 0 is no texture (the quad is drawn untextured).
using TextureHandle = std::uint32_t;

// normal: straight alpha over the target; additive: colour times alpha added to the target;
// opaque: the picture replaces the target (only for pictures without transparent pixels,
// drawn at full opacity, where it gives what normal gives without the blending's cost).
enum class BlendMode : std::uint8_t { normal, additive, opaque };

// One vertex in window pixels (origin at the top left, y down), colour with the opacity
// folded in, texture coordinates 0..1 with v = 0 at the first row of the picture.
// Laid out as position, colour, texture coordinate: the common layout of geometry APIs.
struct Vertex {
    float x = 0;
    float y = 0;
    Color4 color;
    float u = 0;
    float v = 0;
};

// Clip rectangle in window pixels (origin top left).
struct ClipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// A run of indexed triangles sharing texture, blend and clip; indices point into the
// whole vertex array. Consecutive primitives with equal state join one command.
struct DrawCommand {
    TextureHandle texture = 0;
    BlendMode blend = BlendMode::normal;
    bool clipped = false;
    ClipRect clip;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

// The frame's flat list of textured triangles in draw order. Capacity is kept across
// clear(), so a steady scene builds it without allocating.
class DrawList {
public:
    void clear();

    // The target's rectangle (none: unbounded, the default). Quads wholly outside it or
    // their clip, or of no area, are left out: they would fill nothing. Kept across clear().
    void set_bounds(std::optional<ClipRect> bounds);

    // Quad corners in order: lower left, lower right, upper right, upper left (of the
    // picture as shown); drawn as two triangles. `visible`: pixels outside it would draw
    // nothing (its picture is clear there), so the quad is clipped to it as well.
    void add_quad(TextureHandle texture, BlendMode blend, const Vertex (&corners)[4],
                  std::optional<ClipRect> visible = std::nullopt);
    // Indices are relative to the given vertices.
    void add_triangles(TextureHandle texture, BlendMode blend, std::span<const Vertex> vertices,
                       std::span<const int> indices);

    // Everything added until the matching pop_clip is cut to the rectangle (intersected
    // with the enclosing clip).
    void push_clip(ClipRect rect);
    void pop_clip();

    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const int> indices() const { return indices_; }
    std::span<const DrawCommand> commands() const { return commands_; }
    // Quads and triangle groups added since clear(), before joining into commands.
    std::size_t primitive_count() const { return primitives_; }
    std::size_t triangle_count() const { return indices_.size() / 3; }
    // Pixels the triangles cover inside the bounds and their clips, overlaps counted as
    // often as they are drawn: the frame's fill. Walks the list; for measuring, not per frame.
    double filled_pixels() const;

private:
    DrawCommand& command_for(TextureHandle texture, BlendMode blend, std::optional<ClipRect> clip);
    std::optional<ClipRect> current_clip() const;

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<ClipRect> clips_;
    std::size_t primitives_ = 0;
    std::optional<ClipRect> bounds_;
};

}  // namespace engine
