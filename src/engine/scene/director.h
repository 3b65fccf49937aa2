#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/core/input_event.h"
#include "engine/core/backend.h"
#include "engine/core/geometry.h"
#include "engine/scene/scheduler.h"

namespace engine {

class Node;
class Scene;

// Runs the frames: scene stack, scheduler, events, drawing. One per process.
class Director {
public:
    static Director& instance();

    // Not owned. Installing null detaches (what a backend does when it goes away).
    // Hands the backend to the file utilities, the audio engine and every attached part.
    void set_backend(Backend* backend);
    Backend* backend() const { return backend_; }

    // For a part above the director that keeps state (a cache): `clear` runs at every
    // shutdown, last attached first, so a cache that touches the caches it points into
    // before attaching itself is emptied before them; `use`, when given, gets the backend
    // now and at every set_backend (null when it goes); `frame_scale` hears the scale each
    // draw list is built at (the art follows it); `reset` runs at every reset().
    void attach(std::function<void()> clear, std::function<void(Backend*)> use = {},
                std::function<void(float)> frame_scale = {}, std::function<void()> reset = {});

    // --- view ---
    bool has_view() const;
    // Makes the drawing view with the stored attributes and the given title.
    bool create_view(const std::string& title);
    void set_view_attributes(const ViewAttributes& attributes) { attributes_ = attributes; }
    const ViewAttributes& view_attributes() const { return attributes_; }
    // In engine points (the view's pixels); (0, 0) without a view.
    Size visible_size() const;
    Vec2 visible_origin() const { return {}; }
    Size window_size() const { return visible_size(); }
    // The pixels frames are drawn at and where the view lies in them (a resized window draws
    // the same view at its own pixel size, letterboxed); the view filling it 1:1 without one.
    FrameLayout frame_layout() const;
    // Pixels per point of the frame being drawn.
    float frame_scale() const { return frame_layout().scale; }
    // Orthographic 2-D is the only projection there is.
    void set_projection_2d() {}

    // --- frame loop ---
    void set_frame_interval(double seconds);
    double frame_interval() const { return frame_interval_; }
    // Stopped: steps advance the clock only; no updates, actions or drawing.
    void stop_loop() { loop_running_ = false; }
    void start_loop() { loop_running_ = true; }
    bool is_loop_running() const { return loop_running_; }
    // Off: steps update the scenes but build, submit and present nothing, for runs nobody
    // watches (headless play that captures no frame). On by default.
    void set_drawing(bool on) { drawing_ = on; }
    bool is_drawing() const { return drawing_; }
    // One frame of dt seconds: pending scene changes, actions and updates, deferred frees,
    // draw list, submit and present.
    void step(double dt);
    // The engine clock: the sum of every dt stepped, in seconds.
    double clock() const { return clock_; }
    std::uint64_t frame_count() const { return frames_; }
    std::uint64_t drawn_frame_count() const { return drawn_frames_; }

    // --- scene stack (changes take effect at the start of the next frame) ---
    void run_with_scene(Scene* scene);
    void push_scene(Scene* scene);
    // Popping the last scene is refused with a warning.
    void pop_scene();
    void replace_scene(Scene* scene);
    Scene* running_scene() const;
    std::size_t scene_count() const { return stack_.size(); }

    // --- events ---
    EventDispatcher& event_dispatcher() { return dispatcher_; }
    // Backends hand every input and lifecycle event here.
    void dispatch(const InputEvent& event);
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // --- drawing ---
    const DrawList& draw_list() const { return draw_list_; }
    // Builds the list of the running scene without submitting (tests, benchmarks).
    const DrawList& build_draw_list();
    // A PNG of the running scene as it stands, drawn now: it works while drawing is off.
    bool screenshot(const std::string& png_path);

    // --- ownership ---
    // True inside a step or a dispatch: a node whose last reference goes is freed later.
    bool is_busy() const { return busy_ > 0; }
    void defer_delete(Node* node) { graveyard_.push_back(node); }
    void autorelease(Node* node) { pool_.push_back(node); }

    // Ends every scene; frees all nodes and listeners and empties every attached cache
    // (layout documents, emitter lists, sprite frames, fonts, textures); the loop as when
    // the process started.
    // Keeps the backend, the view attributes and the file utilities' settings, so a backend
    // made after the resource root was set still finds it.
    void shutdown();
    // shutdown(), and the view attributes and the file utilities back to a fresh process's.
    // Backends do this when they go away, so each test that makes one starts clean.
    void reset();

    // Marks a span in which node frees are deferred (a step, a dispatch).
    class BusyScope {
    public:
        explicit BusyScope(Director& d) : d_(d) { ++d_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        Director& d_;
    };

private:
    enum class Change { run, push, pop, replace };
    struct PendingChange {
        Change change;
        Scene* scene;  // retained while pending
    };

    void apply_scene_changes();
    void apply(const PendingChange& change);
    void end_scene(Scene* scene);
    void drain_graveyard();
    void drain_pool();
    void queue(Change change, Scene* scene);

    struct Attached {
        std::function<void()> clear;
        std::function<void(Backend*)> use;
        std::function<void(float)> frame_scale;
        std::function<void()> reset;
    };

    Backend* backend_ = nullptr;
    std::vector<Attached> attached_;
    ViewAttributes attributes_;
    double frame_interval_ = 1.0 / 60.0;
    bool loop_running_ = true;
    bool drawing_ = true;
    bool quit_requested_ = false;
    double clock_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t drawn_frames_ = 0;

    std::vector<Scene*> stack_;  // each holds a reference
    std::vector<PendingChange> pending_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    DrawList draw_list_;

    int busy_ = 0;
    std::vector<Node*> graveyard_;
    std::vector<Node*> pool_;
};

}  // namespace engine
