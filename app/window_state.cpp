#include "window_state.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_utils.h"
#include "options.h"
#include "storage/file_replace.h"

namespace app {

namespace {

// Places beyond this are no desktop's: the file was edited or damaged.
constexpr int kMaxCoordinate = 4 * kMaxSide;

std::optional<int> bounded(const nlohmann::json& doc, const char* key, int low, int high) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < low || v > high) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::optional<engine::sdl::WindowPlacement> parse_window_state(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto x = bounded(doc, "x", -kMaxCoordinate, kMaxCoordinate);
    const auto y = bounded(doc, "y", -kMaxCoordinate, kMaxCoordinate);
    const auto w = bounded(doc, "width", 1, kMaxSide);
    const auto h = bounded(doc, "height", 1, kMaxSide);
    const auto full = doc.find("fullscreen");
    if (!x || !y || !w || !h || full == doc.end() || !full->is_boolean()) return std::nullopt;
    return engine::sdl::WindowPlacement{*x, *y, *w, *h, true, full->get<bool>()};
}

std::string window_state_text(const engine::sdl::WindowPlacement& p) {
    const nlohmann::json doc = {{"x", p.x},
                                {"y", p.y},
                                {"width", p.width},
                                {"height", p.height},
                                {"fullscreen", p.fullscreen}};
    return doc.dump(1) + "\n";
}

std::optional<engine::sdl::WindowPlacement> read_window_state(const std::string& data_dir) {
    std::string text;
    // A window's state is a few lines; anything long is not one.
    if (engine::FileUtils::instance().read_file(data_dir + kWindowStateFile, 4096, text) !=
        engine::FileReadError::none) {
        return std::nullopt;
    }
    return parse_window_state(text);
}

bool write_window_state(const std::string& data_dir, const engine::sdl::WindowPlacement& placement) {
    if (placement.width <= 0 || placement.height <= 0) return false;
    const std::string text = window_state_text(placement);
    return replace_file(data_dir + kWindowStateFile, text.data(), text.size());
}

}  // namespace app
