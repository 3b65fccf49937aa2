#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/headless/recording_audio.h"
#include "engine/core/backend.h"

namespace engine::headless {

struct HeadlessOptions {
    Size view_size{480, 800};
    // Resource root for FileUtils; empty keeps the current one.
    std::string resource_root;
    // Writable directory; empty makes a fresh temporary one, removed again at the end.
    std::string writable_directory;
};

// Deterministic backend: the clock moves only when told, input is scripted, audio is
// recorded, draws are counted. Pictures are decoded (SDL2_image, no display) to learn
// their real sizes. Constructing installs it in the director; destroying resets the engine
// (Director::reset: every scene, node and cache freed, file utilities cleared) and detaches it.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- time ---
    // One frame of the director's frame interval (1/60 s unless set otherwise).
    void step_frame();
    void step_frames(int count);
    // One frame of exactly dt seconds.
    void step(double dt);
    // Whole frames while at least one fits, then one frame with the remainder.
    void run_for(double seconds);

    // --- scripted input (engine points, origin lower left) ---
    void touch_down(Vec2 point, int id = 0);
    void touch_move(Vec2 point, int id = 0);
    void touch_up(Vec2 point, int id = 0);
    void touch_cancel(Vec2 point, int id = 0);
    // Down and up at the same point, without a frame between.
    void tap(Vec2 point);
    // The mouse moving with no button held.
    void pointer_move(Vec2 point);
    void press_key(KeyCode key, bool shift = false);
    void release_key(KeyCode key, bool shift = false);
    // Press and release.
    void key(KeyCode key, bool shift = false);
    void go_background();
    void go_foreground();

    // --- inspection ---
    RecordingAudio& recorded_audio() { return audio_; }
    const std::vector<AudioCall>& audio_calls() const { return audio_.calls(); }
    std::uint64_t submitted_frames() const { return submitted_; }
    std::size_t last_command_count() const { return last_commands_; }
    std::size_t last_primitive_count() const { return last_primitives_; }
    const DrawList& last_draw_list() const;
    std::size_t live_texture_count() const { return textures_.size(); }
    void set_view_size(Size size) { view_size_ = size; }
    // As a window resized to these pixels while the view keeps its size: frames are drawn
    // at them, the view scaled to fit between bars. An empty size: the view's own again.
    void set_frame_pixels(Size pixels) { frame_pixels_ = pixels; }
    TextureFilter texture_filter(TextureHandle texture) const;

    // --- Backend ---
    bool create_view(const ViewAttributes& attributes) override;
    bool has_view() const override { return has_view_; }
    Size view_size() const override { return view_size_; }
    FrameLayout frame_layout() const override;
    TextureInfo load_texture(const std::string& name, const std::uint8_t* bytes,
                             std::size_t size) override;
    TextureInfo create_texture(const std::uint8_t* rgba, int width, int height) override;
    void free_texture(TextureHandle texture) override;
    void set_texture_filter(TextureHandle texture, TextureFilter filter) override;
    void submit(const DrawList& list) override;
    void present() override {}
    // The main loop's pace: exactly one frame interval per wait_for_next_frame.
    double monotonic_seconds() override { return loop_clock_; }
    // Repeatable: the engine clock, so seeded runs give the same boards.
    double wall_clock_seconds() override;
    void wait_for_next_frame(double frame_interval) override { loop_clock_ += frame_interval; }
    void poll_events(std::vector<InputEvent>&) override {}
    AudioEngine& audio() override { return audio_; }
    std::string writable_directory() override { return writable_; }
    bool screenshot(const std::string& png_path) override;

    const ViewAttributes& view_attributes() const { return attributes_; }

private:
    struct TextureRecord {
        int width;
        int height;
        TextureFilter filter;
    };

    void send(InputEvent::Type type, Vec2 point, int id, KeyEvent key = {});

    Size view_size_;
    Size frame_pixels_;  // empty: the view's
    bool has_view_ = false;
    ViewAttributes attributes_;
    RecordingAudio audio_;
    std::string writable_;
    bool own_writable_ = false;
    std::unordered_map<TextureHandle, TextureRecord> textures_;
    TextureHandle next_texture_ = 1;
    double loop_clock_ = 0;
    std::uint64_t submitted_ = 0;
    std::size_t last_commands_ = 0;
    std::size_t last_primitives_ = 0;
};

}  // namespace engine::headless
