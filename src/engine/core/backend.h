#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/alpha_map.h"
#include "engine/core/draw_list.h"
#include "engine/core/input_event.h"
#include "engine/core/geometry.h"

namespace engine {

class AudioEngine;

// Drawing-surface attributes an application asks for; a title where a window is made.
struct ViewAttributes {
    int red_bits = 8;
    int green_bits = 8;
    int blue_bits = 8;
    int alpha_bits = 8;
    int depth_bits = 24;
    int stencil_bits = 8;
    int samples = 0;
    std::string title;
};

// A texture as the backend made it: handle 0 means it failed.
struct TextureInfo {
    TextureHandle handle = 0;
    int width = 0;  // pixels
    int height = 0;
    // Where the picture is opaque or clear; the default (all mixed) is always safe.
    AlphaMap alpha;

    explicit operator bool() const { return handle != 0; }
};

enum class TextureFilter { nearest, linear };

// How a frame's pixels hold the view: the view's points times scale, its top left corner at
// origin (the bars' widths when the shapes differ). A frame is drawn at this size directly,
// never scaled afterwards, so a larger window gets more pixels, not bigger ones.
struct FrameLayout {
    Size pixels;      // the whole frame
    Vec2 origin;      // pixels from the frame's top left to the view's
    float scale = 1;  // pixels per view point

    // The view's rectangle in the frame, whole pixels (origin top left).
    ClipRect view_pixels(Size view) const;
    bool fills(Size view) const;
    friend bool operator==(const FrameLayout&, const FrameLayout&) = default;
};

// The view scaled to fit the frame, centred between bars on whole pixels.
FrameLayout letterbox(Size view, Size pixels);

// Everything a backend provides. src/engine calls only this; a backend lives in its own
// folder (headless/, sdl/) and is the only code that may include SDL.
class Backend {
public:
    virtual ~Backend() = default;

    // View. The size is the drawable size in pixels (1 pixel = 1 engine point).
    virtual bool create_view(const ViewAttributes& attributes) = 0;
    virtual bool has_view() const = 0;
    virtual Size view_size() const = 0;
    // The pixels a frame is drawn at and where the view lies in them; by default the view
    // fills the frame, a pixel a point.
    virtual FrameLayout frame_layout() const { return {view_size(), {}, 1}; }

    // Textures. The path is already resolved; failure returns handle 0 (the caller logs).
    // The bytes of a picture file, already read and judged by the caller; name is for messages.
    virtual TextureInfo load_texture(const std::string& name, const std::uint8_t* bytes,
                                     std::size_t size) = 0;
    // rgba: width * height * 4 bytes, rows top to bottom.
    virtual TextureInfo create_texture(const std::uint8_t* rgba, int width, int height) = 0;
    virtual void free_texture(TextureHandle texture) = 0;
    virtual void set_texture_filter(TextureHandle texture, TextureFilter filter) = 0;

    // Frame: the director submits one list per drawn frame, then presents.
    virtual void submit(const DrawList& list) = 0;
    virtual void present() = 0;

    // Main loop services, for Application::run alone: a steady clock in seconds (never
    // going back, unrelated to the date) and frame pacing.
    virtual double monotonic_seconds() = 0;
    // The reading the program's time counts from: the backend's start, so the first frame
    // also covers making the view and launching. Defaults to now.
    virtual double start_monotonic_seconds() { return monotonic_seconds(); }
    // Wall-clock seconds since the Unix epoch, for seeds; a backend with a virtual clock
    // may answer a fixed, repeatable value instead.
    virtual double wall_clock_seconds();
    virtual void wait_for_next_frame(double frame_interval) = 0;
    // Appends what happened since the last call (touches in engine points, origin lower left).
    virtual void poll_events(std::vector<InputEvent>& out) = 0;

    virtual AudioEngine& audio() = 0;
    // Ends with a path separator.
    virtual std::string writable_directory() = 0;
    // A file in the writable directory was replaced. A backend whose directory lives in
    // memory (a browser's) makes the change lasting; the others need nothing.
    virtual void writable_files_changed() {}
    // Writes the last presented frame as PNG; false when it cannot.
    virtual bool screenshot(const std::string& png_path) = 0;
};

}  // namespace engine
