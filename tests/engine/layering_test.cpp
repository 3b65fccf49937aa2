// Every folder of src/ and app/ with the project headers it may include, so that each layer
// depends only on the layers under it: app -> scenes -> board -> ui -> model/storage/text/host ->
// engine. The engine's core never reaches its backends, and SDL and JNI stay in the folders
// made for them; the browser's differences (emscripten's headers) live in the SDL backend's
// sdl_web files alone. A folder without a row fails, so a new folder gets its rule on day one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Prefixes = std::vector<std::string>;

struct Rule {
    Prefixes allowed;  // include prefixes besides the folder's own files
    bool sdl = false;
    bool jni = false;
};

// The top folders of src/ that project includes start with.
const std::set<std::string> kProjectTops = {"engine", "model", "storage", "text", "host", "ui", "board", "scenes"};

const Prefixes kEngineCore = {"engine/core/",    "engine/scene/",   "engine/draw/",
                              "engine/actions/", "engine/readers/", "engine/widgets/",
                              "engine/layout/",  "engine/effects/"};

Prefixes with_core(Prefixes own) {
    own.insert(own.end(), kEngineCore.begin(), kEngineCore.end());
    return own;
}

const std::map<std::string, Rule>& rules() {
    static const std::map<std::string, Rule> table = [] {
        std::map<std::string, Rule> t;
        t["app"] = {
            {"scenes/", "board/", "ui/", "model/", "storage/", "text/", "host/", "engine/"}, true};
        t["src/scenes"] = {
            with_core({"scenes/", "board/", "ui/", "model/", "storage/", "text/", "host/"})};
        t["src/scenes/dialogs"] = t["src/scenes"];
        t["src/board"] = {with_core({"board/", "ui/", "model/", "storage/", "text/", "host/"})};
        t["src/ui"] = {with_core({"ui/", "model/", "storage/", "text/", "host/"})};
        t["src/model"] = {with_core({"model/", "storage/", "text/", "host/"})};
        t["src/storage"] = {with_core({"storage/", "text/"})};
        t["src/text"] = {{"text/"}};
        t["src/host"] = {with_core({"host/"})};
        t["src/host/desktop"] = t["src/host"];
        t["src/host/jni"] = {{"host/"}, false, true};
        for (const std::string& part : kEngineCore) {
            t["src/" + part.substr(0, part.size() - 1)] = {kEngineCore};
        }
        t["src/engine/headless"] = {with_core({"engine/headless/"}), true};
        t["src/engine/sdl"] = {with_core({"engine/sdl/"}), true};
        return t;
    }();
    return table;
}

bool is_source(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool allowed_by(const Prefixes& allowed, const std::string& name) {
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& p) { return name.starts_with(p); });
}

// The one place where the SDL backend meets the browser.
bool is_web_port(const std::string& file) {
    return file.starts_with("src/engine/sdl/sdl_web.");
}

// What one include line breaks, or empty.
std::string fault(const Rule& rule, const fs::path& root, const std::string& file, char open,
                  const std::string& name) {
    const fs::path dir = (root / file).parent_path();
    if (name.starts_with("SDL")) return rule.sdl ? "" : "SDL outside the backends";
    if (name.starts_with("emscripten")) {
        return is_web_port(file) ? "" : "emscripten outside the SDL backend's web port";
    }
    if (name == "jni.h") return rule.jni ? "" : "JNI outside the JNI host";
    if (open == '<') return "";
    if (name.starts_with("..") || name.starts_with("/")) return "relative include";
    const auto slash = name.find('/');
    if (slash == std::string::npos) {
        return fs::exists(dir / name) ? "" : "not a file of this folder";
    }
    if (!kProjectTops.contains(name.substr(0, slash))) return "";
    return allowed_by(rule.allowed, name) ? "" : "a layer this folder may not use";
}

// Every offence under root's src/ and app/, as "file:line: include (why)".
std::vector<std::string> offenders(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<std::string> out;
    for (const char* top : {"src", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !is_source(entry.path())) continue;
            const std::string folder =
                fs::relative(entry.path().parent_path(), root).generic_string();
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const auto rule = rules().find(folder);
            if (rule == rules().end()) {
                out.push_back(file + ": no layering rule for " + folder);
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string why =
                    fault(rule->second, root, file, m[1].str()[0], m[2].str());
                if (!why.empty()) {
                    out.push_back(file + ":" + std::to_string(number) + ": " + m[2].str() +
                                  " (" + why + ")");
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text;
}

TEST(Layering, EveryFolderIncludesOnlyTheLayersUnderIt) {
    const std::vector<std::string> found = offenders(MORVEK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " offending includes:" << listed(found);
}

// The check itself, on a planted tree: each kind of offence is caught and all are listed.
TEST(Layering, PlantedOffencesAreAllListed) {
    const engine::testing::TempDir temp;
    const fs::path root = temp.path();
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("src/ui/own.h", "#pragma once\n");
    write("src/ui/a.cpp",
          "#include \"own.h\"\n"
          "#include \"engine/scene/node.h\"\n"
          "#include \"model/morvek_manager.h\"\n"
          "#include <vector>\n"
          "#include \"board/panel_up.h\"\n"
          "  #  include <SDL.h>\n"
          "#include \"gone.h\"\n"
          "#include \"../model/pr.h\"\n");
    write("src/engine/scene/b.h", "#include \"engine/sdl/sdl_backend.h\"\n#include <jni.h>\n");
    write("src/engine/sdl/c.cpp", "#include <SDL.h>\n#include \"engine/sdl/c.h\"\n");
    write("src/engine/sdl/sdl_web.cpp", "#include <emscripten/html5.h>\n");
    write("src/engine/sdl/sdl_backend.cpp", "#include <emscripten.h>\n");
    write("src/gadgets/d.cpp", "#include <vector>\n");
    write("app/e.cpp", "#include \"scenes/layer_menu.h\"\n#include <SDL.h>\n");

    EXPECT_EQ(offenders(root), (std::vector<std::string>{
                                   "src/engine/scene/b.h:1: engine/sdl/sdl_backend.h (a layer "
                                   "this folder may not use)",
                                   "src/engine/scene/b.h:2: jni.h (JNI outside the JNI host)",
                                   "src/engine/sdl/sdl_backend.cpp:1: emscripten.h (emscripten "
                                   "outside the SDL backend's web port)",
                                   "src/gadgets/d.cpp: no layering rule for src/gadgets",
                                   "src/ui/a.cpp:5: board/panel_up.h (a layer this folder may "
                                   "not use)",
                                   "src/ui/a.cpp:6: SDL.h (SDL outside the backends)",
                                   "src/ui/a.cpp:7: gone.h (not a file of this folder)",
                                   "src/ui/a.cpp:8: ../model/pr.h (relative include)",
                               }));
}

}  // namespace
