#pragma once

#include <vector>

namespace engine {

class Node;

// Steps actions and scheduled updates of one scene tree per frame, in tree order.
// Nodes are collected and held first, so the tree may change while they run.
class Scheduler {
public:
    void update(Node* root, double dt);

private:
    void collect(Node* node);

    std::vector<Node*> due_;  // reused every frame
};

}  // namespace engine
