// Node and world space under nested position, anchor, scale and rotation.
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/scene/node.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

using Transforms = EngineTest;

void expect_near(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

TEST_F(Transforms, KnownPlacements) {
    struct Case {
        Vec2 position, anchor;
        Size size;
        float sx, sy, rotation;
        Vec2 local, world;
    };
    const Case cases[] = {
        {{100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {0, 0}, {100, 50}},
        {{100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {5, 10}, {100, 50}},
        {{100, 50}, {0.5f, 0.5f}, {10, 20}, 2, 3, 0, {10, 20}, {110, 80}},
        // 90 degrees turns clockwise: local +x points down the screen.
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {0, 10}, {10, 0}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->set_position(c.position);
        n->set_anchor_point(c.anchor);
        n->set_content_size(c.size);
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rotation);
        expect_near(n->convert_to_world_space(c.local), c.world);
    }
}

TEST_F(Transforms, RoundTripThroughNestedNodes) {
    Node* a = Node::create();
    a->set_position(240, 400);
    a->set_anchor_point({0.5f, 0.5f});
    a->set_content_size({300, 200});
    a->set_scale(1.5f);
    a->set_rotation(30);
    Node* b = Node::create();
    b->set_position(20, -40);
    b->set_anchor_point({1, 0});
    b->set_content_size({64, 32});
    b->set_scale(0.5f, 2.0f);
    b->set_rotation(-75);
    Node* c = Node::create();
    c->set_position(7, 9);
    c->set_rotation(200);
    c->set_scale(-1, 1);  // a mirrored node still inverts
    scene->add_child(a);
    a->add_child(b);
    b->add_child(c);

    for (Vec2 p : {Vec2{0, 0}, Vec2{13.5f, -7}, Vec2{100, 250}}) {
        expect_near(c->convert_to_node_space(c->convert_to_world_space(p)), p);
        expect_near(c->convert_to_world_space(c->convert_to_node_space(p)), p);
    }
    // The world point of c's origin equals composing the parent transforms by hand.
    const Vec2 in_b = c->node_to_parent_transform().apply({});
    const Vec2 in_a = b->node_to_parent_transform().apply(in_b);
    expect_near(c->convert_to_world_space({}), a->convert_to_world_space(in_a));
}

TEST_F(Transforms, ZeroScaleGivesFinitePoints) {
    Node* n = Node::create();
    n->set_scale(0);
    const Vec2 p = n->convert_to_node_space({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(Transforms, BoundingBoxAndHitTestFollowTheTransform) {
    Node* n = Node::create();
    n->set_content_size({100, 50});
    n->set_anchor_point({0.5f, 0.5f});
    n->set_position(200, 200);
    n->set_rotation(90);
    scene->add_child(n);
    const Rect box = n->bounding_box();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_TRUE(n->hit_test({200, 245}));
    EXPECT_FALSE(n->hit_test({245, 200}));
}

TEST_F(Transforms, ChildrenOrderedByZThenArrival) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->add_child(a, 1);
    scene->add_child(b, 0);
    scene->add_child(c, 1);
    EXPECT_EQ(scene->children(), (std::vector<Node*>{b, a, c}));
    b->set_local_z_order(1);  // a re-ordered node goes after its equals
    EXPECT_EQ(scene->children(), (std::vector<Node*>{a, c, b}));
    EXPECT_EQ(scene->child_by_name(""), a);
}

TEST_F(Transforms, NamesAndTagsFindAndRemoveChildren) {
    // scene: panel{ button "button_play", deep{ label "label_level" } }, label "label_level" #7
    Node* panel = Node::create();
    scene->add_child(panel, 0, "panel");
    Node* button = Node::create();
    panel->add_child(button, 0, "button_play");
    Node* deep = Node::create();
    panel->add_child(deep, 1, "deep");
    Node* deep_label = Node::create();
    deep->add_child(deep_label, 0, "label_level");
    Node* top_label = Node::create();
    scene->add_child(top_label, 5, 7);
    top_label->set_name("label_level");

    // Depth first: the first child's whole subtree comes before the next child.
    EXPECT_EQ(scene->find_descendant("label_level"), deep_label);
    EXPECT_EQ(panel->find_descendant("panel"), panel);
    EXPECT_EQ(scene->find_descendant("missing"), nullptr);
    EXPECT_EQ(scene->child_by_name("label_level"), top_label);  // direct children only
    EXPECT_EQ(scene->child_by_name("button_play"), nullptr);
    EXPECT_EQ(scene->child_by_tag(7), top_label);
    EXPECT_EQ(scene->child_by_tag(8), nullptr);

    int fired = 0;
    button->run_action(Sequence::create({Delay::create(0.1), Call::create([&] { ++fired; })}));
    panel->remove_child_by_name("button_play");  // with clean-up: its pending call goes too
    scene->remove_child_by_tag(7);
    scene->remove_child_by_name("missing");  // nothing to remove
    backend.run_for(0.2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(panel->children(), (std::vector<Node*>{deep}));
    EXPECT_EQ(scene->children(), (std::vector<Node*>{panel}));
}

}  // namespace
}  // namespace engine::testing
