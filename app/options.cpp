#include "options.h"

#include <algorithm>

#include "input_bounds.h"
#include "model/game_modes.h"
#include "play_script.h"

namespace app {

namespace {

// "WxH"; sizes below the minimum are raised (with a warning) so that a layout still fits.
bool parse_size(const std::string& text, ParseResult& r) {
    const auto x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !parse_whole(text.substr(0, x), 1, kMaxSide, w) ||
        !parse_whole(text.substr(x + 1), 1, kMaxSide, h)) {
        r.error = "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide) + ", got '" +
                  text + "'";
        return false;
    }
    if (w < kMinWidth || h < kMinHeight) {
        r.warnings.push_back("window " + text + " is below the smallest usable size; using " +
                             std::to_string(std::max<long>(w, kMinWidth)) + "x" +
                             std::to_string(std::max<long>(h, kMinHeight)));
    }
    r.options.width = static_cast<int>(std::max<long>(w, kMinWidth));
    r.options.height = static_cast<int>(std::max<long>(h, kMinHeight));
    r.options.size_given = true;
    return true;
}

}  // namespace

std::string help_text() {
    return "usage: morvek [options]\n"
           "\n"
           "Runs the game; with --view, shows one resource instead.\n"
           "\n"
           "  --size WxH          window size (default 480x800); the game's view is never\n"
           "                      wider than 3:5, a wider window shows it between bars\n"
           "  --fullscreen        start in fullscreen (F11 switches it on and off); the window's\n"
           "                      size, place and fullscreen state are remembered in the data\n"
           "                      directory for the next start\n"
           "  --data-dir DIR      writable directory (default: the per-user directory)\n"
           "  --resources DIR     resources root (default: share/morvek beside the program's\n"
           "                      folder when installed, else the repository's resources/)\n"
           "  --headless          no window: offscreen rendering, virtual time\n"
           "  --real-time         with --headless: the real clock, 60 frames a second, each\n"
           "                      one drawn (for timings)\n"
           "  --screenshot FILE   write a PNG of the frame, then quit\n"
           "  --after SECONDS     when to take the screenshot (virtual time when headless,\n"
           "                      real time with a window; default 0: the first frame;\n"
           "                      at most 3600)\n"
           "  --frames N          quit after N frames (1 to 216000: an hour at 60 a second)\n"
           "  --software          SDL's software renderer instead of the accelerated one\n"
           "  --demo-ads          show placeholder advertisements where the game offers them\n" +
           play_script_help() + autoplay_help() +
           "  --view FILE         show a resource: a layout (.csb, its timeline looping), an\n"
           "                      atlas or emitter list (.plist), a skeleton (.json), a bitmap\n"
           "                      font (.fnt) or a picture (.png, .jpg)\n"
           "  --view board:MODE   play a new board of mode " +
           game_mode_list("", " or ") +
           " on the game's board and\n"
           "                      status bar, without the game's scenes; it plays one link\n"
           "                      itself at 4 s (screenshots: --after 4.3)\n"
           "  --verbose           also print information and debug lines (by default only\n"
           "                      warnings and errors)\n"
           "  --version           the version, and the resources root that would be used\n"
           "  --help              this text\n"
           "\n"
           "Play with the mouse, by touch or with the keys. Tab, Shift+Tab and the arrows move\n"
           "the focus between the buttons, Enter or Space presses the focused one; P pauses, M\n"
           "and S switch the music and the sound. Escape (or Back) is the back key: in a level\n"
           "it pauses, on the pause menu it resumes, on the menu and in the viewer it quits.\n";
}

ParseResult parse_options(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::string autoplay_only;  // the last option that means something only to the autoplay
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-time") {
            o.real_time = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--demo-ads") {
            o.demo_ads = true;
        } else if (a == "--size") {
            if (!value(v) || !parse_size(v, r)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.data_dir)) return r;
        } else if (a == "--resources") {
            if (!value(o.resources)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--view") {
            if (!value(o.view)) return r;
        } else if (a == "--play") {
            if (!value(o.play)) return r;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--extras") {
            o.autoplay_options.extras = true;
            autoplay_only = a;
        } else if (a == "--levels" || a == "--seed") {
            long n = 0;
            if (!value(v)) return r;
            const bool seed = a == "--seed";
            const long high = seed ? 4294967295L : kMaxLevels;
            if (!parse_whole(v, seed ? 0 : 1, high, n)) {
                r.error = a + " wants a number from " + (seed ? "0" : "1") + " to " +
                          std::to_string(high) + ", got '" + v + "'";
                return r;
            }
            autoplay_only = a;
            if (seed) {
                o.autoplay_options.seed = static_cast<std::uint32_t>(n);
            } else {
                o.autoplay_options.levels = n;
            }
        } else if (a == "--modes") {
            autoplay_only = a;
            if (!value(v)) return r;
            if (r.error = parse_modes(v, o.autoplay_options.modes); !r.error.empty()) return r;
        } else if (a == "--fault") {
            autoplay_only = a;
            if (!value(v)) return r;
            if (r.error = parse_save_fault(v, o.autoplay_options.fault); !r.error.empty()) return r;
        } else if (a == "--after") {
            if (!value(v)) return r;
            if (!parse_seconds(v, o.after)) {
                r.error = "--after wants seconds from 0 to 3600, got '" + v + "'";
                return r;
            }
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            if (!parse_whole(v, 1, kMaxFrames, n)) {
                r.error = "--frames wants a count from 1 to " + std::to_string(kMaxFrames) +
                          ", got '" + v + "'";
                return r;
            }
            o.frames = n;
        } else {
            r.error = "unknown option '" + a + "' (try --help)";
            return r;
        }
    }
    if (!o.autoplay && !autoplay_only.empty()) {
        r.error = autoplay_only + " goes with --autoplay";
    } else if (o.autoplay && (!o.play.empty() || !o.view.empty())) {
        r.error = "--autoplay plays by itself; it goes with neither --play nor --view";
    } else if (!o.play.empty()) {
        if (!o.view.empty()) {
            r.error = "--play plays the game; it does not go with --view";
        } else if (std::string e = parse_play_script(o.play).error; !e.empty()) {
            r.error = e;
        }
    }
    return r;
}

}  // namespace app
