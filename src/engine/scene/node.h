#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/draw_context.h"
#include "engine/core/affine.h"
#include "engine/core/geometry.h"

namespace engine {

class Action;
class Node;
using ActionPtr = std::shared_ptr<Action>;

// Watches a node without keeping it: get() is null once the node is freed. For holders that
// outlive what they watch (a finished action that may be played again).
class WeakNode {
public:
    WeakNode() = default;
    explicit WeakNode(Node* node);
    Node* get() const { return slot_ ? *slot_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<Node* const> slot_;
};

// A scene-graph node. Ownership: a parent owns its children. create() returns a
// non-owning pointer; a node that is never added to a parent is freed at the end of the
// next frame. Nodes are reference counted: a node released while an action, callback or
// event of the current step may still use it is freed by the director after that step.
class Node {
public:
    static Node* create();

    Node();
    // Prefer release(); delete only a node you made with new and never shared.
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- references ---
    void retain() { ++references_; }
    void release();
    // Hands the creator's reference to the director, which drops it after the frame.
    Node* autorelease();
    int reference_count() const { return references_; }

    // --- identity ---
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }

    // --- tree ---
    // Children are kept ordered by z-order, then by order of arrival.
    void add_child(Node* child);
    void add_child(Node* child, int z_order);
    void add_child(Node* child, int z_order, int tag);
    void add_child(Node* child, int z_order, std::string name);
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    // Direct children only; null when absent.
    Node* child_by_name(std::string_view name) const;
    Node* child_by_tag(int tag) const;
    // Depth first, this node first; null when absent.
    Node* find_descendant(std::string_view name);

    // cleanup: also stop actions, updates and listeners of the whole subtree.
    void remove_from_parent(bool cleanup = true);
    void remove_child(Node* child, bool cleanup = true);
    void remove_child_by_tag(int tag, bool cleanup = true);
    void remove_child_by_name(std::string_view name, bool cleanup = true);
    void remove_all_children(bool cleanup = true);

    int local_z_order() const { return z_order_; }
    void set_local_z_order(int z_order);

    // --- geometry (parent space, points) ---
    Vec2 position() const { return position_; }
    void set_position(Vec2 p);
    void set_position(float x, float y) { set_position({x, y}); }
    void set_position_x(float x) { set_position({x, position_.y}); }
    void set_position_y(float y) { set_position({position_.x, y}); }
    // Fraction of the content size placed at the position: (0.5, 0.5) centres it.
    Vec2 anchor_point() const { return anchor_; }
    void set_anchor_point(Vec2 anchor);
    Size content_size() const { return content_size_; }
    virtual void set_content_size(Size size);
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    float scale() const { return scale_x_; }
    void set_scale(float s) { set_scale(s, s); }
    void set_scale(float sx, float sy);
    void set_scale_x(float sx) { set_scale(sx, scale_y_); }
    void set_scale_y(float sy) { set_scale(scale_x_, sy); }
    // Degrees, positive clockwise on screen.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees);

    // Node space -> parent space.
    Affine node_to_parent_transform() const;
    Affine node_to_world_transform() const;
    Affine world_to_node_transform() const;
    Vec2 convert_to_world_space(Vec2 node_point) const;
    Vec2 convert_to_node_space(Vec2 world_point) const;
    // The content rectangle in parent space (axis-aligned hull).
    Rect bounding_box() const;
    // True when the world point falls inside the content rectangle.
    bool hit_test(Vec2 world_point) const;

    // --- looks ---
    bool is_visible() const { return visible_; }
    virtual void set_visible(bool visible) { visible_ = visible; }
    // Visible together with every ancestor.
    bool is_visible_in_tree() const;
    std::uint8_t opacity() const { return opacity_; }
    virtual void set_opacity(std::uint8_t opacity) { opacity_ = opacity; }
    // Own opacity times that of the ancestors (opacity always cascades).
    std::uint8_t displayed_opacity() const;
    Color3 color() const { return color_; }
    virtual void set_color(Color3 color) { color_ = color; }
    // Drawn with its own origin on a whole pixel of the frame while it is not turned: edges
    // that meet there stay crisp at any scale, where half a pixel would blur them.
    void set_snap_to_pixel(bool on) { snap_to_pixel_ = on; }
    bool snaps_to_pixel() const { return snap_to_pixel_; }

    // --- actions ---
    // Runs from the next step. Returns the action that runs (a copy when the given one
    // already runs on another node), or null. The handle stays valid after the action ends
    // or the node goes; running the same action again on this node restarts it.
    ActionPtr run_action(ActionPtr action);
    void stop_action(const Action* action);
    void stop_action(const ActionPtr& action) { stop_action(action.get()); }
    void stop_action_by_tag(int tag);
    void stop_all_actions_by_tag(int tag);
    void stop_all_actions();
    ActionPtr action_by_tag(int tag) const;
    std::size_t running_action_count() const;

    // Per-node pause: its actions, update and listeners stop until resume().
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool is_paused() const { return paused_; }
    // True while the node is part of the running scene (between on_enter and on_exit).
    bool is_running() const { return running_; }

    // update(dt) every frame while scheduled and running.
    void schedule_update() { update_scheduled_ = true; }
    void unschedule_update() { update_scheduled_ = false; }
    bool is_update_scheduled() const { return update_scheduled_; }
    virtual void update(double dt);

    // --- stage ---
    // on_enter: the node joins the running scene. on_exit: it leaves (the leave-stage
    // call). Overrides must call the base.
    virtual void on_enter();
    virtual void on_exit();
    // Stops actions, update and listeners of the subtree.
    virtual void cleanup();

    // --- drawing ---
    // Children with z < 0, then draw(), then the rest; skipped when invisible.
    void visit(DrawList& list, const Affine& parent_to_window, std::uint8_t parent_opacity);
    // Appends this node's own primitives; a plain node draws nothing.
    virtual void draw(const DrawContext& context);
    // Around the node's own drawing and its children's: a clipping container pushes its clip
    // rectangle in the first and pops it in the second.
    virtual void begin_subtree(const DrawContext&) {}
    virtual void end_subtree(const DrawContext&) {}

    // Used by the director: a node released during a busy span is freed now, unless it was
    // taken again since (removed and added elsewhere inside one callback).
    void free_if_unreferenced();

    // Used by the scheduler: an action run after the update read last_action_serial() waits
    // for the next update, whichever node it runs on.
    bool has_actions() const { return !actions_.empty(); }
    static std::uint64_t last_action_serial();
    void step_actions(double dt, std::uint64_t run_until);

private:
    friend class WeakNode;

    void insert_child(Node* child);
    void detach_child(Node* child, bool cleanup);
    void clear_actions();

    int references_ = 1;
    std::shared_ptr<Node*> watch_;  // made by the first WeakNode; cleared when freed
    bool deferred_ = false;         // waiting in the director's graveyard
    std::string name_;
    int tag_ = -1;
    Node* parent_ = nullptr;
    std::uint64_t adds_ = 0;  // times added to a parent
    std::vector<Node*> children_;
    int z_order_ = 0;
    std::uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size content_size_;
    float scale_x_ = 1;
    float scale_y_ = 1;
    float rotation_ = 0;

    bool visible_ = true;
    bool snap_to_pixel_ = false;
    std::uint8_t opacity_ = 255;
    Color3 color_;

    std::vector<ActionPtr> actions_;
    bool paused_ = false;
    bool running_ = false;
    bool update_scheduled_ = false;
};

// Makes a node kind the engine's way: new, autoreleased, non-owning pointer returned.
template <class T, class... Args>
T* make_node(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    node->autorelease();
    return node;
}

// The same for a kind with a bool init() set-up (layers, dialogs): null when init fails, and
// the half-made node is freed at once.
template <class T, class... Args>
T* make_initialized_node(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
