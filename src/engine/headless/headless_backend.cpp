#include "engine/headless/headless_backend.h"

#include <SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/scene/director.h"
#include "engine/sdl_surface/surface_alpha.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine::headless {

namespace {

std::string make_temp_dir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvek-headless-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the real directory name. On
    // failure the empty result leaves own_writable_ false, and the destructor deletes nothing.
    if (!mkdtemp(pattern.data())) {
        log_error("headless", "cannot make a temporary writable directory");
        return {};
    }
    return pattern + "/";
}

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : view_size_(options.view_size) {
    if (options.writable_directory.empty()) {
        writable_ = make_temp_dir();
        own_writable_ = !writable_.empty();
    } else {
        writable_ = options.writable_directory;
        // back() needs a non-empty string, which this branch guarantees.
        if (writable_.back() != '/') writable_.push_back('/');
    }
    if (!options.resource_root.empty())
        FileUtils::instance().set_resource_root(options.resource_root);
    Director& director = Director::instance();
    if (director.backend()) log_warning("headless", "replacing an installed backend");
    director.shutdown();
    director.set_backend(this);
}

HeadlessBackend::~HeadlessBackend() {
    Director& director = Director::instance();
    // The reset runs first because members outlive the destructor body: whatever it calls on this
    // backend still finds the texture table and the audio.
    director.reset();
    // A backend installed later stays in place; this one detaches just itself.
    if (director.backend() == this) director.set_backend(nullptr);
    if (own_writable_) {
        // The error_code overload reports a failed removal without throwing a filesystem error out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

// ---- time ----

void HeadlessBackend::step(double dt) {
    Director::instance().step(dt);
}

void HeadlessBackend::step_frame() {
    step(Director::instance().frame_interval());
}

void HeadlessBackend::step_frames(int count) {
    for (int i = 0; i < count; ++i) step_frame();
}

// At 1/60 s per frame, 0.05 s gives 3 whole frames and no remainder, while 0.04 s gives 2 whole
// frames and a last step of about 0.0067 s. The 1e-9 keeps a quotient that rounds to just under 3
// from being cut to 2.
void HeadlessBackend::run_for(double seconds) {
    const double frame = Director::instance().frame_interval();
    // Whole frames are counted, not summed, so the total does not drift.
    const auto whole = static_cast<long>((seconds + 1e-9) / frame);
    for (long i = 0; i < whole; ++i) step(frame);
    const double rest = seconds - static_cast<double>(whole) * frame;
    if (rest > 1e-9) step(rest);
}

// Follows the director's clock, which step() moves, not loop_clock_, which moves in
// wait_for_next_frame().
double HeadlessBackend::wall_clock_seconds() {
    return Director::instance().clock();
}

// ---- input ----

void HeadlessBackend::send(InputEvent::Type type, Vec2 point, int id, KeyEvent key) {
    InputEvent e;
    e.type = type;
    e.location = point;
    e.touch_id = id;
    e.key = key;
    Director::instance().dispatch(e);
}

void HeadlessBackend::touch_down(Vec2 p, int id) {
    send(InputEvent::Type::touch_began, p, id);
}
void HeadlessBackend::touch_move(Vec2 p, int id) {
    send(InputEvent::Type::touch_moved, p, id);
}
void HeadlessBackend::touch_up(Vec2 p, int id) {
    send(InputEvent::Type::touch_ended, p, id);
}
void HeadlessBackend::touch_cancel(Vec2 p, int id) {
    send(InputEvent::Type::touch_cancelled, p, id);
}

// Uses touch id 0, so a scripted touch 0 that is still claimed gets cancelled by the new began.
void HeadlessBackend::tap(Vec2 p) {
    touch_down(p);
    touch_up(p);
}

void HeadlessBackend::pointer_move(Vec2 p) {
    send(InputEvent::Type::pointer_moved, p, 0);
}

void HeadlessBackend::press_key(KeyCode k, bool shift) {
    send(InputEvent::Type::key_pressed, {}, 0, {k, shift});
}
void HeadlessBackend::release_key(KeyCode k, bool shift) {
    send(InputEvent::Type::key_released, {}, 0, {k, shift});
}

void HeadlessBackend::key(KeyCode k, bool shift) {
    press_key(k, shift);
    release_key(k, shift);
}

void HeadlessBackend::go_background() {
    send(InputEvent::Type::enter_background, {}, 0);
}
void HeadlessBackend::go_foreground() {
    send(InputEvent::Type::enter_foreground, {}, 0);
}

// ---- view and textures ----

bool HeadlessBackend::create_view(const ViewAttributes& attributes) {
    attributes_ = attributes;
    has_view_ = true;
    return true;
}

FrameLayout HeadlessBackend::frame_layout() const {
    if (frame_pixels_.width <= 0 || frame_pixels_.height <= 0) return {view_size_, {}, 1};
    return letterbox(view_size_, frame_pixels_);
}

TextureInfo HeadlessBackend::load_texture(const std::string&, const std::uint8_t* bytes,
                                          std::size_t size) {
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!surface) return {};
    TextureInfo info{next_texture_++, surface->w, surface->h, surface_alpha(surface)};
    SDL_FreeSurface(surface);
    textures_[info.handle] = {info.width, info.height, TextureFilter::linear};
    return info;
}

TextureInfo HeadlessBackend::create_texture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    const TextureInfo info{next_texture_++, width, height, {}};
    textures_[info.handle] = {width, height, TextureFilter::linear};
    return info;
}

void HeadlessBackend::free_texture(TextureHandle texture) {
    textures_.erase(texture);
}

void HeadlessBackend::set_texture_filter(TextureHandle texture, TextureFilter filter) {
    // find() rather than operator[], so an unknown handle adds no record that would count as a
    // live texture.
    if (auto it = textures_.find(texture); it != textures_.end()) it->second.filter = filter;
}

TextureFilter HeadlessBackend::texture_filter(TextureHandle texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? TextureFilter::linear : it->second.filter;
}

// ---- frame ----

void HeadlessBackend::submit(const DrawList& list) {
    ++submitted_;
    // Just the counts are copied; last_draw_list() reads the director's own list.
    last_commands_ = list.commands().size();
    last_primitives_ = list.primitive_count();
}

const DrawList& HeadlessBackend::last_draw_list() const {
    return Director::instance().draw_list();
}

bool HeadlessBackend::screenshot(const std::string& png_path) {
    log_info("headless", "no pixels to capture for '" + png_path + "'");
    return false;
}

}  // namespace engine::headless
