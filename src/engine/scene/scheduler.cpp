/*
 * Walks the tree depth first, retains the nodes that have work, runs them, then releases them.
 */
#include "engine/scene/scheduler.h"

#include "engine/scene/node.h"

namespace engine {

void Scheduler::collect(Node* node) {
    if (node->has_actions() || node->is_update_scheduled()) {
        node->retain();
        due_.push_back(node);
    }
    for (Node* child : node->children()) collect(child);
}

void Scheduler::update(Node* root, double dt) {
    if (!root) return;
    // An update called from inside a node's update appends and trims only its own tail of due_,
    // leaving this one's entries intact.
    const std::size_t base = due_.size();
    const std::uint64_t run_until = Node::last_action_serial();
    collect(root);
    const std::size_t end = due_.size();
    for (std::size_t i = base; i < end; ++i) {
        Node* node = due_[i];
        // Removed or paused since collection: skip, but it stays held until the end.
        if (!node->is_running() || node->is_paused()) continue;
        if (node->has_actions()) node->step_actions(dt, run_until);
        // Tested again because the actions just stepped may have removed the node.
        if (node->is_update_scheduled() && node->is_running()) node->update(dt);
    }
    for (std::size_t i = base; i < end; ++i) due_[i]->release();
    due_.resize(base);
}

}  // namespace engine
