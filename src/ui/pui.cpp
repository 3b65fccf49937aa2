#include "ui/pui.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/effects/particle_system.h"
#include "engine/layout/layout_loader.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/scene/director.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item.h"
#include "host/pf_java.h"

using engine::Node;
using engine::Sprite;

namespace {

// Requested size over natural size; a missing request or an empty picture keeps 1, so a
// sprite whose image failed to load never gets an infinite scale.
float fit(float requested, float natural) {
    // A request of 200 on a natural 100 gives 2, and a request of 0 gives 1. Each axis is computed
    // separately, so asking for a width alone stretches the picture instead of keeping its
    // proportions.
    return requested > 0 && natural > 0 ? requested / natural : 1.0f;
}

// Shared last step of the sprite creators; both pointers must be non-null, and the callers have
// checked the parent.
Sprite* place(Node* parent, Sprite* sprite, float x, float y, int z_order) {
    sprite->set_position(x, y);
    parent->add_child(sprite, z_order);
    return sprite;
}

Sprite* place_sized(Node* parent, Sprite* sprite, float x, float y, float width, float height,
                    int z_order) {
    const engine::Size natural = sprite->content_size();
    sprite->set_scale(fit(width, natural.width), fit(height, natural.height));
    return place(parent, sprite, x, y, z_order);
}

// The natural size is a parameter because the two callers measure it differently: one from the
// whole texture, the other from the sprite itself.
Sprite* place_in_rect(Node* parent, Sprite* sprite, engine::Rect rect, engine::Size natural,
                      int z_order) {
    sprite->set_scale(fit(rect.size.width, natural.width), fit(rect.size.height, natural.height));
    // The position is the middle of the rectangle: origin (10, 20) with size 100 by 40 places the
    // sprite at (60, 40).
    return place(parent, sprite, rect.origin.x + rect.size.width / 2,
                 rect.origin.y + rect.size.height / 2, z_order);
}

// The cell width and height must match the grid of the digit picture, since they decide where one
// digit ends and the next begins.
engine::LabelAtlas* number_label(Node* parent, std::string_view atlas, int cell_width,
                                 int cell_height, float x, float y, float scale, int z_order,
                                 std::string_view text) {
    if (parent == nullptr) return nullptr;
    engine::LabelAtlas* label = engine::LabelAtlas::create("", atlas, cell_width, cell_height, '0');
    label->set_additional_kerning(-1);
    label->set_scale(scale);
    label->set_string(text);
    parent->add_child(label, z_order);
    label->set_position(x, y);
    return label;
}

// Common part of the one-shot and the looping movie. A one-shot root removes itself when its
// timeline finishes, so the returned pointer must not be used after that unless the caller keeps
// the node alive by other means.
Node* movie(Node* parent, std::string_view file, float x, float y, int z_order, float scale,
            bool loop) {
    if (parent == nullptr) return nullptr;
    engine::PlayingLayout playing = engine::play_layout(file, 0, -1, loop);
    Node* root = playing.root;
    // Checked before the timeline is touched, because a layout that failed to load has nothing to
    // attach a callback to.
    if (root == nullptr) return nullptr;
    // The callback runs inside the root's own action; the engine keeps the root alive until
    // the step ends.
    if (!loop) playing.timeline->set_finished_callback([root] { root->remove_from_parent(true); });
    root->set_position(x, y);
    root->set_scale(scale);
    parent->add_child(root, z_order);
    return root;
}

// Pre-order walk without recursion: layouts nest deep enough in tests and tools that the
// stack should not depend on it. visit returns false to skip a node's children.
template <class Visit>
void walk(Node* root, Visit visit) {
    if (root == nullptr) return;
    // The stack holds plain pointers to nodes not yet visited, so a visitor must not destroy nodes
    // that are still waiting.
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // The children are read only after the visit, and skipping here leaves out the whole
        // subtree while the siblings already on the stack are still visited.
        if (!visit(node)) continue;
        const auto& children = node->children();
        // Pushed in reverse so that the first child is popped first. For A with children B and C,
        // where B has child D, the order is A, B, D, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
}

// The casts also match derived classes. A menu is switched as a whole, and the items inside it are
// not touched one by one.
void set_buttons(Node* root, bool enabled) {
    walk(root, [enabled](Node* node) {
        if (auto* button = dynamic_cast<engine::Button*>(node)) {
            button->set_enabled(enabled);
            return false;
        }
        if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
            menu->set_enabled(enabled);
            return false;
        }
        return true;
    });
}

// Host coordinates are whole points; a degenerate transform must not turn into undefined
// float-to-integer conversions.
int64_t truncate(float value) {
    // Infinity and NaN become 0; NaN in particular would pass through the clamp unchanged.
    if (!std::isfinite(value)) return 0;
    // Just below 2 to the power of 63, about 9.223e18, so the clamped value still fits into
    // int64_t after float rounding.
    constexpr float limit = 9.2e18f;
    // The cast drops the fraction towards zero: 12.9 gives 12 and -0.5 gives 0.
    return static_cast<int64_t>(std::clamp(value, -limit, limit));
}

}  // namespace

Node* PUI::of_find_by_name(Node* root, std::string_view name) {
    Node* found = nullptr;
    walk(root, [&](Node* node) {
        // walk() has no early exit. After a match the nodes still waiting are popped but neither
        // compared nor expanded, which keeps the first match as the result.
        if (found != nullptr) return false;
        if (node->name() == name) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

Sprite* PUI::of_create_sprite_by_position(Node* parent, float x, float y, float width, float height,
                                          std::string_view file, int z_order) {
    // Tested before the sprite is created, so a null parent does not load a picture for nothing.
    if (parent == nullptr) return nullptr;
    return place_sized(parent, Sprite::create(file), x, y, width, height, z_order);
}

Sprite* PUI::of_create_sprite_by_position(Node* parent, float x, float y, std::string_view file,
                                          int z_order) {
    if (parent == nullptr) return nullptr;
    return place(parent, Sprite::create(file), x, y, z_order);
}

Sprite* PUI::of_create_sprite_by_position_frame(Node* parent, float x, float y,
                                                std::string_view frame, int z_order) {
    if (parent == nullptr) return nullptr;
    return place(parent, Sprite::create_with_frame_name(frame), x, y, z_order);
}

Sprite* PUI::of_create_sprite_by_position_frame(Node* parent, float x, float y, float width,
                                                float height, std::string_view frame, int z_order) {
    if (parent == nullptr) return nullptr;
    return place_sized(parent, Sprite::create_with_frame_name(frame), x, y, width, height, z_order);
}

Sprite* PUI::of_create_sprite_by_rect(Node* parent, engine::Rect rect, std::string_view file,
                                      int z_order) {
    if (parent == nullptr) return nullptr;
    Sprite* sprite = Sprite::create(file);
    // A picture that failed to load has no texture; the zero size then makes fit() return 1 on
    // both axes.
    const engine::Size natural =
        sprite->texture() != nullptr ? sprite->texture()->content_size() : engine::Size{};
    return place_in_rect(parent, sprite, rect, natural, z_order);
}

Sprite* PUI::of_create_sprite_by_rect_frame(Node* parent, engine::Rect rect, std::string_view frame,
                                            int z_order) {
    if (parent == nullptr) return nullptr;
    Sprite* sprite = Sprite::create_with_frame_name(frame);
    // The sprite's own size is the size of the frame. Its texture is the whole atlas sheet, and
    // scaling by that would make the sprite far too small.
    return place_in_rect(parent, sprite, rect, sprite->content_size(), z_order);
}

engine::MenuItemImage* PUI::of_set_menuitemimage(engine::Menu* menu, float x, float y, int z_order,
                                                 engine::MenuItemImage* item) {
    if (menu == nullptr || item == nullptr) return nullptr;
    item->set_position(x, y);
    menu->add_child(item, z_order);
    return item;
}

engine::MenuItemImage* PUI::of_set_menuitemimage(engine::Menu* menu, float x, float y, float width,
                                                 float height, int z_order,
                                                 engine::MenuItemImage* item) {
    // The overload called below repeats this test, but the item's size is read before that call.
    if (menu == nullptr || item == nullptr) return nullptr;
    const engine::Size natural = item->content_size();
    item->set_scale(fit(width, natural.width), fit(height, natural.height));
    return of_set_menuitemimage(menu, x, y, z_order, item);
}

engine::MenuItem* PUI::of_set_menuitemsprite(engine::Menu* menu, float x, float y, int z_order,
                                             engine::MenuItem* item) {
    if (menu == nullptr || item == nullptr) return nullptr;
    item->set_position(x, y);
    menu->add_child(item, z_order);
    return item;
}

void PUI::of_add_cache(std::string_view atlas_name) {
    // The name is copied into a std::string because a string_view cannot be joined with a literal
    // by +; "ui" loads "ui.plist".
    engine::load_sprite_frames(std::string(atlas_name) + ".plist");
}

engine::LabelAtlas* PUI::of_create_number_score_adding(Node* parent, float x, float y, float scale,
                                                       int z_order, std::string_view text) {
    // The four number creators differ only in the atlas and its cell size; a replacement picture
    // with another grid needs new numbers here.
    return number_label(parent, "number/number_score.png", 38, 64, x, y, scale, z_order, text);
}

engine::LabelAtlas* PUI::of_create_number_level(Node* parent, float x, float y, float scale,
                                                int z_order, std::string_view text) {
    return number_label(parent, "number/number_level.png", 26, 33, x, y, scale, z_order, text);
}

engine::LabelAtlas* PUI::of_create_number_level_little(Node* parent, float x, float y, float scale,
                                                       int z_order, std::string_view text) {
    return number_label(parent, "number/number_level_little.png", 22, 28, x, y, scale, z_order,
                        text);
}

engine::LabelAtlas* PUI::of_create_number_target(Node* parent, float x, float y, float scale,
                                                 int z_order, std::string_view text) {
    return number_label(parent, "number/number_target.png", 43, 52, x, y, scale, z_order, text);
}

Node* PUI::of_create_movie_by_csb_once(Node* parent, std::string_view file, float x, float y,
                                       int z_order, float scale) {
    return movie(parent, file, x, y, z_order, scale, false);
}

Node* PUI::of_create_movie_by_csb_repeatforever(Node* parent, std::string_view file, float x,
                                                float y, int z_order, float scale) {
    return movie(parent, file, x, y, z_order, scale, true);
}

// Unlike a one-shot movie, a dialog gets no finished callback: it stays on the parent after its
// opening animation until someone removes it.
Node* PUI::of_create_dialog(Node* parent, std::string_view file, int z_order, float scale,
                            int end_frame) {
    if (parent == nullptr) return nullptr;
    engine::PlayingLayout playing =
        engine::play_layout(file, 0, end_frame < 0 ? -1 : end_frame, false);
    Node* root = playing.root;
    if (root == nullptr) return nullptr;
    root->set_scale(scale);
    const engine::Size visible = engine::Director::instance().visible_size();
    const engine::Size content = root->content_size();
    // Centres the scaled size, with the position taken as the lower left corner of the content. A
    // visible area of 720 by 1280 and content of 600 by 800 at scale 0.5 give (210, 440). Content
    // larger than the area gets negative coordinates and is still centred.
    root->set_position((visible.width - content.width * scale) / 2,
                       (visible.height - content.height * scale) / 2);
    parent->add_child(root, z_order);
    return root;
}

void PUI::of_set_buttons_disabled(Node* root) {
    set_buttons(root, false);
}

// No earlier state is remembered: a button that was already off before of_set_buttons_disabled()
// is switched on here as well.
void PUI::of_set_buttons_enabled(Node* root) {
    set_buttons(root, true);
}

void PUI::of_remove_particles(Node* root) {
    if (root == nullptr) return;
    // Starting at the children is what leaves root itself alone, even when it is a particle
    // system.
    for (Node* child : root->children()) {
        walk(child, [](Node* node) {
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) {
                // The minimum only ever lowers the count: 200 becomes 3, while 2 stays 2. The
                // nodes remain in the tree, so pointers to them held elsewhere stay valid.
                particles->set_total_particles(std::min(particles->total_particles(), 3));
                particles->set_visible(false);
                return false;
            }
            return true;
        });
    }
}

void PUI::of_show_ad_ori(Node* area, Node* /*unused*/) {
    if (area == nullptr) return;
    const engine::Size size = area->content_size();
    // Both corners are converted, so the scaling of the area and its ancestors is already part of
    // the size computed from them.
    const engine::Vec2 low = area->convert_to_world_space({0, 0});
    const engine::Vec2 high = area->convert_to_world_space({size.width, size.height});
    // The host receives x, y, width and height in that order. The size is truncated after the
    // subtraction: corners at 10.5 and 110.25 give x 10 and width 99, not 100.
    PFJava::of_static_call_longs(
        "of_oriad_play",
        {truncate(low.x), truncate(low.y), truncate(high.x - low.x), truncate(high.y - low.y)});
}
