// Layout documents on arbitrary bytes: parsing never crashes, and a parsed timeline samples
// cleanly at any frame.
#include <cstdint>
#include <string_view>

#include "engine/readers/layout_document.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::set_log_sink([](auto, auto, auto) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::LayoutDocument doc = engine::parse_layout_document(text, "fuzz");
    if (!doc.timeline) return 0;
    for (const engine::TimelineTrack& track : doc.timeline->tracks) {
        for (int frame : {-1, 0, 1, doc.timeline->duration / 2, doc.timeline->duration + 1})
            (void)engine::sample_track(track, frame);
    }
    return 0;
}
