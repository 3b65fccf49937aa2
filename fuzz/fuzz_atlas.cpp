// Atlas descriptions (property lists) on arbitrary bytes: never a crash, frames sane.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/readers/plist_atlas.h"

// Reads the input as a property list, builds an atlas description from it and aborts when a
// frame's rect fails the check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::set_log_sink([](auto, auto, auto) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::AtlasDescription atlas =
        engine::parse_atlas(engine::parse_plist(text, "fuzz"), "fuzz", "fuzz.png");
    for (const engine::AtlasFrame& f : atlas.frames) {
        // The condition is negated as a whole so that a NaN width or height, which fails >= 0,
        // aborts too.
        if (!(f.rect.width >= 0 && f.rect.height >= 0 && std::isfinite(f.rect.x))) std::abort();
    }
    return 0;
}
