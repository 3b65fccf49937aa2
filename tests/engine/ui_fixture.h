#pragma once

#include <fstream>
#include <string>

#include "engine/readers/bmfont_cache.h"
#include "engine/services/file_utils.h"
#include "engine/readers/layout_loader.h"
#include "engine_fixture.h"

namespace engine::testing {

// An engine test whose resources are the UI fixtures; documents written by a test go to the
// writable directory and are loaded by their absolute paths.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        previous_root_ = FileUtils::instance().resource_root();
        FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/tests/engine/fixtures");
        clear_layout_cache();
        BMFontCache::instance().clear();
        EngineTest::SetUp();
    }

    void TearDown() override {
        EngineTest::TearDown();
        clear_layout_cache();
        BMFontCache::instance().clear();
        FileUtils::instance().set_resource_root(previous_root_);
    }

    std::string write_file(const std::string& name, const std::string& text) {
        const std::string path = backend.writable_dir() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Window pixels (y down) of an engine point.
    static Vec2 window(Vec2 p) { return {p.x, 800 - p.y}; }

private:
    std::string previous_root_;
};

}  // namespace engine::testing
