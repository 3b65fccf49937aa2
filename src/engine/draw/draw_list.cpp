/*
 * Gathers a frame's triangles into one vertex array, one index array and a list of commands, each
 * covering a run of indices. The add functions fetch their command before they append indices,
 * because a new command takes the current index count as its first_index. Only the last command
 * can be extended, which preserves draw order. Clips form a stack whose top is stamped on the
 * commands made under it.
 */
#include "engine/draw/draw_list.h"

#include <algorithm>

#include "engine/services/log.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    primitives_ = 0;
}

DrawCommand& DrawList::command_for(TextureHandle texture, BlendMode blend) {
    const bool clipped = !clips_.empty();
    // Left at zeros when there is no clip, so two unclipped commands compare equal.
    const ClipRect clip = clipped ? clips_.back() : ClipRect{};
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

void DrawList::add_quad(TextureHandle texture, BlendMode blend, const Vertex (&corners)[4]) {
    DrawCommand& cmd = command_for(texture, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    // Two triangles that share the diagonal from corner 0 to corner 2. With 8 vertices already
    // stored, the indices are 8 9 10 and 8 10 11.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    cmd.index_count += 6;
    ++primitives_;
}

void DrawList::add_triangles(TextureHandle texture, BlendMode blend,
                             std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawCommand& cmd = command_for(texture, blend);
    const int base = static_cast<int>(vertices_.size());
    const int count = static_cast<int>(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    std::uint32_t added = 0;
    // One or two indices left over at the end form no triangle and are ignored: 7 indices give two
    // triangles.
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
    if (!clips_.empty()) {
        const ClipRect& outer = clips_.back();
        const int x0 = std::max(rect.x, outer.x);
        const int y0 = std::max(rect.y, outer.y);
        const int x1 = std::min(rect.x + rect.width, outer.x + outer.width);
        const int y1 = std::min(rect.y + rect.height, outer.y + outer.height);
        // Under an outer clip from 0 to 100, a rectangle at 80 that is 50 wide is cut to 20.
        // Without overlap the size becomes 0, not negative, and the clip is still pushed so that
        // its pop_clip finds a partner.
        rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(rect);
}

void DrawList::pop_clip() {
    if (clips_.empty()) {
        log_warning("engine", "pop_clip without push_clip");
        return;
    }
    clips_.pop_back();
}

}  // namespace engine
