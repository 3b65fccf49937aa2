#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "engine/scene/director.h"
#include "engine/sdl_surface/surface_alpha.h"
#include "engine/sdl/triangle_split.h"
#include "engine/sdl/user_directory.h"
#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr const char* kTag = "sdl";

// The engine's vertex is laid out like SDL's, so draw lists go to SDL without a copy.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
// Equal size alone would not catch reordered members, which the casts in draw_command would then
// misread.
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(int) == 4);

std::string sdl_error() {
    return SDL_GetError();
}

SDL_BlendMode sdl_blend(BlendMode blend) {
    switch (blend) {
        case BlendMode::additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

bool set_in_env(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// Wayland finds its compositor only through these; without them its client library just
// prints "XDG_RUNTIME_DIR is invalid" when SDL tries it.
bool wayland_reachable() {
    return set_in_env("WAYLAND_DISPLAY") || set_in_env("WAYLAND_SOCKET") ||
           set_in_env("XDG_RUNTIME_DIR");
}

// These drivers start without a display and show nothing, so init_video accepts them only when
// that was asked for.
bool is_windowless_driver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}


// Lets a file name be appended directly. An empty path stays empty, since adding the slash would
// turn it into the root directory.
std::string with_separator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

Color4 FramePixels::at(int x, int y) const {
    // Outside the frame the result is transparent black. Inside, with a width of 10, pixel (2, 1)
    // starts at byte (10 + 2) * 4 = 48.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

SdlBackend::SdlBackend(SdlOptions options) : options_(std::move(options)) {
    // Needs only options_ and the clock members, so it can run before SDL is initialised; with the
    // virtual clock it is 0.
    started_ = monotonic_seconds();
    input_.set_window_lifecycle(!options_.hidden);
    video_ok_ = init_video();
    if (video_ok_) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (options_.audio) audio_.open();
    }
    Director& director = Director::instance();
    if (director.backend()) log_warning(kTag, "replacing an installed backend");
    // The shutdown runs while the earlier backend, if there is one, is still installed; this one
    // takes over afterwards.
    director.shutdown();
    director.set_backend(this);
}

SdlBackend::~SdlBackend() {
    Director& director = Director::instance();
    if (director.backend() == this) {
        director.reset();
        director.set_backend(nullptr);
    }
    audio_.close();
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_ok_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool SdlBackend::init_video() {
    // Hidden and software: no GL at all, which spares a third of a second and 80 MB of driver
    // start-up; the software renderer draws the same pixels under either driver.
    if (options_.hidden)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options_.software ? "dummy" : "offscreen");
    // The software renderer in a window draws into the window's own framebuffer; left to
    // itself SDL would make that framebuffer through the GL driver (llvmpipe alone is 55 MB).
    if (options_.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A phone's back key must reach us as a key, not end the program.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifdef __linux__
    // The drivers that can show a window, in SDL's order, but for a Wayland that cannot be
    // there; SDL_VIDEODRIVER, when given, still decides.
    if (!options_.hidden) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_reachable() ? nullptr : "x11,kmsdrm");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        if (options_.hidden || SDL_getenv("SDL_VIDEODRIVER") || !is_windowless_driver(name)) {
            return true;
        }
        // Without a display SDL falls back to a driver that shows nothing: a window asked
        // for would run unseen, forever.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        log_error(kTag, "no display: SDL found only its " + name + " video driver");
        return false;
    }
    const std::string first = sdl_error();
    if (options_.hidden) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    }
    log_error(kTag, "no video driver: " + first +
                        (options_.hidden ? "" : " (no display? try --headless)"));
    return false;
}

const char* SdlBackend::video_driver() const {
    const char* name = video_ok_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

// ---- view ----

bool SdlBackend::create_view(const ViewAttributes& attributes) {
    if (renderer_) return true;
    if (!video_ok_) return false;
    const WindowPlacement where = fitted_placement();
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const std::string title = attributes.title.empty() ? "Morvek" : attributes.title;
    const int x = where.placed ? where.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = where.placed ? where.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(title.c_str(), x, y, where.width, where.height, flags);
    if (!window_) {
        log_error(kTag, "cannot create the window: " + sdl_error());
        return false;
    }
    windowed_ = where;
    windowed_.fullscreen = false;
    const int min_w = static_cast<int>(options_.minimum_size.width);
    const int min_h = static_cast<int>(options_.minimum_size.height);
    if (min_w > 0 && min_h > 0) SDL_SetWindowMinimumSize(window_, min_w, min_h);
    if (!make_renderer()) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    update_sizes();
    remember_placement();
    // After the view is made, so that it keeps the window's shape and fullscreen letterboxes it.
    if (where.fullscreen) toggle_fullscreen();
    software_ = is_software();
    frame_mark_ = SDL_GetPerformanceCounter();
    log_info(kTag, "view " + std::to_string(static_cast<int>(drawable_.width)) + "x" +
                       std::to_string(static_cast<int>(drawable_.height)) + " on " +
                       video_driver() + " with the " + renderer_name() + " renderer");
    return true;
}

// Accelerated where there is one (llvmpipe counts: far faster than software for rotated,
// faded sprites), else software.
bool SdlBackend::make_renderer() {
    if (!options_.software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        // Waiting for the display would only slow down a run whose time is virtual.
        if (options_.vsync && !options_.virtual_clock) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_) return true;
        log_info(kTag, "no accelerated renderer (" + sdl_error() + "), using software");
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) log_error(kTag, "cannot create a renderer: " + sdl_error());
    return renderer_ != nullptr;
}

void SdlBackend::update_sizes() {
    if (!window_ || !renderer_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    output_ = {static_cast<float>(dw), static_cast<float>(dh)};
    if (!view_fixed_) {
        drawable_ = output_;
        const float widest = drawable_.height * options_.max_view_aspect;
        if (options_.keep_view_size && widest >= 1 && drawable_.width > widest) {
            drawable_.width = std::floor(widest);
        }
    }
    view_fixed_ = options_.keep_view_size;
    input_.set_sizes({static_cast<float>(ww), static_cast<float>(wh)}, output_);
    frame_ = letterbox(drawable_, output_);
    const ClipRect shown = frame_.view_pixels(drawable_);
    letterbox_ = {shown.x, shown.y, std::max(1, shown.width), std::max(1, shown.height)};
    input_.set_view(drawable_,
                    {{static_cast<float>(letterbox_.x), static_cast<float>(letterbox_.y)},
                     {static_cast<float>(letterbox_.w), static_cast<float>(letterbox_.h)}});
}

void SdlBackend::resize_window(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

WindowPlacement SdlBackend::fitted_placement() const {
    WindowPlacement wanted;
    wanted.width = static_cast<int>(options_.window_size.width);
    wanted.height = static_cast<int>(options_.window_size.height);
    wanted.fullscreen = options_.fullscreen;
    // The size asked for is made as it is (a headless view may be taller than any screen);
    // only a remembered window is fitted to the screens there are now.
    if (!options_.placement) {
        wanted.width = std::max(1, wanted.width);
        wanted.height = std::max(1, wanted.height);
        return wanted;
    }
    wanted = *options_.placement;
    wanted.fullscreen = wanted.fullscreen || options_.fullscreen;
    std::vector<ScreenArea> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            screens.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return fit_placement(wanted, screens, std::max(1, static_cast<int>(options_.minimum_size.width)),
                         std::max(1, static_cast<int>(options_.minimum_size.height)));
}

// Only a plain window's place is worth keeping: a maximised or fullscreen one reports the
// screen's.
void SdlBackend::remember_placement() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    windowed_ = {x, y, w, h, true, false};
}

void SdlBackend::toggle_fullscreen() {
    if (!window_) return;
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
    if (on) remember_placement();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_info(kTag, std::string("cannot ") + (on ? "enter" : "leave") +
                           " fullscreen: " + sdl_error());
        return;
    }
    update_sizes();
}

WindowPlacement SdlBackend::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
}

void SdlBackend::redraw() {
    if (!renderer_ || !last_list_) return;
    // The director's own list is built again for the window's size now: a window resized
    // while the loop is stopped would otherwise show the old frame in a corner.
    Director& director = Director::instance();
    if (last_list_ == &director.draw_list() && director.backend() == this) {
        director.build_draw_list();
    }
    draw(*last_list_);
    present();
}

Vec2 SdlBackend::window_point(Vec2 p) const {
    if (!window_ || drawable_.width <= 0 || drawable_.height <= 0 || output_.width <= 0 ||
        output_.height <= 0) {
        return p;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float px = static_cast<float>(letterbox_.x) + p.x * static_cast<float>(letterbox_.w) / drawable_.width;
    const float py = static_cast<float>(letterbox_.y) +
                     (drawable_.height - p.y) * static_cast<float>(letterbox_.h) / drawable_.height;
    return {px * static_cast<float>(ww) / output_.width, py * static_cast<float>(wh) / output_.height};
}

Size SdlBackend::view_size() const {
    return renderer_ ? drawable_ : Size{};
}

FrameLayout SdlBackend::frame_layout() const {
    return renderer_ ? frame_ : FrameLayout{};
}

std::string SdlBackend::renderer_name() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name ? info.name : "";
}

bool SdlBackend::is_software() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// ---- textures ----

TextureInfo SdlBackend::adopt(SDL_Texture* texture) {
    if (!texture) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // SDL's default follows a global hint (nearest); the engine's default is smooth.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const TextureHandle handle = next_texture_++;
    textures_[handle] = texture;
    return {handle, w, h, {}};
}

TextureInfo SdlBackend::load_texture(const std::string& path, const std::uint8_t* bytes,
                                     std::size_t size) {
    if (!renderer_) return {};
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!surface) return {};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    AlphaMap alpha = texture ? surface_alpha(surface) : AlphaMap{};
    SDL_FreeSurface(surface);
    if (!texture) log_warning(kTag, "cannot make a texture of '" + path + "': " + sdl_error());
    TextureInfo info = adopt(texture);
    info.alpha = std::move(alpha);
    return info;
}

TextureInfo SdlBackend::create_texture(const std::uint8_t* rgba, int width, int height) {
    if (!renderer_ || !rgba || width <= 0 || height <= 0) return {};
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        log_warning(kTag, "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                              " texture: " + sdl_error());
        return {};
    }
    // Rows must be packed without padding, four bytes per pixel. SDL copies them, so the caller
    // keeps ownership of its buffer.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    return adopt(texture);
}

void SdlBackend::free_texture(TextureHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

void SdlBackend::set_texture_filter(TextureHandle handle, TextureFilter filter) {
    if (SDL_Texture* texture = sdl_texture(handle)) {
        SDL_SetTextureScaleMode(
            texture, filter == TextureFilter::nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

// Null for an unknown or freed handle; draw and set_texture_filter rely on that to skip it.
SDL_Texture* SdlBackend::sdl_texture(TextureHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : it->second;
}

// ---- frame ----

void SdlBackend::draw(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.index_count == 0) continue;
        if (cmd.clipped) {
            const SDL_Rect clip{cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height};
            if (clip.w <= 0 || clip.h <= 0) continue;  // clipped away entirely
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_Texture* texture = cmd.texture ? sdl_texture(cmd.texture) : nullptr;
        if (cmd.texture && !texture) continue;  // freed while still listed
        if (texture) {
            SDL_SetTextureBlendMode(texture, sdl_blend(cmd.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(cmd.blend));
        }
        draw_command(list, cmd, texture);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// SDL looks at every vertex it is given, so each call gets only the command's own vertices
// (a command's vertices are contiguous: they were added together) with indices rebased.
void SdlBackend::draw_command(const DrawList& list, const DrawCommand& cmd, SDL_Texture* texture) {
    const auto indices = list.indices().subspan(cmd.first_index, cmd.index_count);
    // The range must not be empty, or low and high would point past the end; draw skips commands
    // without indices.
    const auto [low, high] = std::minmax_element(indices.begin(), indices.end());
    const int first = *low;
    rebased_.resize(indices.size());
    // Indices 40, 41, 42, 42, 43, 40 become 0, 1, 2, 2, 3, 0, and the call below passes 43 - 40 +
    // 1 = 4 vertices starting at vertex 40.
    for (std::size_t i = 0; i < indices.size(); ++i) rebased_[i] = indices[i] - first;
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data() + first);
    if (software_) {
        split_.clear();
        split_triangles(list.vertices().subspan(static_cast<std::size_t>(first)), rebased_,
                        kSoftwareTriangleSide, split_);
        // The split triangles are a flat vertex list, three per triangle, so no index array is
        // passed.
        SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(split_.data()),
                           static_cast<int>(split_.size()), nullptr, 0);
        return;
    }
    SDL_RenderGeometry(renderer_, texture, vertices, *high - first + 1, rebased_.data(),
                       static_cast<int>(rebased_.size()));
}

void SdlBackend::submit(const DrawList& list) {
    if (!renderer_) return;
    // Only the address is kept, for read_pixels to draw from later.
    last_list_ = &list;
    draw(list);
}

void SdlBackend::present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    // Nothing throttles the presents of a hidden window, and the GL driver would queue frames
    // without bound (a gigabyte within seconds on llvmpipe): reading a pixel waits for the
    // frame to finish (its value is not used).
    if (options_.hidden) {
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
}

bool SdlBackend::read_pixels(FramePixels& out) {
    if (!renderer_ || !last_list_) return false;
    // After a present the back buffer's content is undefined: draw the frame again.
    draw(*last_list_);
    out.width = static_cast<int>(output_.width);
    out.height = static_cast<int>(output_.height);
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             out.width * 4) != 0) {
        log_warning(kTag, "cannot read the frame back: " + sdl_error());
        return false;
    }
    // The window surface's alpha means nothing; a screenshot is opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool SdlBackend::screenshot(const std::string& png_path) {
    FramePixels frame;
    if (!read_pixels(frame)) {
        log_warning(kTag, "no frame to capture for '" + png_path + "'");
        return false;
    }
    // The surface borrows the pixels of frame without copying them, so frame must outlive it. A
    // row of 480 pixels has a pitch of 1920 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.rgba.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, png_path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) log_warning(kTag, "cannot write '" + png_path + "': " + sdl_error());
    return saved;
}

// ---- clock and events ----

double SdlBackend::monotonic_seconds() {
    // Virtual time moves only in wait_for_next_frame, so readings within one frame are equal.
    if (options_.virtual_clock) return virtual_time_;
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// With working vsync the present already waited; otherwise sleep off the rest of the frame.
void SdlBackend::wait_for_next_frame(double frame_interval) {
    if (options_.virtual_clock) {
        virtual_time_ += frame_interval;
        return;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frame_mark_) / freq;
    const double rest = frame_interval - spent;
    // With an interval of 16.7 ms and 10 ms spent, 6.7 ms remain and the delay is cut to 6, so
    // rounding does not lengthen the frame. A rest of 1 ms or less is not slept.
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    // Taken after the sleep, so the next measurement covers one whole frame. A late frame also
    // restarts from here, and its delay is not made up by shortening later ones.
    frame_mark_ = SDL_GetPerformanceCounter();
}

void SdlBackend::poll_events(std::vector<InputEvent>& out) {
    if (!video_ok_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    update_sizes();
                    remember_placement();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    remember_placement();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redraw();
                    break;
                default:
                    break;
            }
        }
        // Fullscreen is the window's business, not the game's.
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
            InputTranslator::key_code(event.key.keysym.sym) == KeyCode::f11) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) toggle_fullscreen();
            continue;
        }
        input_.translate(event, out);
    }
}

std::string SdlBackend::writable_directory() {
    if (writable_known_) return writable_;
    writable_known_ = true;
    std::string dir = options_.writable_directory;
    if (!dir.empty()) {
        std::error_code ec;
        // A relative directory would follow the current directory wherever it moves.
        dir = std::filesystem::absolute(dir, ec).lexically_normal().string();
        std::filesystem::create_directories(dir, ec);
        // Information only: the first save that fails there is the player's one warning.
        if (ec) log_info(kTag, "cannot create the writable directory " + dir + ": " + ec.message());
        writable_ = with_separator(dir);
        return writable_;
    }
#ifdef __EMSCRIPTEN__
    if (char* pref = SDL_GetPrefPath("morvek", "morvek")) {
        writable_ = pref;
        SDL_free(pref);
    }
#else
    const UserDirectory found = find_user_directory("morvek", "morvek");
    if (!found.warning.empty()) log_warning(kTag, found.warning);
    if (!found.path.empty()) writable_ = with_separator(found.path);
#endif
    return writable_;
}

void SdlBackend::writable_files_changed() {
    if (options_.on_writable_files_changed) options_.on_writable_files_changed();
}

}  // namespace engine::sdl
