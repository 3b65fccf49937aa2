#include "view_kind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/readers/plist.h"
#include "engine/core/file_utils.h"

namespace app {

namespace {

// Lower-cased, so "A.PNG" counts as ".png". The unsigned char matters: std::tolower is undefined
// for negative values, which a plain char can hold.
std::string extension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// A list with both keys counts as an atlas, because "frames" is tested first; one with neither is
// unknown.
ViewKind plist_kind(const std::string& file) {
    const engine::PlistValue root =
        engine::load_plist(engine::FileUtils::instance().full_path(file));
    if (root.contains("frames")) return ViewKind::atlas;
    if (root.contains("maxParticles")) return ViewKind::emitter;
    return ViewKind::unknown;
}

}  // namespace

ViewKind detect_view_kind(const std::string& file) {
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    if (file.rfind("board:", 0) == 0) return ViewKind::board;
    const std::string ext = extension(file);
    if (ext == ".csb") return ViewKind::layout;
    if (ext == ".plist") return plist_kind(file);
    if (ext == ".json") return ViewKind::skeleton;
    if (ext == ".fnt") return ViewKind::font;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".webp")
        return ViewKind::picture;
    return ViewKind::unknown;
}

const char* view_kind_name(ViewKind kind) {
    // Without a default case, compilers that check switches over enums can warn when a new kind is
    // not handled here.
    switch (kind) {
        case ViewKind::layout:
            return "layout";
        case ViewKind::atlas:
            return "atlas";
        case ViewKind::emitter:
            return "emitter list";
        case ViewKind::skeleton:
            return "skeleton";
        case ViewKind::font:
            return "bitmap font";
        case ViewKind::picture:
            return "picture";
        case ViewKind::board:
            return "board";
        case ViewKind::unknown:
            break;
    }
    return "unknown";
}

}  // namespace app
