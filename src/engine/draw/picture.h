#pragma once

#include "engine/core/draw_context.h"
#include "engine/core/geometry.h"
#include "engine/draw/sprite_frame.h"
#include "engine/draw/picture_source.h"

namespace engine {

// The frame a layout picture names: a file through the texture cache, or a sprite frame
// (its atlas loaded first when named). Invalid, after one log line, when missing.
SpriteFrame resolve_picture(const PictureSource& picture);

// Mirrors the picture inside its trimmed rectangle, which itself stays in place.
struct PictureFlip {
    bool x = false;
    bool y = false;
};

// Draws the part of a frame's picture given by `part` (fractions of the untrimmed picture,
// origin lower left) stretched so that the whole untrimmed picture would fill `dest` (node
// space). Trimmed and rotated frames are handled; nothing is drawn where the part is empty.
// The one mapping from frames to textured quads: sprites and widgets all draw through it.
void draw_picture(const DrawContext& context, const SpriteFrame& frame, const Rect& dest,
                  const Rect& part, Color3 color, BlendMode blend = BlendMode::normal,
                  PictureFlip flip = {});

// The whole picture.
inline void draw_picture(const DrawContext& context, const SpriteFrame& frame, const Rect& dest,
                         Color3 color) {
    draw_picture(context, frame, dest, Rect{{0, 0}, {1, 1}}, color);
}

// An untextured rectangle (texture 0) in node space.
void draw_solid_rect(const DrawContext& context, const Rect& rect, Color4 color);

}  // namespace engine
