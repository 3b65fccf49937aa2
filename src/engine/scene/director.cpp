#include "engine/scene/director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/audio_engine.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The scale the last draw list was built at, for a part that attaches after it (the one
// director makes this the director's own).
float last_frame_scale = 1;

}  // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

Director::BusyScope::~BusyScope() {
    // Scopes nest, and the outermost one to close does the freeing, when no engine code further up
    // the stack can still be using a dead node.
    if (--d_.busy_ == 0) d_.drain_graveyard();
}

void Director::set_backend(Backend* backend) {
    backend_ = backend;
    FileUtils::instance().use_backend(backend);
    AudioEngine::use_backend(backend);
    for (const Attached& part : attached_) {
        if (part.use) part.use(backend);
    }
}

void Director::attach(std::function<void()> clear, std::function<void(Backend*)> use,
                      std::function<void(float)> frame_scale, std::function<void()> reset) {
    if (use) use(backend_);
    if (frame_scale) frame_scale(last_frame_scale);
    attached_.push_back(
        {std::move(clear), std::move(use), std::move(frame_scale), std::move(reset)});
}

// ---- view ----

bool Director::has_view() const {
    return backend_ && backend_->has_view();
}

bool Director::create_view(const std::string& title) {
    if (!backend_) {
        log_error("engine", "create_view: no backend installed");
        return false;
    }
    ViewAttributes attributes = attributes_;
    attributes.title = title;
    return backend_->create_view(attributes);
}

Size Director::visible_size() const {
    if (!backend_) return {};
    return backend_->view_size();
}

FrameLayout Director::frame_layout() const {
    if (!backend_) return {};
    return backend_->frame_layout();
}

void Director::set_frame_interval(double seconds) {
    // Written as a negated comparison so that not-a-number is refused too. The previous interval
    // stays in force.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log_warning("engine", "frame interval must be a positive number of seconds");
        return;
    }
    frame_interval_ = seconds;
}

// ---- frame ----

void Director::step(double dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;  // a broken clock must not run time backwards
    clock_ += dt;
    ++frames_;
    // While the loop is stopped the clock and frame count still advance, but scene changes,
    // timers, the pool and drawing all wait.
    if (!loop_running_) return;
    {
        BusyScope busy(*this);
        // Changes come first, so the scheduler is handed the scene they leave on top.
        apply_scene_changes();
        scheduler_.update(running_scene(), dt);
    }
    drain_pool();
    if (!drawing_) return;
    build_draw_list();
    if (backend_) {
        backend_->submit(draw_list_);
        backend_->present();
    }
    ++drawn_frames_;
}

const DrawList& Director::build_draw_list() {
    draw_list_.clear();
    Scene* scene = running_scene();
    if (!scene) return draw_list_;
    // World points (y up) to the frame's pixels (y down), scaled and placed between its bars.
    const Size view = visible_size();
    const FrameLayout frame = frame_layout();
    const float s = frame.scale > 0 ? frame.scale : 1;
    // The art set follows the scale frames are drawn at (a window resized, fullscreen).
    last_frame_scale = s;
    for (const Attached& part : attached_) {
        if (part.frame_scale) part.frame_scale(s);
    }
    const Affine to_window{s, 0, 0, -s, frame.origin.x, frame.origin.y + view.height * s};
    if (view.width > 0 && view.height > 0) {
        const ClipRect shown = frame.view_pixels(view);
        draw_list_.set_bounds(shown);
        // What reaches past the view would show in the bars.
        const bool bars = !frame.fills(view);
        if (bars) draw_list_.push_clip(shown);
        scene->visit(draw_list_, to_window, 255);
        if (bars) draw_list_.pop_clip();
        return draw_list_;
    }
    draw_list_.set_bounds(std::nullopt);
    scene->visit(draw_list_, to_window, 255);
    return draw_list_;
}

bool Director::screenshot(const std::string& png_path) {
    if (!backend_) return false;
    backend_->submit(build_draw_list());
    return backend_->screenshot(png_path);
}

// The count is raised by hand because a BusyScope here would bring it back to 0 on leaving and
// call this function again without end.
void Director::drain_graveyard() {
    // Busy while freeing: a node released by a destructor joins the graveyard instead of
    // going at once, so no entry of the list being walked can be freed twice.
    ++busy_;
    // Freeing a node can release others into the graveyard, so batches are taken until none is
    // left.
    while (!graveyard_.empty()) {
        std::vector<Node*> dead;
        dead.swap(graveyard_);
        for (Node* n : dead) n->free_if_unreferenced();
    }
    --busy_;
}

void Director::drain_pool() {
    std::vector<Node*> pooled;
    // Swapped out first, so a node pooled during these releases waits for the next drain and does
    // not disturb the loop.
    pooled.swap(pool_);
    BusyScope busy(*this);
    for (Node* n : pooled) n->release();
}

// ---- scene stack ----

Scene* Director::running_scene() const {
    return stack_.empty() ? nullptr : stack_.back();
}

// The request holds its own reference, as the pool may drop the caller's before the change is
// applied. apply_scene_changes or shutdown gives it back.
void Director::queue(Change change, Scene* scene) {
    if (scene) scene->retain();
    pending_.push_back({change, scene});
}

void Director::run_with_scene(Scene* scene) {
    if (!scene) return;
    queue(Change::run, scene);
}

void Director::push_scene(Scene* scene) {
    if (!scene) return;
    queue(Change::push, scene);
}

void Director::pop_scene() {
    queue(Change::pop, nullptr);
}

void Director::replace_scene(Scene* scene) {
    if (!scene) return;
    queue(Change::replace, scene);
}

void Director::apply_scene_changes() {
    // Only what was asked for before this frame: a change asked for by a leave-stage or
    // enter-stage call below waits for the next one.
    std::vector<PendingChange> due;
    due.swap(pending_);
    for (const PendingChange& change : due) {
        apply(change);
        if (change.scene) change.scene->release();
    }
}

void Director::end_scene(Scene* scene) {
    // A scene covered by a push has already had on_exit, so it must not get it again. The release
    // drops the stack's reference and therefore comes last.
    if (scene->is_running()) scene->on_exit();
    scene->cleanup();
    scene->release();
}

void Director::apply(const PendingChange& change) {
    Scene* top = running_scene();
    switch (change.change) {
        case Change::run:
        case Change::replace:
            if (change.change == Change::run && top) {
                log_warning("engine", "run_with_scene while a scene runs: replacing it");
            }
            // Just the top is exchanged: with A and B stacked, replacing by C leaves A and C. The
            // old scene leaves the stack before its on_exit runs.
            if (top) {
                stack_.pop_back();
                end_scene(top);
            }
            break;
        case Change::push:
            if (top) top->on_exit();
            break;
        case Change::pop:
            // With one scene left, a pop would leave nothing to run, so the stack stays as it is.
            if (stack_.size() < 2) {
                log_warning("engine", "pop_scene on the last scene ignored");
                return;
            }
            stack_.pop_back();
            end_scene(top);
            if (Scene* uncovered = running_scene()) uncovered->on_enter();
            return;
    }
    // This reference belongs to the stack, apart from the request's. The scene is pushed before
    // on_enter, so running_scene() already names it there.
    change.scene->retain();
    stack_.push_back(change.scene);
    change.scene->on_enter();
}

// ---- events ----

void Director::dispatch(const InputEvent& event) {
    using Type = InputEvent::Type;
    {
        BusyScope busy(*this);
        switch (event.type) {
            case Type::touch_began:
            case Type::touch_moved:
            case Type::touch_ended:
            case Type::touch_cancelled:
                dispatcher_.dispatch_touch(event.type, event.touch_id, event.location);
                break;
            case Type::pointer_moved:
                dispatcher_.dispatch_pointer(event.location);
                break;
            case Type::key_pressed:
            case Type::key_released:
                dispatcher_.dispatch_key(event.type, event.key);
                break;
            case Type::enter_background:
                if (Application* app = Application::instance()) app->did_enter_background();
                break;
            case Type::enter_foreground:
                if (Application* app = Application::instance()) app->will_enter_foreground();
                break;
            case Type::quit:
                request_quit();
                break;
        }
    }
}

// ---- shutdown ----

void Director::shutdown() {
    {
        BusyScope busy(*this);
        for (PendingChange& change : pending_) {
            if (change.scene) change.scene->release();
        }
        pending_.clear();
        while (!stack_.empty()) {
            Scene* scene = stack_.back();
            stack_.pop_back();
            end_scene(scene);
        }
        dispatcher_.remove_all_listeners();
    }
    drain_pool();
    drain_graveyard();
    for (auto part = attached_.rbegin(); part != attached_.rend(); ++part) part->clear();
    draw_list_.clear();
    loop_running_ = true;
    drawing_ = true;
    quit_requested_ = false;
    clock_ = 0;
    frames_ = 0;
    drawn_frames_ = 0;
    frame_interval_ = 1.0 / 60.0;
}

void Director::reset() {
    shutdown();
    attributes_ = ViewAttributes{};
    last_frame_scale = 1;
    for (const Attached& part : attached_) {
        if (part.reset) part.reset();
    }
    FileUtils::instance().reset();
}

}  // namespace engine
