#pragma once
// What each reader of outside files accepts at most, in one place. A file beyond these is
// damaged or hostile: the reader rejects it with one log line naming the limit, and never
// allocates or walks more than they allow. Readers that take a limits argument (plist,
// layout) let tests and fuzzers pass tighter ones.

#include <cstddef>

namespace engine {

struct PlistLimits {
    std::size_t max_bytes = 16u << 20;  // whole document
    int max_depth = 64;                 // nested dicts and arrays
};

// Frames of a ".plist" atlas: rectangles, offsets and sizes, in pixels.
struct AtlasLimits {
    float max_pixels = 65536;
};

struct LayoutLimits {
    std::size_t max_bytes = 4u << 20;
    int max_depth = 64;             // nested nodes within one document
    std::size_t max_nodes = 20000;  // nodes of one document
    std::size_t max_tracks = 2000;
    std::size_t max_keys = 10000;  // per track
    int max_frame = 1000000;
    // Timelines: frames per second and speed factor, each above 0 and at most this, so that
    // the frame a time falls on always fits an integer.
    float max_fps = 1000;
    float max_speed = 1000;
    int max_cell_pixels = 4096;  // a number label's digit cell
    int max_inserted_depth = 8;  // documents inserting documents
    // Nodes of one loaded tree, inserted documents included: inserting each other a hundred
    // times over, a few small documents would otherwise make billions.
    std::size_t max_total_nodes = 50000;
};

// AngelCode text fonts.
struct FontLimits {
    std::size_t max_bytes = 4u << 20;
    int max_pages = 64;
    int max_pixels = 16384;  // page sizes, glyph rectangles and metrics
    char32_t max_code = 0x10FFFF;
};

struct SkeletonLimits {
    std::size_t max_bytes = 4u << 20;
    int max_depth = 64;  // JSON nesting
    std::size_t max_bones = 256;
    std::size_t max_slots = 256;
    std::size_t max_animations = 256;
    std::size_t max_keys = 10000;  // per timeline
};

struct SkeletonAtlasLimits {
    std::size_t max_bytes = 1u << 20;
    std::size_t max_pages = 64;
    std::size_t max_regions = 4096;
    int max_pixels = 1 << 16;  // any side of a page or region
};

struct EmitterLimits {
    int max_particles = 10000;
};

}  // namespace engine
