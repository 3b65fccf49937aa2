// The engine core and the game stay free of SDL: only the backend folders and the
// desktop program may include it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(Layering, NoSdlIncludeOutsideTheBackends) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(MORVEK_SOURCE_DIR) / "src";
    const std::regex include_sdl(R"(^\s*#\s*include\s*[<"]SDL)");
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        if (rel.starts_with("engine/headless/") || rel.starts_with("engine/sdl/")) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (std::regex_search(line, include_sdl)) offenders.push_back(rel + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << offenders.front();
}

}  // namespace
