// Only the model writes the model's state: views, scenes and the program ask it (of_link,
// of_tick_second, the setters) and never assign a field of g themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "g->il_combo = 0", "g->screen_symbol[r][c] = -1", "++g->dialog_count", "g->time_left -= 1".
const std::regex& write_of_g() {
    static const std::regex pattern(
        R"((^|[^\w>.])g->\w+(\[[^\]]*\])*\s*([-+*/%|&]?=[^=]|\+\+|--)|(\+\+|--)g->\w+)");
    return pattern;
}

std::vector<std::string> writes_in(const fs::path& file) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (std::regex_search(line, write_of_g())) {
            found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

TEST(ModelWrites, ThePatternFindsEveryKindOfWrite) {
    for (const char* write : {"g->il_combo = 0;", "  g->screen_symbol[r][c] = -1;",
                              "++g->dialog_count;", "g->time_left -= 1;", "x(g->mode += \"1\")"}) {
        EXPECT_TRUE(std::regex_search(std::string(write), write_of_g())) << write;
    }
    for (const char* read : {"if (g->il_combo == 0)", "dialog->listener = this;",
                             "g->of_link(a, b);", "x = g->time_left;", "g->score_max >= 1"}) {
        EXPECT_FALSE(std::regex_search(std::string(read), write_of_g())) << read;
    }
}

TEST(ModelWrites, NoFileOutsideTheModelWritesG) {
    const fs::path root = MORVEK_SOURCE_DIR;
    std::vector<std::string> found;
    for (const char* top : {"src", "app", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file()) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            if (path.lexically_relative(root).string().rfind("src/model/", 0) == 0) continue;
            for (std::string& line : writes_in(path)) found.push_back(std::move(line));
        }
    }
    std::string text;
    for (const std::string& line : found) text += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "written outside src/model:" << text;
}

}  // namespace
