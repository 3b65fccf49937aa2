// A seeded random driver that changes the scene graph from inside actions, touch and key
// handlers and button clicks, and checks the tree, the scene stack and the live node count
// after every frame. Meant to run under AddressSanitizer and LeakSanitizer.
// MORVEK_STRESS_SEEDS=n runs n seeds (MORVEK_STRESS_FIRST_SEED, MORVEK_STRESS_FRAMES too).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/widgets/button.h"
#include "engine/effects/emitter_config.h"
#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine/scene/layer.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/retained.h"
#include "engine/draw/sprite.h"
#include "engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVEK_STRESS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEK_STRESS_ASAN 1
#endif
#endif
#ifdef MORVEK_STRESS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::testing {
namespace {

// Every node the driver makes, by id; a node leaves when it is freed.
struct Registry {
    std::unordered_map<int, Node*> nodes;
    std::unordered_set<int> cancelled_tags;  // actions stopped by clean-up or on purpose
    int next_id = 0;
    int live = 0;
    // Marks order events against frames: 2n inside frame n, 2n + 1 after it.
    int mark = 0;
    // What ran, summed over the seeds, to see that the driver reaches its paths.
    int calls = 0, clicks = 0, touches = 0, keys = 0, scene_changes = 0, exits = 0;
    // Game code in a leave-stage call, now and then (set by the driver).
    std::function<void(int id)> on_exit;
};
Registry registry;

struct Tracked {
    int id = 0;
    int cleanups = 0;
    int paused_at = -1;
    int exited_at = -1;
    std::vector<int> action_tags;
};

Tracked* tracked(Node* n) {
    return dynamic_cast<Tracked*>(n);
}

template <class T>
class Counted : public T, public Tracked {
public:
    template <class... A>
    explicit Counted(A&&... args) : T(std::forward<A>(args)...) {
        id = ++registry.next_id;
        registry.nodes[id] = this;
        ++registry.live;
    }
    ~Counted() override {
        registry.nodes.erase(id);
        --registry.live;
    }
    void cleanup() override {
        ++cleanups;
        for (int tag : action_tags) registry.cancelled_tags.insert(tag);
        action_tags.clear();
        T::cleanup();
    }
    void on_exit() override {
        exited_at = registry.mark;
        T::on_exit();
        if (registry.on_exit) registry.on_exit(id);
    }
};

Node* lookup(int id) {
    auto it = registry.nodes.find(id);
    return it == registry.nodes.end() ? nullptr : it->second;
}

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

unsigned current_seed = 0;
#ifdef MORVEK_STRESS_ASAN
void print_seed_on_death() {
    std::fprintf(stderr, "stress: failing seed %u\n", current_seed);
}
#endif

class StressRun {
public:
    StressRun(unsigned seed, headless::HeadlessBackend& backend) : rng_(seed), backend_(backend) {}

    void run(int frames) {
        registry.on_exit = [this](int id) {
            if (!chance(5)) return;
            ++registry.exits;
            node_op(relative_of(id), id);
        };
        Scene* first = make_scene();
        queue_change(Change::run, first);
        for (int f = 0; f < frames && !::testing::Test::HasFailure(); ++f) {
            frame_ = f;
            const int ops = pick(4);
            for (int i = 0; i < ops; ++i) top_level_op();
            step();
        }
    }

private:
    enum class Change { run, push, pop, replace };
    struct Pending {
        Change change;
        int scene;
    };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int random_z() { return pick(5) - 2; }
    // One random draw per statement: argument order differs between compilers, and a seed
    // must replay the same run with any of them.
    void add_random_child(Node* parent, int depth) {
        Node* child = make_node_of_random_kind(depth);
        parent->add_child(child, random_z());
    }
    Vec2 random_point() { return {uniform(-20, 500), uniform(-20, 820)}; }

    Director& director() { return Director::instance(); }

    // ---- making nodes ----

    Node* make_node_of_random_kind(int depth) {
        Node* n = nullptr;
        switch (pick(6)) {
            case 0:
            case 1:
                n = make_node<Counted<Node>>();
                break;
            case 2:
                n = make_node<Counted<Sprite>>();
                break;
            case 3:
                n = make_button();
                break;
            case 4:
                n = make_node<Counted<Layer>>();
                break;
            case 5: {
                EmitterConfig config;
                config.max_particles = 1 + pick(20);
                config.duration = chance(50) ? -1.0f : uniform(0.0f, 0.5f);
                config.life = {uniform(0.0f, 0.3f), 0.1f};
                auto* p = make_node<Counted<ParticleSystem>>(config);
                p->set_auto_remove_on_finish(chance(70));
                n = p;
                break;
            }
        }
        n->set_position(random_point());
        n->set_content_size({uniform(10, 300), uniform(10, 300)});
        if (chance(30)) add_touch_listener(n);
        if (chance(10)) add_key_listener(n);
        if (chance(40)) run_random_action(n);
        if (depth > 0) {
            const int kids = pick(4);
            for (int i = 0; i < kids; ++i) add_random_child(n, depth - 1);
        }
        return n;
    }

    Node* make_button() {
        auto* b = make_node<Counted<Button>>();
        const int id = tracked(b)->id;
        b->set_click_listener([this, id](Button* clicked) {
            Node* self = lookup(id);
            ++registry.clicks;
            if (self != clicked) ADD_FAILURE() << "click for a freed button " << id;
            if (!clicked->is_running()) ADD_FAILURE() << "click for a button off stage " << id;
            callback_ops(id);
        });
        return b;
    }

    Scene* make_scene() {
        auto* s = make_node<Counted<Scene>>();
        const int kids = 1 + pick(4);
        for (int i = 0; i < kids; ++i) add_random_child(s, 2);
        return s;
    }

    // ---- listeners ----

    void add_touch_listener(Node* n) {
        const int id = tracked(n)->id;
        const int cleanups = tracked(n)->cleanups;
        auto listener = TouchListener::create();
        listener->set_swallow_touches(chance(50));
        const bool claims = chance(70);
        const int act_on = pick(4);  // 0 began, 1 moved, 2 ended, 3 began and ended
        auto check = [id, cleanups](const char* phase) -> Node* {
            Node* self = lookup(id);
            if (!self) {
                ADD_FAILURE() << phase << " for a freed node " << id;
                return nullptr;
            }
            if (tracked(self)->cleanups != cleanups)
                ADD_FAILURE() << phase << " for a node cleaned up since " << id;
            if (!self->is_running()) ADD_FAILURE() << phase << " for a node off stage " << id;
            return self;
        };
        listener->on_began = [this, id, claims, act_on, check](const Touch& t) {
            ++registry.touches;
            Node* self = check("began");
            if (!self) return false;
            if (self->is_paused()) ADD_FAILURE() << "began for a paused node " << id;
            if (!self->is_visible_in_tree()) ADD_FAILURE() << "began for a hidden node " << id;
            const bool hit = claims || self->hit_test(t.location);
            if (act_on == 0 || act_on == 3) callback_ops(id);
            return hit;
        };
        listener->on_moved = [this, id, act_on, check](const Touch&) {
            if (check("moved") && act_on == 1) callback_ops(id);
        };
        listener->on_ended = [this, id, act_on, check](const Touch&) {
            if (check("ended") && (act_on == 2 || act_on == 3)) callback_ops(id);
        };
        listener->on_cancelled = [check](const Touch&) { check("cancelled"); };
        director().event_dispatcher().add_listener(listener, n);
    }

    void add_key_listener(Node* n) {
        const int id = tracked(n)->id;
        auto listener = KeyListener::create();
        listener->on_key_released = [this, id](const KeyEvent&) {
            ++registry.keys;
            Node* self = lookup(id);
            if (!self) {
                ADD_FAILURE() << "key for a freed node " << id;
                return;
            }
            if (!self->is_running()) ADD_FAILURE() << "key for a node off stage " << id;
            callback_ops(id);
        };
        director().event_dispatcher().add_listener(listener, n);
    }

    // ---- actions ----

    ActionPtr make_action(int owner, int tag, int depth) {
        const int kind = depth > 0 ? pick(10) : pick(6);
        switch (kind) {
            case 0:
                return Delay::create(uniform(0, 0.2f));
            case 1:
            case 2:
                return Call::create([this, owner, tag] {
                    ++registry.calls;
                    if (registry.cancelled_tags.count(tag))
                        ADD_FAILURE() << "call of a stopped action " << tag << " on " << owner;
                    Node* self = lookup(owner);
                    if (!self) {
                        ADD_FAILURE() << "call on a freed node " << owner;
                        return;
                    }
                    // Pausing or leaving the stage earlier in this frame may let the rest of
                    // a sequence finish its step; from an earlier frame on, nothing runs.
                    const Tracked* t = tracked(self);
                    if (self->is_paused() && t->paused_at < registry.mark)
                        ADD_FAILURE() << "call on a node paused before this frame " << owner;
                    if (!self->is_running() && t->exited_at < registry.mark)
                        ADD_FAILURE() << "call on a node off stage before this frame " << owner;
                    callback_ops(owner);
                });
            case 3:
                return MoveTo::create(0.3, random_point());
            case 4:
                return FadeOut::create(uniform(0, 0.3f));
            case 5:
                return RemoveSelf::create(chance(50));
            case 6:
            case 7: {
                std::vector<ActionPtr> parts;
                const int n = 2 + pick(3);
                for (int i = 0; i < n; ++i) parts.push_back(make_action(owner, tag, depth - 1));
                return Sequence::create(std::move(parts));
            }
            case 8: {
                std::vector<ActionPtr> parts;
                const int n = 2 + pick(2);
                for (int i = 0; i < n; ++i) parts.push_back(make_action(owner, tag, depth - 1));
                return Spawn::create(std::move(parts));
            }
            default:
                return RepeatForever::create(Sequence::create(
                    {Delay::create(uniform(0.01f, 0.2f)), make_action(owner, tag, depth - 1)}));
        }
    }

    void run_random_action(Node* n) {
        Tracked* t = tracked(n);
        const int tag = ++next_tag_;
        ActionPtr action = make_action(t->id, tag, 2);
        action->set_tag(tag);
        t->action_tags.push_back(tag);
        n->run_action(std::move(action));
    }

    // ---- picking nodes ----

    static void collect(Node* n, std::vector<Node*>& out) {
        out.push_back(n);
        for (Node* c : n->children()) collect(c, out);
    }

    Node* random_node_in_running_scene() {
        Node* s = director().running_scene();
        // Now and then a covered or pending scene: moves between scenes cross the stage.
        if (chance(15)) {
            std::vector<int> scenes = stack_;
            for (const Pending& p : pending_) {
                if (p.scene) scenes.push_back(p.scene);
            }
            if (!scenes.empty())
                s = lookup(scenes[static_cast<std::size_t>(pick(static_cast<int>(scenes.size())))]);
        }
        if (!s) return nullptr;
        std::vector<Node*> all;
        collect(s, all);
        return all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    }

    // The calling node, its parent, a sibling, a child, its layer or anyone in the scene.
    Node* relative_of(int id) {
        Node* self = lookup(id);
        if (!self) return random_node_in_running_scene();
        switch (pick(7)) {
            case 0:
            case 1:
                return self;
            case 2:
                return self->parent() ? self->parent() : self;
            case 3:
                if (Node* p = self->parent()) {
                    const auto& sib = p->children();
                    return sib[static_cast<std::size_t>(pick(static_cast<int>(sib.size())))];
                }
                return self;
            case 4:
                if (!self->children().empty()) {
                    const auto& kids = self->children();
                    return kids[static_cast<std::size_t>(pick(static_cast<int>(kids.size())))];
                }
                return self;
            case 5:
                for (Node* n = self; n; n = n->parent()) {
                    if (dynamic_cast<Layer*>(n)) return n;
                }
                return self;
            default:
                return random_node_in_running_scene();
        }
    }

    static bool is_ancestor_or_self(const Node* a, const Node* n) {
        for (; n; n = n->parent()) {
            if (n == a) return true;
        }
        return false;
    }

    // ---- operations ----

    void callback_ops(int id) {
        const int n = 1 + pick(2);
        for (int i = 0; i < n; ++i) node_op(relative_of(id), id);
    }

    void node_op(Node* n, int caller) {
        if (!n) return;
        const bool is_scene = dynamic_cast<Scene*>(n) != nullptr;
        switch (pick(16)) {
            case 0:
            case 1:
                add_random_child(n, 1);
                break;
            case 2:
            case 3:
                if (!is_scene) n->remove_from_parent(chance(60));
                break;
            case 4:
                n->remove_all_children(chance(70));
                break;
            case 5:
            case 6:
                if (!is_scene) reparent(n, relative_of(caller));
                break;
            case 7:
                stop_all(n);
                break;
            case 8:
                if (Tracked* t = tracked(n); !t->action_tags.empty()) {
                    const int tag = t->action_tags[static_cast<std::size_t>(
                        pick(static_cast<int>(t->action_tags.size())))];
                    if (n->action_by_tag(tag)) registry.cancelled_tags.insert(tag);
                    n->stop_action_by_tag(tag);
                }
                break;
            case 9:
                if (n->is_paused()) {
                    n->resume();
                } else {
                    n->pause();
                    tracked(n)->paused_at = registry.mark;
                }
                break;
            case 10:
            case 11:
                run_random_action(n);
                break;
            case 12:
                if (!is_scene) n->set_visible(!n->is_visible() || chance(50));
                break;
            case 13:
                if (!is_scene) n->set_local_z_order(pick(5) - 2);
                break;
            case 14:
                add_touch_listener(n);
                break;
            default:
                if (chance(30)) scene_op();
                break;
        }
    }

    void stop_all(Node* n) {
        Tracked* t = tracked(n);
        for (int tag : t->action_tags) registry.cancelled_tags.insert(tag);
        t->action_tags.clear();
        n->stop_all_actions();
    }

    void reparent(Node* n, Node* to) {
        if (!to || is_ancestor_or_self(n, to)) return;
        // Outside a step or dispatch a release frees at once, and the leave-stage call may
        // drop either node: code there must hold them.
        const bool busy = director().is_busy();
        const Retained<Node> hold(busy ? nullptr : n), hold_to(busy ? nullptr : to);
        n->remove_from_parent(chance(30));
        const int z = random_z();
        // The leave-stage call may have put it under the target already.
        if (!n->parent() && !is_ancestor_or_self(n, to)) to->add_child(n, z);
    }

    void scene_op() {
        switch (pick(5)) {
            case 0:
            case 1:
                queue_change(Change::push, make_scene());
                break;
            case 2:
                queue_change(Change::pop, nullptr);
                break;
            default:
                queue_change(Change::replace, make_scene());
                break;
        }
        if (chance(30)) scene_op();  // several changes in one frame
    }

    void queue_change(Change change, Scene* scene) {
        const int id = scene ? tracked(scene)->id : 0;
        switch (change) {
            case Change::run:
                director().run_with_scene(scene);
                break;
            case Change::push:
                director().push_scene(scene);
                break;
            case Change::pop:
                director().pop_scene();
                break;
            case Change::replace:
                director().replace_scene(scene);
                break;
        }
        pending_.push_back({change, id});
        ++registry.scene_changes;
    }

    void top_level_op() {
        switch (pick(10)) {
            case 0:
            case 1:
                backend_.tap(random_point());
                break;
            case 2:
                if (touch_down_) {
                    backend_.touch_up(random_point());
                } else {
                    backend_.touch_down(random_point());
                }
                touch_down_ = !touch_down_;
                break;
            case 3:
                if (touch_down_) backend_.touch_move(random_point());
                if (chance(20)) {
                    backend_.touch_down(random_point(), 1);  // a second finger, briefly
                    backend_.touch_up(random_point(), 1);
                }
                break;
            case 4:
                backend_.release_key(chance(50) ? KeyCode::back : KeyCode::backspace);
                break;
            case 5:
                if (chance(20)) scene_op();
                break;
            case 6:
                tap_a_button();
                break;
            default: {
                // Outside a step a leave-stage call may free the node at once: hold it.
                const Retained<Node> hold(random_node_in_running_scene());
                node_op(hold.get(), 0);
                break;
            }
        }
    }

    void tap_a_button() {
        Scene* s = director().running_scene();
        if (!s) return;
        std::vector<Node*> all;
        collect(s, all);
        std::erase_if(all, [](Node* n) { return !dynamic_cast<Button*>(n); });
        if (all.empty()) return;
        Node* b = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        const Size size = b->content_size();
        backend_.tap(b->convert_to_world_space({size.width / 2, size.height / 2}));
    }

    // ---- the frame and its checks ----

    void step() {
        std::vector<Pending> applied;
        applied.swap(pending_);
        registry.mark += 1;  // inside this frame
        backend_.step_frame();
        registry.mark += 1;  // after it
        for (const Pending& p : applied) {
            switch (p.change) {
                case Change::run:
                case Change::replace:
                    if (!stack_.empty()) stack_.pop_back();
                    stack_.push_back(p.scene);
                    break;
                case Change::push:
                    stack_.push_back(p.scene);
                    break;
                case Change::pop:
                    if (stack_.size() >= 2) stack_.pop_back();
                    break;
            }
        }
        check();
    }

    void check_tree(Node* n, bool running, std::unordered_set<const Node*>& seen) {
        if (!seen.insert(n).second) {
            ADD_FAILURE() << "node reachable twice";
            return;
        }
        Tracked* t = tracked(n);
        if (!t || lookup(t->id) != n) ADD_FAILURE() << "node in the tree is not a live driver node";
        if (n->is_running() != running)
            ADD_FAILURE() << "node " << (t ? t->id : -1) << " running " << n->is_running()
                          << ", expected " << running;
        for (Node* c : n->children()) {
            if (c->parent() != n) ADD_FAILURE() << "child's parent does not point back";
            check_tree(c, running, seen);
        }
    }

    void check() {
        SCOPED_TRACE(::testing::Message() << "frame " << frame_);
        ASSERT_EQ(director().scene_count(), stack_.size());
        Scene* running = director().running_scene();
        ASSERT_EQ(running, stack_.empty() ? nullptr : lookup(stack_.back()));
        std::unordered_set<const Node*> seen;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            Node* s = lookup(stack_[i]);
            ASSERT_NE(s, nullptr) << "scene on the stack was freed";
            check_tree(s, i + 1 == stack_.size(), seen);
        }
        for (const Pending& p : pending_) {
            if (!p.scene) continue;
            Node* s = lookup(p.scene);
            ASSERT_NE(s, nullptr) << "pending scene was freed";
            check_tree(s, false, seen);
        }
        if (registry.live != static_cast<int>(seen.size())) {
            ::testing::Message m;
            for (const auto& [id, n] : registry.nodes) {
                if (seen.count(n)) continue;
                const Tracked* parent = n->parent() ? tracked(n->parent()) : nullptr;
                m << "\n  node " << id << " " << typeid(*n).name() << " references "
                  << n->reference_count() << " parent " << (parent ? parent->id : 0)
                  << (n->is_running() ? " running" : "");
            }
            ADD_FAILURE() << "nodes outside every tree:" << m;
        }
    }

    std::mt19937 rng_;
    headless::HeadlessBackend& backend_;
    std::vector<int> stack_;
    std::vector<Pending> pending_;
    int next_tag_ = 0;
    int frame_ = 0;
    bool touch_down_ = false;
};

TEST(Stress, RandomTreeChangesFromCallbacksKeepOwnershipSound) {
#ifdef MORVEK_STRESS_ASAN
    __asan_set_death_callback(print_seed_on_death);
#endif
    const int seeds = env_int("MORVEK_STRESS_SEEDS", 20);
    const int first = env_int("MORVEK_STRESS_FIRST_SEED", 1);
    const int frames = env_int("MORVEK_STRESS_FRAMES", 300);
    for (int s = first; s < first + seeds; ++s) {
        current_seed = static_cast<unsigned>(s);
        SCOPED_TRACE(::testing::Message() << "seed " << s);
        Registry totals = registry;
        registry = Registry{};
        registry.calls = totals.calls;
        registry.clicks = totals.clicks;
        registry.touches = totals.touches;
        registry.keys = totals.keys;
        registry.scene_changes = totals.scene_changes;
        registry.exits = totals.exits;
        {
            LogCapture log;
            headless::HeadlessBackend backend;
            StressRun(current_seed, backend).run(frames);
            registry.on_exit = nullptr;  // the driver goes before the last scenes end
        }
        EXPECT_EQ(registry.live, 0) << "nodes left after shutdown";
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "stress: failing seed %d\n", s);
            break;
        }
    }
    std::printf(
        "stress: seeds %d..%d, %d frames each: %d calls, %d clicks, %d touches, %d keys, "
        "%d scene changes, %d leave-stage calls\n",
        first, first + seeds - 1, frames, registry.calls, registry.clicks, registry.touches,
        registry.keys, registry.scene_changes, registry.exits);
}

}  // namespace
}  // namespace engine::testing
