#pragma once
// The flow tests' fixture: a headless engine (virtual clock, resources of the repository, a
// fresh writable directory), the recording host, the menu's preloading done, and helpers of
// flow_driver.h to play the real scenes. Fails a test on any warning it did not expect.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/panel_up.h"
#include "engine/headless/headless_backend.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "model/fresh_game.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/text_bmfont.h"
#include "flow_driver.h"
#include "host/recording_host.h"

namespace flow {

class FlowTest : public ::testing::Test {
public:
    // The screen the test runs on; set before SetUp (in the test's constructor).
    engine::Size view_size{480, 800};
    // Warnings a test provokes on purpose; any other fails it.
    bool warnings_expected = false;

    void SetUp() override {
        std::srand(1);
        engine::headless::HeadlessOptions options;
        options.view_size = view_size;
        options.resource_root = MORVEK_SOURCE_DIR "/resources/";
        backend = std::make_unique<engine::headless::HeadlessBackend>(options);
        engine::FileUtils::instance().set_writable_path(backend->writable_directory());
        director().create_view("flow");
        installed = std::make_unique<host::ScopedInstall>(host);
        preload_resources();
        backend->recorded_audio().clear_calls();
    }

    void TearDown() override {
        if (!warnings_expected) {
            for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        }
    }

    // Chooses the mode and pushes its game scene over a bare bottom scene.
    LayerGame* open_game(const std::string& mode = "1") {
        choose_mode(mode);
        return push_game();
    }

    // Steps frame by frame until done() holds; the seconds that took, or -1 after limit.
    static double seconds_until(const std::function<bool()>& done, double limit = 30.0) {
        const double start = director().clock();
        while (!done()) {
            if (director().clock() - start > limit) return -1.0;
            step_frame();
        }
        return director().clock() - start;
    }

    // The text of a stored key; empty when absent.
    std::string stored(const std::string& key) const {
        std::ifstream in(backend->writable_directory() + key, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Effects played since the last clear, by file name.
    std::vector<std::string> sounds() const { return backend->recorded_audio().effects_played(); }
    bool played(const std::string& file) const {
        for (const std::string& s : sounds()) {
            if (s == file) return true;
        }
        return false;
    }
    int times_played(const std::string& file) const {
        int n = 0;
        for (const std::string& s : sounds()) n += s == file;
        return n;
    }
    void clear_sounds() { backend->recorded_audio().clear_calls(); }

    // Host method names since the last clear.
    std::vector<std::string> host_methods() const { return host.methods(); }
    int host_count(const std::string& method) const {
        int n = 0;
        for (const std::string& m : host.methods()) n += m == method;
        return n;
    }

    bool is_visible(std::string_view name) const {
        engine::Node* node = find(name);
        return node && node->is_visible_in_tree();
    }

    // Declared so that they go in reverse: the host first, then the engine, g last.
    FreshGame fresh_game;
    engine::LogCapture log;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    host::RecordingHost host;
    std::unique_ptr<host::ScopedInstall> installed;
};

}  // namespace flow
