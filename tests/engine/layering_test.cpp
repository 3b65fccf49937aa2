// Every folder of src/ and app/ with the project headers it may include, so that each layer
// depends only on the layers under it: app -> scenes -> board -> ui -> model/storage/text/host ->
// engine. Inside the engine each part has its own row (core at the bottom, the backends on
// top), and no folder may reach back, through any chain of real includes, to one that
// includes it. SDL and JNI stay in the folders made for them; the browser's differences
// (emscripten's headers) live in the SDL backend's sdl_web files alone. A folder without a
// row fails, so a new folder gets its rule on day one.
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

// SDL and JNI have flags of their own because their headers do not start with a project folder and
// so cannot be listed as prefixes. Both are forbidden unless a row says otherwise.
struct Rule {
    Prefixes allowed;  // include prefixes besides the folder's own files
    bool sdl = false;
    bool jni = false;
};

// The top folders of src/ that project includes start with.
const std::set<std::string> kProjectTops = {"engine", "model", "storage", "text", "host", "ui", "board", "scenes"};

struct EnginePart {
    std::string name;
    std::vector<std::string> uses;  // the parts it may include besides its own
    bool sdl = false;
};

// The engine's parts, each above the parts it uses (docs/engine.md shows the same arrows).
const std::vector<EnginePart>& engine_parts() {
    static const std::vector<EnginePart> parts = {
        {"core", {}},
        {"readers", {"core"}},
        {"scene", {"core"}},
        {"draw", {"core", "readers", "scene"}},
        {"actions", {"core", "scene", "draw"}},
        {"widgets", {"core", "scene", "draw", "readers"}},
        {"effects", {"core", "scene", "draw", "readers"}},
        {"layout", {"core", "scene", "draw", "readers", "actions", "widgets"}},
        {"sdl_surface", {"core"}, true},
        {"headless", {"core", "scene", "sdl_surface"}, true},
        {"sdl", {"core", "scene", "sdl_surface"}, true},
    };
    return parts;
}

// What the game may use of the engine: every part but the backends.
const Prefixes kEngineCore = {"engine/core/",    "engine/scene/",   "engine/draw/",
                              "engine/actions/", "engine/readers/", "engine/widgets/",
                              "engine/layout/",  "engine/effects/"};

// Works on its own copy of the list, so kEngineCore stays unchanged between rows.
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
        for (const EnginePart& part : engine_parts()) {
            Rule& rule = t["src/engine/" + part.name];
            rule.allowed.push_back("engine/" + part.name + "/");
            for (const std::string& used : part.uses) rule.allowed.push_back("engine/" + used + "/");
            rule.sdl = part.sdl;
        }
        return t;
    }();
    return table;
}

bool is_source(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Relies on the closing slash: "ui/" matches "ui/a.h" but not "uikit/a.h". An empty list allows
// nothing.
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

struct IncludeLine {
    int number;
    char open;
    std::string name;
};

struct Source {
    std::string folder;
    std::string file;
    std::vector<IncludeLine> includes;
};

// Every source file under root's src/ and app/ with its include lines.
std::vector<Source> sources(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<Source> out;
    for (const char* top : {"src", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !is_source(entry.path())) continue;
            Source source{fs::relative(entry.path().parent_path(), root).generic_string(),
                          fs::relative(entry.path(), root).generic_string(),
                          {}};
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (std::regex_search(line, m, include)) {
                    source.includes.push_back({number, m[1].str()[0], m[2].str()});
                }
            }
            out.push_back(std::move(source));
        }
    }
    return out;
}

// Every offence under root's src/ and app/, as "file:line: include (why)".
std::vector<std::string> offenders(const fs::path& root) {
    std::vector<std::string> out;
    for (const Source& source : sources(root)) {
        const auto rule = rules().find(source.folder);
        if (rule == rules().end()) {
            out.push_back(source.file + ": no layering rule for " + source.folder);
            continue;
        }
        for (const IncludeLine& include : source.includes) {
            const std::string why =
                fault(rule->second, root, source.file, include.open, include.name);
            if (!why.empty()) {
                out.push_back(source.file + ":" + std::to_string(include.number) + ": " +
                              include.name + " (" + why + ")");
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The folder a project include names ("engine/draw/x.h" is src/engine/draw), or empty for
// the folder's own files and outside headers.
std::string included_folder(const IncludeLine& include) {
    if (include.open != '"') return "";
    const auto last = include.name.rfind('/');
    if (last == std::string::npos || include.name.starts_with("..")) return "";
    if (!kProjectTops.contains(include.name.substr(0, include.name.find('/')))) return "";
    return "src/" + include.name.substr(0, last);
}

// Folder -> folder it includes -> the first line that does.
using Arrows = std::map<std::string, std::map<std::string, std::string>>;

Arrows arrows(const fs::path& root) {
    Arrows out;
    for (const Source& source : sources(root)) {
        for (const IncludeLine& include : source.includes) {
            const std::string to = included_folder(include);
            if (to.empty() || to == source.folder) continue;
            out[source.folder].emplace(to, source.file + ":" + std::to_string(include.number));
        }
    }
    return out;
}

// Groups of folders that reach one another through includes (strongly connected
// components, Tarjan's walk), each with the arrows inside it.
class Rings {
public:
    explicit Rings(const Arrows& arrows) : arrows_(arrows) {
        for (const auto& [from, to] : arrows_) {
            if (!index_.contains(from)) visit(from);
        }
        std::sort(found_.begin(), found_.end());
    }
    const std::vector<std::string>& found() const { return found_; }

private:
    void visit(const std::string& folder) {
        index_[folder] = low_[folder] = next_++;
        stack_.push_back(folder);
        on_stack_.insert(folder);
        if (const auto out = arrows_.find(folder); out != arrows_.end()) {
            for (const auto& [to, where] : out->second) {
                if (!index_.contains(to)) {
                    visit(to);
                    low_[folder] = std::min(low_[folder], low_[to]);
                } else if (on_stack_.contains(to)) {
                    low_[folder] = std::min(low_[folder], index_[to]);
                }
            }
        }
        if (low_[folder] != index_[folder]) return;
        std::set<std::string> ring;
        std::string member;
        do {
            member = stack_.back();
            stack_.pop_back();
            on_stack_.erase(member);
            ring.insert(member);
        } while (member != folder);
        if (ring.size() > 1) found_.push_back(describe(ring));
    }

    std::string describe(const std::set<std::string>& ring) const {
        std::string text = "ring of " + std::to_string(ring.size()) + " folders:";
        for (const std::string& from : ring) {
            for (const auto& [to, where] : arrows_.at(from)) {
                if (ring.contains(to)) text += "\n    " + from + " -> " + to + " (" + where + ")";
            }
        }
        return text;
    }

    const Arrows& arrows_;
    std::map<std::string, int> index_;
    std::map<std::string, int> low_;
    std::vector<std::string> stack_;
    std::set<std::string> on_stack_;
    std::vector<std::string> found_;
    int next_ = 0;
};

std::vector<std::string> cycles(const fs::path& root) {
    return Rings(arrows(root)).found();
}

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text;
}

// A scratch tree to plant sources in.
struct PlantedTree {
    engine::testing::TempDir temp;
    fs::path root() const { return temp.path(); }
    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((root() / file).parent_path());
        std::ofstream(root() / file) << text;
    }
};

TEST(Layering, EveryFolderIncludesOnlyTheLayersUnderIt) {
    // The root comes from a macro that the build has to define for this test.
    const std::vector<std::string> found = offenders(MORVEK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " offending includes:" << listed(found);
}

// Computed from the includes themselves, so it holds even where a row is too generous.
TEST(Layering, NoFolderReachesBackToOneThatIncludesIt) {
    const std::vector<std::string> found = cycles(MORVEK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " include cycles:" << listed(found);
}

// Every engine part has a row, and the rows themselves stand one way.
TEST(Layering, EnginePartsEachHaveARow) {
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(MORVEK_SOURCE_DIR) / "src/engine")) {
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    }
    std::set<std::string> rows;
    Arrows allowed;
    for (const EnginePart& part : engine_parts()) {
        rows.insert(part.name);
        for (const std::string& used : part.uses) allowed[part.name][used] = "row";
    }
    EXPECT_EQ(folders, rows);
    EXPECT_TRUE(Rings(allowed).found().empty()) << listed(Rings(allowed).found());
}

// The check itself, on a planted tree: each kind of offence is caught and all are listed.
TEST(Layering, PlantedOffencesAreAllListed) {
    const PlantedTree tree;
    tree.write("src/ui/own.h", "#pragma once\n");
    tree.write("src/ui/a.cpp",
          "#include \"own.h\"\n"
          "#include \"engine/scene/node.h\"\n"
          "#include \"model/morvek_manager.h\"\n"
          "#include <vector>\n"
          "#include \"board/panel_up.h\"\n"
          "  #  include <SDL.h>\n"
          "#include \"gone.h\"\n"
          "#include \"../model/pr.h\"\n");
    tree.write("src/engine/scene/b.h", "#include \"engine/sdl/sdl_backend.h\"\n#include <jni.h>\n");
    tree.write("src/engine/sdl/c.cpp", "#include <SDL.h>\n#include \"engine/sdl/c.h\"\n");
    tree.write("src/engine/sdl/sdl_web.cpp", "#include <emscripten/html5.h>\n");
    tree.write("src/engine/sdl/sdl_backend.cpp", "#include <emscripten.h>\n");
    tree.write("src/gadgets/d.cpp", "#include <vector>\n");
    tree.write("app/e.cpp", "#include \"scenes/layer_menu.h\"\n#include <SDL.h>\n");

    EXPECT_EQ(offenders(tree.root()), (std::vector<std::string>{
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

// The cycle check on a planted tree: a ring of three folders is found with one include for
// each arrow; a folder that only uses the ring stays out of it.
TEST(Layering, PlantedRingIsFoundWithItsArrows) {
    const PlantedTree tree;
    tree.write("src/engine/draw/a.h", "#include \"engine/readers/b.h\"\n");
    tree.write("src/engine/readers/b.cpp", "#include \"engine/scene/c.h\"\n");
    tree.write("src/engine/scene/c.cpp", "#include <vector>\n#include \"engine/draw/a.h\"\n");
    tree.write("src/ui/d.cpp", "#include \"engine/draw/a.h\"\n#include \"own.h\"\n");

    EXPECT_EQ(cycles(tree.root()),
              (std::vector<std::string>{
                  "ring of 3 folders:"
                  "\n    src/engine/draw -> src/engine/readers (src/engine/draw/a.h:1)"
                  "\n    src/engine/readers -> src/engine/scene (src/engine/readers/b.cpp:1)"
                  "\n    src/engine/scene -> src/engine/draw (src/engine/scene/c.cpp:2)"}));
}

}  // namespace
