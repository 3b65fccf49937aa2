#include "engine/sdl_surface/surface_alpha.h"

#include <cstdint>

namespace engine {

AlphaMap surface_alpha(SDL_Surface* surface) {
    if (!surface) return {};
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
        !SDL_HasColorKey(surface)) {
        return AlphaMap::all_opaque(surface->w, surface->h);
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    AlphaMap map;
    if (SDL_LockSurface(rgba) == 0) {
        map = AlphaMap::of_rgba(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                rgba->pitch);
        SDL_UnlockSurface(rgba);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return map;
}

}  // namespace engine
