#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autoplay_options.h"

namespace app {

// What the command line asked for.
struct Options {
    int width = 480;  // window units
    int height = 800;
    bool size_given = false;  // --size: it wins over the remembered window's size
    bool fullscreen = false;
    std::string data_dir;
    std::string resources;
    bool headless = false;
    bool real_time = false;  // headless on the real clock
    std::string screenshot;
    double after = 0;  // seconds before the screenshot
    std::optional<long> frames;
    bool software = false;
    bool demo_ads = false;
    std::string view;
    std::string play;  // --play steps (play_script.h)
    bool autoplay = false;
    AutoplayOptions autoplay_options;
    bool help = false;
    bool version = false;
    bool verbose = false;  // info and debug lines too, not only warnings and errors
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the command line was wrong
    std::vector<std::string> warnings;
};

inline constexpr int kMinWidth = 120;
inline constexpr int kMinHeight = 200;
inline constexpr int kMaxSide = 8192;

ParseResult parse_options(const std::vector<std::string>& args);
std::string help_text();

}  // namespace app
