#pragma once
// The program launched as the host launches it (entry point, view attributes, launch), on the
// headless backend with the shipped resources and a recording host. The data directory
// outlives relaunches, so a test can check what the next run reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "host/recording_host.h"
#include "model/fresh_game.h"
#include "scenes/morvek_application.h"
#include "ui/pui.h"

namespace flow {

namespace fs = std::filesystem;

inline const std::string kResources = MORVEK_SOURCE_DIR "/resources";

// Every sound and atlas step of the shipped list, then the end of loading.
inline double shipped_preload_seconds() {
    return 15 * 0.03 + 5 * 0.2 + 0.5;
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_dir = make_temp_dir("morvek-flow-data-");
        resources = kResources;
    }

    void TearDown() override {
        morvek_native_release();
        backend.reset();
        if (!warnings_expected) {
            for (const std::string& w : log.warnings()) ADD_FAILURE() << "unexpected: " << w;
        }
        std::error_code ec;
        for (const std::string& dir : temp_dirs_) fs::remove_all(dir, ec);
    }

    // The host's start-up: the entry point, then the engine asks for the view and launches.
    void launch(engine::Size view = {480, 800}) {
        morvek_native_release();
        backend.reset();
        engine::headless::HeadlessOptions options;
        options.view_size = view;
        options.resource_root = resources;
        options.writable_directory = data_dir;
        backend.emplace(options);
        engine::FileUtils::instance().set_writable_path(data_dir);
        morvek_native_init(nullptr);
        MorvekApplication* application = morvek_native_application();
        ASSERT_NE(application, nullptr);
        application->init_view_attributes();
        ASSERT_TRUE(application->did_finish_launching());
    }

    // Launch, then wait out the loading panel.
    void launch_to_menu(engine::Size view = {480, 800}) {
        launch(view);
        backend->step_frame();
        backend->run_for(shipped_preload_seconds() + 0.05);
        ASSERT_NE(find("button_play1"), nullptr) << "no menu after loading";
    }

    static engine::Director& director() { return engine::Director::instance(); }

    engine::Node* find(const char* name) const {
        return PUI::of_find_by_name(director().running_scene(), name);
    }

    // A tap on the middle of a named node of the running scene.
    void tap(const char* name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_TRUE(node->is_visible_in_tree()) << name << " is hidden";
        const engine::Size size = node->content_size();
        backend->tap(node->convert_to_world_space({size.width / 2, size.height / 2}));
    }

    std::string stored(const std::string& key) const {
        std::ifstream in(data_dir + key, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void store(const std::string& key, const std::string& text) const {
        std::ofstream(data_dir + key, std::ios::binary) << text;
    }

    std::string make_temp_dir(const std::string& prefix) {
        std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary directory";
        temp_dirs_.push_back(pattern);
        return pattern + "/";
    }

    // A resources root like the shipped one whose preload list holds `list` (none: no list).
    void use_preload_list(const std::optional<std::string>& list) {
        const std::string root = make_temp_dir("morvek-flow-res-");
        for (const auto& entry : fs::directory_iterator(kResources)) {
            if (entry.path().filename() == "config") continue;
            fs::create_directory_symlink(entry.path(), root + entry.path().filename().string());
        }
        if (list) {
            fs::create_directory(root + "config");
            std::ofstream(root + "config/apple_preload", std::ios::binary) << *list;
        }
        resources = root;
    }

    std::vector<std::string> host_methods() const { return host.methods(); }
    long host_count(const std::string& method) const {
        const auto all = host.methods();
        return std::count(all.begin(), all.end(), method);
    }

    FreshGame fresh_game;
    engine::LogCapture log;
    host::RecordingHost host;
    host::ScopedInstall installed{host};
    std::optional<engine::headless::HeadlessBackend> backend;
    std::string data_dir;
    std::string resources;
    bool warnings_expected = false;

private:
    std::vector<std::string> temp_dirs_;
};

}  // namespace flow
