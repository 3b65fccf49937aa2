#include "viewer_scene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "board_view.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/texture.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/skeleton_node.h"
#include "engine/layout/layout_loader.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/readers/plist_atlas.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/widgets/text_bmfont.h"
#include "ticker.h"

namespace app {

namespace {

constexpr const char* kTag = "viewer";
constexpr const char* kLabelFont = "fonts/font_text.fnt";
constexpr engine::Size kDesign{480, 800};

// Falls back to the design size when there is no usable view, so that the scale and grid divisions
// never meet a zero.
engine::Size view_size() {
    const engine::Size s = engine::Director::instance().visible_size();
    return s.width > 0 && s.height > 0 ? s : kDesign;
}

// The game's own rule: the design size scaled to fit the screen.
float ui_scale(engine::Size view) {
    // A 1080 x 1920 view gives min(2.25, 2.4) = 2.25: the width decides.
    return std::min(view.width / kDesign.width, view.height / kDesign.height);
}

engine::Vec2 centre(engine::Size view) {
    return {view.width / 2, view.height / 2};
}

std::string stem(const std::string& name) {
    return std::filesystem::path(name).stem().string();
}

// Plays the timeline once, holds the last frame, then plays it again: an intro that looped
// without a pause would never show the layout at rest.
class LayoutLoop {
public:
    static constexpr double kHoldSeconds = 1.5;

    LayoutLoop(std::string file, engine::Node* root) : file_(std::move(file)), root_(root) {}

    // Only starts the pause; tick does the replaying once it has run out.
    void finished() { hold_ = kHoldSeconds; }
    // With steps of 0.5 s the hold goes 1.5, 1.0, 0.5, 0, and the third tick replays. The hold is
    // then no longer positive, so later ticks do nothing until finished sets it again.
    void tick(double dt) {
        if (hold_ <= 0) return;
        hold_ -= dt;
        if (hold_ > 0) return;
        // A timeline that fails to load is not tried again, and the layout stays at rest.
        auto timeline = engine::load_layout_timeline(file_);
        if (!timeline) return;
        timeline->play(0, -1, false);
        // Capturing this requires the object to stay at one address; layout_scene keeps it in a
        // shared_ptr for that.
        timeline->set_finished_callback([this] { finished(); });
        root_->run_action(timeline);
    }

private:
    std::string file_;
    engine::Node* root_;  // lives as long as the scene, like the ticker that owns this
    // Seconds of pause left; zero or less means no replay is waiting.
    double hold_ = 0;
};

engine::Scene* layout_scene(const std::string& file) {
    // play_layout needs the callback before the root is known, so the loop starts with a null
    // root. The assignment below fills in the same object, which the callback already holds.
    auto loop = std::make_shared<LayoutLoop>(file, nullptr);
    const engine::PlayingLayout playing =
        engine::play_layout(file, 0, -1, false, [loop] { loop->finished(); });
    if (!playing.root) return nullptr;
    *loop = LayoutLoop(file, playing.root);
    const engine::Size view = view_size();
    const engine::Size size = playing.root->content_size();
    // A holder scales and centres the layout, leaving the root as the document made it.
    engine::Node* holder = engine::Node::create();
    if (size.width > 0 && size.height > 0) {
        // The smaller ratio keeps the whole layout visible, and half of the spare room goes on
        // each side. A 480 x 800 layout in a 1080 x 1920 view is scaled by 2.25 to 1080 x 1800 and
        // starts at (0, 60).
        const float s = std::min(view.width / size.width, view.height / size.height);
        holder->set_scale(s);
        holder->set_position((view.width - size.width * s) / 2,
                             (view.height - size.height * s) / 2);
    } else {
        // A layout without a size is an effect drawn around its root, placed at a point
        // by the game: here, the middle of the view at the game's scale.
        holder->set_scale(ui_scale(view));
        holder->set_position(centre(view));
    }
    holder->add_child(playing.root);
    engine::Scene* scene = engine::Scene::create();
    scene->add_child(holder);
    // The ticker's function shares ownership of the loop, keeping it alive while the scene runs.
    scene->add_child(Ticker::create([loop](double dt) { loop->tick(dt); }));
    return scene;
}

struct Grid {
    int columns = 1;
    int rows = 1;
    float cell_width = 0;
    float cell_height = 0;
};

// Picks the columns so that cells come out roughly square. Ten items in 1080 x 1920 give
// sqrt(5.625), about 2.4, so 3 columns, then 4 rows of 360 x 480 cells. Counting at least one item
// keeps both divisors above zero.
Grid grid_for(std::size_t count, engine::Size view) {
    Grid g;
    const double n = static_cast<double>(std::max<std::size_t>(count, 1));
    g.columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * view.width / view.height))));
    g.rows = static_cast<int>(std::ceil(n / g.columns));
    g.cell_width = view.width / static_cast<float>(g.columns);
    g.cell_height = view.height / static_cast<float>(g.rows);
    return g;
}

// Keeps the proportions and stops at max_scale, so tiny pictures are not blown up to the full
// cell. A node without a size keeps its scale.
void fit_into(engine::Node* node, float width, float height, float max_scale) {
    const engine::Size size = node->content_size();
    if (size.width <= 0 || size.height <= 0) return;
    node->set_scale(std::min({width / size.width, height / size.height, max_scale}));
}

engine::Scene* atlas_scene(const std::string& file) {
    const engine::AtlasDescription atlas = engine::load_atlas_description(file);
    if (atlas.frames.empty()) return nullptr;
    // The description gives the names and their order; this call loads the frames that the sprites
    // below look up by name, so it must come before them.
    engine::load_sprite_frames(file);
    const engine::Size view = view_size();
    const Grid grid = grid_for(atlas.frames.size(), view);
    const bool labels = engine::FileUtils::instance().exists(kLabelFont);
    // Labels take the bottom 18% of a cell: 86.4 of 480, leaving 393.6 for the picture. Without
    // the label font the picture gets the whole cell and the names go to standard output.
    const float label_height = labels ? grid.cell_height * 0.18f : 0;
    engine::Scene* scene = engine::Scene::create();
    std::cout << file << ": " << atlas.frames.size() << " frames\n";
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        const std::string& name = atlas.frames[i].name;
        const int column = static_cast<int>(i) % grid.columns;
        const int row = static_cast<int>(i) / grid.columns;
        const float x = (static_cast<float>(column) + 0.5f) * grid.cell_width;
        // y grows upwards, so row 0 hangs from the top edge of the view and later rows go down.
        const float top = view.height - static_cast<float>(row) * grid.cell_height;
        const float picture_height = grid.cell_height - label_height;
        engine::Sprite* sprite = engine::Sprite::create_with_frame_name(name);
        // In a 360 x 480 cell with labels, a 20 x 20 frame could grow 16.2 times, but at a UI
        // scale of 2.25 the cap holds it at 4.5.
        fit_into(sprite, grid.cell_width * 0.9f, picture_height * 0.9f, 2 * ui_scale(view));
        sprite->set_position(x, top - picture_height / 2);
        scene->add_child(sprite);
        if (!labels) {
            std::cout << "  " << name << '\n';
            continue;
        }
        engine::TextBMFont* label = engine::TextBMFont::create(stem(name), kLabelFont);
        fit_into(label, grid.cell_width * 0.95f, label_height, 1);
        label->set_position(x, top - grid.cell_height + label_height / 2);
        scene->add_child(label);
    }
    return scene;
}

engine::Scene* emitter_scene(const std::string& file) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    // No particles to emit is taken as a file that cannot be shown.
    if (system->config().max_particles <= 0) return nullptr;
    const engine::Size view = view_size();
    system->set_position(centre(view));
    system->set_scale(ui_scale(view));
    engine::Scene* scene = engine::Scene::create();
    scene->add_child(system);
    // Bursts end; the viewer keeps showing them. The system lives as long as the scene.
    scene->add_child(Ticker::create([system](double) {
        if (system->is_finished()) system->reset_system();
    }));
    return scene;
}

// The atlas is expected beside the skeleton under the same name: "a/hero.json" needs
// "a/hero.atlas".
std::string skeleton_atlas_for(const std::string& file) {
    return std::filesystem::path(file).replace_extension(".atlas").string();
}

engine::Scene* skeleton_scene(const std::string& file) {
    const engine::Size view = view_size();
    engine::SkeletonNode* skeleton =
        engine::SkeletonNode::create(file, skeleton_atlas_for(file), ui_scale(view));
    if (!skeleton->has_skeleton()) return nullptr;
    skeleton->set_position(view.width / 2, view.height * 0.4f);
    // Each animation once, in turn, round and round.
    const auto& animations = skeleton->data().animations;
    if (!animations.empty()) {
        // Shared because the listener outlives this function and has to keep its place between
        // calls.
        auto next = std::make_shared<std::size_t>(0);
        // A single animation loops by itself. Several play once each, and the listener starts the
        // next, wrapping round: three go 0, 1, 2, 0.
        skeleton->set_animation(0, animations[0].name, animations.size() == 1);
        if (animations.size() > 1) {
            skeleton->set_completion_listener([skeleton, next](int, const std::string&) {
                const auto& list = skeleton->data().animations;
                *next = (*next + 1) % list.size();
                skeleton->set_animation(0, list[*next].name, false);
            });
        }
        std::cout << file << ": animations";
        for (const auto& a : animations) std::cout << ' ' << a.name;
        std::cout << '\n';
    }
    engine::Scene* scene = engine::Scene::create();
    scene->add_child(skeleton);
    return scene;
}

engine::Scene* font_scene(const std::string& file) {
    engine::TextBMFont* text = engine::TextBMFont::create(
        "0123456789\nABCDEFGHIJKLM\nNOPQRSTUVWXYZ\nabcdefghijklm\n"
        "nopqrstuvwxyz\n+-*/:.,!?%",
        file);
    if (!text->has_font()) return nullptr;
    const engine::Size view = view_size();
    // Fitted to 95% of the view to leave a margin, and enlarged to at most twice the UI scale.
    fit_into(text, view.width * 0.95f, view.height * 0.95f, 2 * ui_scale(view));
    text->set_position(centre(view));
    engine::Scene* scene = engine::Scene::create();
    scene->add_child(text);
    return scene;
}

engine::Scene* picture_scene(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite->has_texture()) return nullptr;
    const engine::Size view = view_size();
    // Big pictures shrink to fit; small ones grow only as much as the game's UI does.
    const engine::Size size = sprite->content_size();
    // In a 1080 x 1920 view with a UI scale of 2.25, a 2160 x 1920 picture shrinks to 0.5, a 720 x
    // 1280 one grows to 1.5 and fills the view, and a 100 x 100 one stops at 2.25 instead of 10.8.
    const float fit = std::min(view.width / size.width, view.height / size.height);
    sprite->set_scale(fit < 1 ? fit : std::min(fit, ui_scale(view)));
    sprite->set_position(centre(view));
    engine::Scene* scene = engine::Scene::create();
    scene->add_child(sprite);
    return scene;
}

}  // namespace

engine::Scene* build_viewer_scene(const std::string& file, ViewKind kind) {
    // A board name is not a file, so it skips this test.
    if (kind != ViewKind::board && !engine::FileUtils::instance().exists(file)) {
        engine::log_error(kTag, "no such file: " + file);
        return nullptr;
    }
    engine::Scene* scene = nullptr;
    switch (kind) {
        case ViewKind::layout:
            scene = layout_scene(file);
            break;
        case ViewKind::atlas:
            scene = atlas_scene(file);
            break;
        case ViewKind::emitter:
            scene = emitter_scene(file);
            break;
        case ViewKind::skeleton:
            scene = skeleton_scene(file);
            break;
        case ViewKind::font:
            scene = font_scene(file);
            break;
        case ViewKind::picture:
            scene = picture_scene(file);
            break;
        case ViewKind::board:
            // Says itself what is wrong with the name.
            return build_board_view_scene(board_view_mode(file));
        case ViewKind::unknown:
            engine::log_error(kTag, "cannot tell what " + file +
                                        " is (layout .csb, atlas or emitter .plist, skeleton "
                                        ".json, font .fnt, picture .png/.jpg)");
            return nullptr;
    }
    // Reached only by the file builders: the board and unknown cases return above, so their
    // failures do not get a second log line here.
    if (!scene)
        engine::log_error(kTag,
                          std::string("cannot show ") + file + " as a " + view_kind_name(kind));
    return scene;
}

}  // namespace app
