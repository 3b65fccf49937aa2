#pragma once

#include <fstream>
#include <string>

#include "engine/layout/layout_loader.h"
#include "engine/core/file_utils.h"
#include "engine_fixture.h"

namespace engine::testing {

// An engine test whose resources are the UI fixtures; documents written by a test go to the
// writable directory and are loaded by their absolute paths. The backend's reset at the end
// forgets the root and every cached document.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/tests/engine/fixtures");
        EngineTest::SetUp();
    }

    std::string write_file(const std::string& name, const std::string& text) {
        const std::string path = backend.writable_directory() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Window pixels (y down) of an engine point.
    static Vec2 window(Vec2 p) { return {p.x, 800 - p.y}; }
};

}  // namespace engine::testing
