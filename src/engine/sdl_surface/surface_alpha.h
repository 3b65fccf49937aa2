#pragma once

#include <SDL.h>

#include "engine/core/alpha_map.h"

namespace engine {

// Where a decoded picture is opaque or clear, for drawing it without blending or not at all.
// Empty for a null surface or one that cannot be read as RGBA.
AlphaMap surface_alpha(SDL_Surface* surface);

}  // namespace engine
