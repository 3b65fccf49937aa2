#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

namespace engine::testing {

// A fresh directory for one test, removed when the test ends.
using TempDir = morvek_testing::ScratchDir;

// Resets the engine (scenes, caches, file utilities) when it goes, for tests that set
// engine state without a backend that would do it.
struct EngineResetOnExit {
    EngineResetOnExit() = default;
    ~EngineResetOnExit() { Director::instance().reset(); }
    EngineResetOnExit(const EngineResetOnExit&) = delete;
    EngineResetOnExit& operator=(const EngineResetOnExit&) = delete;
};

// A node kind that counts live instances, so tests see exactly when nodes are freed.
class Probe : public Node {
public:
    static Probe* create() { return make_node<Probe>(); }
    Probe() { ++live; }
    ~Probe() override { --live; }

    void on_exit() override {
        ++exits;
        Node::on_exit();
    }

    inline static int live = 0;
    int exits = 0;
};

// A headless engine with one running scene; fails the test on any warning unless
// the test expects it (clear log.lines() first).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::live = 0;
        scene = Scene::create();
        director().run_with_scene(scene);
        backend.step_frame();
    }

    void TearDown() override {
        if (!warnings_expected) {
            for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        }
    }

    static Director& director() { return Director::instance(); }

    LogCapture log;
    headless::HeadlessBackend backend;
    Scene* scene = nullptr;
    bool warnings_expected = false;
};

}  // namespace engine::testing
