#pragma once

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/backend.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/window_placement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct SdlOptions {
    // Window size in window units; the view is the drawable size in pixels (larger on
    // high-DPI screens).
    Size window_size{480, 800};
    // The window can be resized by the user, never below this (window units; 0: no limit).
    Size minimum_size{};
    // A remembered window (placement()): its size replaces window_size and its place is
    // used when it lies on a screen (fit_placement); its fullscreen state is restored.
    std::optional<WindowPlacement> placement;
    // Start in desktop fullscreen, the view letterboxed in it.
    bool fullscreen = false;
    // No window shown: SDL's offscreen video driver (OpenGL when the machine has it), else
    // the dummy driver. SDL_VIDEODRIVER in the environment still wins.
    bool hidden = false;
    // SDL's software renderer: the same pixels under every video driver (pixel tests).
    bool software = false;
    bool vsync = true;
    // The clock moves by exactly one frame interval per wait and nothing sleeps, so a run
    // gives the same frames however fast the machine is (headless screenshots).
    bool virtual_clock = false;
    bool audio = true;
    // The view keeps the size it was made with: a resized window shows all of it, drawn at
    // the window's pixel size to fit and centred between black bars, and touches are mapped
    // into it. Off, the view follows the window.
    bool keep_view_size = false;
    // With keep_view_size: the view made first is at most this many times as wide as it is
    // tall (0: no limit); a wider window shows it between bars at its sides.
    float max_view_aspect = 0;
    // Writable directory; empty: SDL's per-user preference directory.
    std::string writable_directory;
    // After a file there was replaced (the browser writes its directory back to lasting
    // storage); may be empty.
    std::function<void()> on_writable_files_changed;
};

// The pixels of a frame, RGBA rows top to bottom.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Color4 at(int x, int y) const;
};

// Window, renderer, input, lifecycle, audio and screenshots on SDL2. Constructing
// initialises SDL and installs it in the director; destroying resets the engine
// (Director::reset), detaches it and quits SDL. ok() is false when SDL
// has no usable video driver; every call is then harmless.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return video_ok_; }
    // SDL's name of the renderer in use ("opengl", "software", ...); empty without a view.
    std::string renderer_name() const;
    bool is_software() const;
    const char* video_driver() const;
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Texture* sdl_texture(TextureHandle handle) const;
    SdlAudio& sdl_audio() { return audio_; }
    InputTranslator& input() { return input_; }

    // As the user would resize it (window units); the change arrives with the next events.
    void resize_window(int width, int height);
    // Before the view is made: the remembered window (SdlOptions::placement), which may come
    // from the writable directory and so only be known once the backend is up.
    void set_placement(const WindowPlacement& placement) { options_.placement = placement; }
    // Desktop fullscreen on and off (F11 does it too); the view shows letterboxed.
    void toggle_fullscreen();
    // The window's last place and size out of fullscreen, and whether it is fullscreen now:
    // what to remember for the next start.
    WindowPlacement placement() const;
    // Where a view point (origin lower left) shows in the window, in window units from its
    // top left: the inverse of how touches are mapped.
    Vec2 window_point(Vec2 view_point) const;

    // Draws the last submitted list again and reads the whole frame back (the window's
    // pixels, bars included). The list must still be alive (the director's own list always is).
    bool read_pixels(FramePixels& out);

    // --- Backend ---
    bool create_view(const ViewAttributes& attributes) override;
    bool has_view() const override { return renderer_ != nullptr; }
    Size view_size() const override;
    FrameLayout frame_layout() const override;
    TextureInfo load_texture(const std::string& name, const std::uint8_t* bytes,
                             std::size_t size) override;
    TextureInfo create_texture(const std::uint8_t* rgba, int width, int height) override;
    void free_texture(TextureHandle texture) override;
    void set_texture_filter(TextureHandle texture, TextureFilter filter) override;
    void submit(const DrawList& list) override;
    void present() override;
    double monotonic_seconds() override;
    double start_monotonic_seconds() override { return started_; }
    void wait_for_next_frame(double frame_interval) override;
    void poll_events(std::vector<InputEvent>& out) override;
    AudioEngine& audio() override { return audio_; }
    std::string writable_directory() override;
    void writable_files_changed() override;
    bool screenshot(const std::string& png_path) override;

private:
    bool init_video();
    bool make_renderer();
    void update_sizes();
    WindowPlacement fitted_placement() const;
    void remember_placement();
    // Puts the last frame on the screen again: a stopped loop (a window that lost the
    // focus) draws nothing, and a window manager may hand over a window with nothing on it.
    void redraw();
    TextureInfo adopt(SDL_Texture* texture);
    void draw(const DrawList& list);
    void draw_command(const DrawList& list, const DrawCommand& cmd, SDL_Texture* texture);

    SdlOptions options_;
    bool video_ok_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    WindowPlacement windowed_;  // the window's last place out of fullscreen
    Size drawable_;  // the view, in pixels
    Size output_;    // the window's pixels; equal to the view unless it is kept
    bool view_fixed_ = false;
    FrameLayout frame_;     // how frames hold the view
    SDL_Rect letterbox_{};  // where the view shows in the window, in pixels
    std::unordered_map<TextureHandle, SDL_Texture*> textures_;
    TextureHandle next_texture_ = 1;
    const DrawList* last_list_ = nullptr;
    std::vector<int> rebased_;   // scratch, kept to spare an allocation per command
    std::vector<Vertex> split_;  // scratch of the software renderer's smaller triangles
    bool software_ = false;
    InputTranslator input_;
    SdlAudio audio_;
    std::string writable_;
    bool writable_known_ = false;  // writable_ may be rightly empty: nowhere to save
    double virtual_time_ = 0;
    double started_ = 0;            // monotonic_seconds() when the backend was made
    std::uint64_t frame_mark_ = 0;  // performance counter at the end of the last wait
};

}  // namespace engine::sdl
