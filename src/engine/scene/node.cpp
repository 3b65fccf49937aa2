#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/scene/retained.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// One counter serves all nodes, so a later number means a later arrival, whichever parent is
// involved.
std::uint64_t next_arrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Number of the latest run_action() start on any node; step_actions() compares against it to hold
// back new actions.
std::uint64_t action_serial = 0;

// Runs an operation on each of a snapshot of the children: the callee may change the list.
template <class F>
void for_each_child_copy(const std::vector<Node*>& children, F&& f) {
    // The references keep each child alive until the walk ends, even if an earlier call removes it
    // from the tree.
    std::vector<Retained<Node>> copy;
    copy.reserve(children.size());
    for (Node* c : children) copy.emplace_back(c);
    for (auto& c : copy) f(c.get());
}

}  // namespace

Node* Node::create() {
    return make_node<Node>();
}

WeakNode::WeakNode(Node* node) {
    if (!node) return;
    // The first watcher makes the shared slot and later ones join it, so a node nobody watches
    // pays for no allocation.
    if (!node->watch_) node->watch_ = std::make_shared<Node*>(node);
    slot_ = node->watch_;
}

Node::Node() : arrival_(next_arrival()) {}

Node::~Node() {
    // Cleared before the rest of the teardown, so watchers already read null while actions are
    // being stopped.
    if (watch_) *watch_ = nullptr;
    clear_actions();
    Director::instance().event_dispatcher().remove_listeners_for(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        // Released, not deleted: a child that someone else retains lives on without a parent.
        child->release();
    }
}

void Node::release() {
    // Going from 2 to 1 just returns; going from 1 to 0 frees the node or queues it.
    if (--references_ > 0) return;
    Director& director = Director::instance();
    if (!director.is_busy()) {
        delete this;
    } else if (!deferred_) {
        // The flag keeps the node from entering the graveyard twice if it is retained and released
        // again within the same busy span.
        deferred_ = true;
        director.defer_delete(this);
    }
}

void Node::free_if_unreferenced() {
    // Reset first, so a node that was retained again can be queued by a later release.
    deferred_ = false;
    if (references_ <= 0) delete this;
}

Node* Node::autorelease() {
    Director::instance().autorelease(this);
    return this;
}

// ---- tree ----

void Node::add_child(Node* child) {
    add_child(child, child ? child->z_order_ : 0);
}

void Node::add_child(Node* child, int z_order) {
    if (!child) {
        log_warning("engine", "add_child: null child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        log_warning("engine", "add_child: node '" + child->name_ + "' already has a parent");
        return;
    }
    // The reference, parent link and list position are all in place before on_enter() runs, so its
    // overrides see a complete tree. Under a parent that is off stage, the child enters later,
    // when the parent does.
    child->retain();
    child->parent_ = this;
    ++child->adds_;
    child->z_order_ = z_order;
    child->arrival_ = next_arrival();
    insert_child(child);
    if (running_) child->on_enter();
}

void Node::add_child(Node* child, int z_order, int tag) {
    if (child) child->set_tag(tag);
    add_child(child, z_order);
}

void Node::add_child(Node* child, int z_order, std::string name) {
    if (child) child->set_name(std::move(name));
    add_child(child, z_order);
}

void Node::insert_child(Node* child) {
    // The upper bound puts the child after those that sort equal or lower. Into z-orders 0, 0, 5,
    // a newcomer with z 0 goes to index 2, since its arrival number is the highest.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Node* a, const Node* b) {
                                    if (a->z_order_ != b->z_order_)
                                        return a->z_order_ < b->z_order_;
                                    return a->arrival_ < b->arrival_;
                                });
    children_.insert(pos, child);
}

Node* Node::child_by_name(std::string_view name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

Node* Node::child_by_tag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::find_descendant(std::string_view name) {
    if (name_ == name) return this;
    for (Node* c : children_) {
        if (Node* found = c->find_descendant(name)) return found;
    }
    return nullptr;
}

// The node may be freed inside this call when the parent held the last reference.
void Node::remove_from_parent(bool cleanup) {
    if (parent_) parent_->remove_child(this, cleanup);
}

void Node::remove_child(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detach_child(child, cleanup);
}

void Node::detach_child(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Held until the end: on_exit and cleanup may run user code that drops references.
    Retained<Node> hold(child);
    // Tells a child that stayed from one that was removed and added back during on_exit(). Both
    // have this parent, but the count has moved, for example from 1 to 2.
    const std::uint64_t adds = child->adds_;
    if (child->running_) child->on_exit();
    // The leave-stage call removed or moved the child itself (perhaps back here): that
    // removal released it, and where it put the child stands.
    if (child->parent_ != this || child->adds_ != adds) return;
    // Runs while the child is still linked, so cleanup overrides can reach the parent.
    if (cleanup) child->cleanup();
    it = std::find(children_.begin(), children_.end(), child);  // on_exit may have changed the list
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Drops the reference add_child() took; the local hold keeps the node valid until return.
    child->release();
}

void Node::remove_child_by_tag(int tag, bool cleanup) {
    if (Node* c = child_by_tag(tag)) remove_child(c, cleanup);
}

void Node::remove_child_by_name(std::string_view name, bool cleanup) {
    if (Node* c = child_by_name(name)) remove_child(c, cleanup);
}

void Node::remove_all_children(bool cleanup) {
    // Each removal checks the parent again, so a child already moved elsewhere by an earlier
    // callback is left alone.
    for_each_child_copy(children_, [&](Node* c) { remove_child(c, cleanup); });
}

void Node::set_local_z_order(int z_order) {
    if (z_order_ == z_order) return;
    z_order_ = z_order;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Taken out before reinsertion because the binary search needs a sorted list. The fresh
    // arrival number places the node after siblings of the same z-order.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    arrival_ = next_arrival();
    parent_->insert_child(this);
}

// ---- geometry ----

void Node::set_position(Vec2 p) {
    position_ = p;
}
void Node::set_anchor_point(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::set_content_size(Size size) {
    content_size_ = size;
}
void Node::set_rotation(float degrees) {
    rotation_ = degrees;
}

void Node::set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
}

// Factors apply right to left: anchor shift, scale, rotation, then position. With size 100 x 50,
// anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (100, 50) becomes (50, 25), then
// (100, 50), then (300, 150).
Affine Node::node_to_parent_transform() const {
    const Vec2 anchor_points{anchor_.x * content_size_.width, anchor_.y * content_size_.height};
    Affine t = Affine::translation(position_.x, position_.y);
    if (rotation_ != 0) t = t * Affine::rotation_degrees(rotation_);
    if (scale_x_ != 1 || scale_y_ != 1) t = t * Affine::scaling(scale_x_, scale_y_);
    return t * Affine::translation(-anchor_points.x, -anchor_points.y);
}

Affine Node::node_to_world_transform() const {
    Affine t = node_to_parent_transform();
    // Each ancestor multiplies on the left, since its transform applies after those below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->node_to_parent_transform() * t;
    return t;
}

Affine Node::world_to_node_transform() const {
    return node_to_world_transform().inverse();
}

Vec2 Node::convert_to_world_space(Vec2 node_point) const {
    return node_to_world_transform().apply(node_point);
}

Vec2 Node::convert_to_node_space(Vec2 world_point) const {
    return world_to_node_transform().apply(world_point);
}

Rect Node::bounding_box() const {
    const Affine t = node_to_parent_transform();
    // All four corners are needed because rotation can make any of them the extreme; a 100 x 50
    // node turned by 90 degrees gives a box about 50 x 100.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({content_size_.width, 0}),
                             t.apply({content_size_.width, content_size_.height}),
                             t.apply({0, content_size_.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool Node::hit_test(Vec2 world_point) const {
    // Testing in node space makes the hit area follow rotation and scale, unlike bounding_box().
    const Vec2 p = convert_to_node_space(world_point);
    return Rect{{0, 0}, content_size_}.contains(p);
}

// ---- looks ----

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

std::uint8_t Node::displayed_opacity() const {
    unsigned value = opacity_;
    // Integer division truncates at each level: 128 under a parent of 128 gives 16384 / 255 = 64.
    for (const Node* p = parent_; p; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<std::uint8_t>(value);
}

// ---- actions ----

ActionPtr Node::run_action(ActionPtr action) {
    if (!action) return nullptr;
    // An action listed on this node is restarted in place; cloning or listing it again would step
    // two entries.
    const bool listed = std::find(actions_.begin(), actions_.end(), action) != actions_.end();
    if (!listed && action->target() && !action->is_done() && !action->is_stopped()) {
        // Already running on a node: a copy keeps both correct.
        ActionPtr copy = action->clone();
        if (!copy) {
            log_error("engine", "run_action: action already running elsewhere and not clonable");
            return nullptr;
        }
        action = std::move(copy);
    }
    // A new number on each run, restarts included, marks the action as newer than an update in
    // progress.
    action->run_serial_ = ++action_serial;
    action->start(this);
    // Still listed (run again from its own finished callback): restarted in place.
    if (!listed) actions_.push_back(action);
    return action;
}

void Node::stop_action(const Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [&](const ActionPtr& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    ActionPtr hold = *it;  // the action may be the one running now
    // Unlisted before stop(), so code reached from there no longer finds it on the node.
    actions_.erase(it);
    hold->stop();
}

void Node::stop_action_by_tag(int tag) {
    if (ActionPtr a = action_by_tag(tag)) stop_action(a);
}

// Ends because each stop_action() call removes the match it was given.
void Node::stop_all_actions_by_tag(int tag) {
    while (ActionPtr a = action_by_tag(tag)) stop_action(a);
}

void Node::stop_all_actions() {
    clear_actions();
}

void Node::clear_actions() {
    std::vector<ActionPtr> old;
    // Swapped out first, so anything stop() leads to changes the emptied member and not the list
    // being walked.
    old.swap(actions_);
    for (const ActionPtr& a : old) a->stop();
}

ActionPtr Node::action_by_tag(int tag) const {
    for (const ActionPtr& a : actions_) {
        if (a->tag() == tag && !a->is_stopped()) return a;
    }
    return nullptr;
}

std::size_t Node::running_action_count() const {
    return actions_.size();
}

std::uint64_t Node::last_action_serial() {
    return action_serial;
}

void Node::step_actions(double dt, std::uint64_t run_until) {
    // Snapshot: an action may stop others, start new ones (they wait for the next frame)
    // or remove this node.
    static thread_local std::vector<ActionPtr> snapshot;
    // The buffer is shared by nested calls on a thread and used like a stack: each call appends
    // from its own base and reads its own range.
    const std::size_t base = snapshot.size();
    snapshot.insert(snapshot.end(), actions_.begin(), actions_.end());
    const std::size_t end = snapshot.size();
    for (std::size_t i = base; i < end; ++i) {
        ActionPtr action = snapshot[i];  // copy: the vector may grow below
        // Checked per action, since an earlier one in this loop may have stopped a later one or
        // paused the node.
        if (action->is_stopped() || action->is_done() || paused_) continue;
        // If the update began at serial 7, an action run during it gets 8 or more and waits.
        if (action->run_serial_ > run_until) continue;  // run during this update
        action->step(dt);
        if (action->is_done()) {
            // Looked up again because the step may have changed actions_. An action restarted by
            // its own callback is no longer done and stays listed.
            auto it = std::find(actions_.begin(), actions_.end(), action);
            if (it != actions_.end()) actions_.erase(it);
        }
    }
    // Trims back to this call's base, which drops its references and leaves an outer call's
    // entries intact.
    snapshot.resize(base);
}

void Node::update(double) {}

// ---- stage ----

// A child's call may take this node off the stage or put it back: the rest of the children
// follow where this node is now.
void Node::on_enter() {
    // Set before the children enter, so a child added from one of their callbacks gets on_enter()
    // from add_child(); the check below then skips it.
    running_ = true;
    for_each_child_copy(children_, [&](Node* c) {
        if (running_ && c->parent_ == this && !c->running_) c->on_enter();
    });
}

void Node::on_exit() {
    // Cleared first, so a child added during the walk does not enter a stage that is being left.
    running_ = false;
    for_each_child_copy(children_, [&](Node* c) {
        if (!running_ && c->parent_ == this && c->running_) c->on_exit();
    });
}

void Node::cleanup() {
    clear_actions();
    update_scheduled_ = false;
    Director::instance().event_dispatcher().remove_listeners_for(this);
    // Goes through the whole subtree and leaves parent and child links as they are.
    for_each_child_copy(children_, [](Node* c) { c->cleanup(); });
}

// ---- drawing ----

void Node::visit(DrawList& list, const Affine& parent_to_window, std::uint8_t parent_opacity) {
    if (!visible_) return;
    Affine to_window = parent_to_window * node_to_parent_transform();
    if (snap_to_pixel_ && to_window.b == 0 && to_window.c == 0) {
        to_window.tx = std::round(to_window.tx);
        to_window.ty = std::round(to_window.ty);
    }
    const auto opacity = static_cast<std::uint8_t>(unsigned{opacity_} * parent_opacity / 255);
    const DrawContext context{list, to_window, opacity};
    begin_subtree(context);
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_order_ < 0; ++i) {
        children_[i]->visit(list, to_window, opacity);
    }
    draw(context);
    for (; i < children_.size(); ++i) children_[i]->visit(list, to_window, opacity);
    end_subtree(context);
}

void Node::draw(const DrawContext&) {}

}  // namespace engine
