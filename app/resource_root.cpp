#include "resource_root.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

// A resources folder is recognised by its atlases.
bool looks_like_resources(const fs::path& dir) {
    // With an error code, an unreadable path counts as no instead of throwing.
    std::error_code ec;
    return fs::is_directory(dir / "tex", ec);
}

std::string as_root(const fs::path& dir) {
    std::string s = fs::absolute(dir).lexically_normal().string();
    // "/a/b" and "/a/b/" both give "/a/b/".
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

fs::path executable_dir(const std::string& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc, argv0 is resolved against the current directory.
    if (ec || self.empty()) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

std::string missing_game_file(const std::string& root) {
    static const char* const kNeeded[] = {"config/apple_preload", "csb_ui1/panel_menu.csb",
                                          "csb_ui1/layer_game.csb", "tex/map_tex.plist",
                                          "tex/symbol_tex.plist"};
    for (const char* name : kNeeded) {
        std::error_code ec;
        // Returns the first absent name; empty means all were found.
        if (!fs::is_regular_file(fs::path(root) / name, ec)) return name;
    }
    return {};
}

std::string find_resource_root(const std::string& given, const std::string& argv0) {
    if (!given.empty()) return as_root(given);
    std::vector<fs::path> candidates;
    fs::path dir = executable_dir(argv0);
    // An installed tree: PREFIX/bin/morvek beside PREFIX/share/morvek, wherever PREFIX is.
    candidates.push_back(dir.parent_path() / "share" / "morvek");
    // build/<dir>/app/morvek: the repository is three levels up.
    for (int up = 0; up < 5 && !dir.empty(); ++up) {
        candidates.push_back(dir / "resources");
        dir = dir.parent_path();
    }
#ifdef MORVEK_SOURCE_DIR
    candidates.push_back(fs::path(MORVEK_SOURCE_DIR) / "resources");
#endif
    candidates.push_back(fs::current_path() / "resources");
    for (const fs::path& c : candidates) {
        if (looks_like_resources(c)) return as_root(c);
    }
    return as_root(fs::current_path());
}

}  // namespace app
