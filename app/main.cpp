// morvek: the desktop program. Runs the game, or with --view shows one resource.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/sdl/sdl_backend.h"
#include "game_entry.h"
#include "options.h"
#include "play_script.h"
#include "resource_root.h"
#include "run_plan.h"
#include "scenes/required_layouts.h"
#include "storage/data_directory_lock.h"
#include "storage/storage_fault.h"
#include "viewer_application.h"
#include "window_state.h"

#ifdef MORVEK_WITH_DESKTOP_HOST
#include "host/desktop/desktop_host.h"
#include "host/desktop/engine_overlay_presenter.h"
#endif

namespace {

engine::sdl::SdlOptions backend_options(const app::Options& o) {
    engine::sdl::SdlOptions s;
    s.window_size = {static_cast<float>(o.width), static_cast<float>(o.height)};
    s.minimum_size = {static_cast<float>(app::kMinWidth), static_cast<float>(app::kMinHeight)};
    s.hidden = o.headless;
    s.virtual_clock = o.headless && !o.real_time;
    // Nobody listens to a headless run: no sound device is opened (and none complains).
    s.audio = !o.headless;
    s.software = o.software;
    s.fullscreen = o.fullscreen;
    s.writable_directory = o.data_dir;
    // The game lays its scenes out once for the view it starts with; a resized window shows
    // that view whole, scaled to fit. The viewer follows the window.
    s.keep_view_size = o.view.empty();
    // The game is laid out for portrait screens up to the design's 480 x 800: a wider window
    // (a landscape one) shows a portrait view between bars instead of a cut-off menu.
    if (s.keep_view_size) s.max_view_aspect = 480.0f / 800.0f;
    return s;
}

int run(const app::Options& options, const std::string& argv0) {
    const std::string root = app::find_resource_root(options.resources, argv0);
    if (options.view.empty()) {
        const std::string missing = app::missing_game_file(root);
        if (!missing.empty()) {
            std::cerr << "morvek: " << root << " does not hold the game's resources (no " << missing
                      << "); give their folder with --resources DIR\n";
            return 1;
        }
    }
    engine::FileUtils::instance().set_resource_root(root);
    if (options.view.empty()) {
        // Without these the game would show a menu without buttons or a board on nothing.
        if (const std::string fault = required_layout_fault(); !fault.empty()) {
            std::cerr << "morvek: the layout " << fault << "; the game cannot run without it\n";
            return 1;
        }
    }

    engine::sdl::SdlBackend backend(backend_options(options));
    if (!backend.ok()) {
        if (options.headless) {
            std::cerr << "morvek: SDL has no video driver to draw with, not even offscreen\n";
        } else {
            std::cerr << "morvek: no display to open a window on. To run without one, add "
                         "--headless, e.g. --headless --screenshot out.png --after 2\n";
        }
        return 1;
    }
    // Made (and any problem with it logged) now, not at the first save. The viewer saves
    // nothing, so it makes no data directory (a board view saves to a scratch one).
    if (options.view.empty()) {
        engine::FileUtils::instance().set_writable_path(backend.writable_directory());
    }
    // The window a player arranged comes back; headless runs and the viewer leave it alone.
    const bool keeps_window = !options.headless && options.view.empty();
    std::string data_dir =
        options.view.empty() ? engine::FileUtils::instance().writable_path() : std::string();
    // One game per data directory: a second one would overwrite the first one's saves.
    std::optional<DataDirectoryLock> data_lock;
    if (options.view.empty()) {
        data_lock.emplace(data_dir);
        if (data_lock->state() == DataDirectoryLock::State::busy) {
            std::cerr << "morvek: another morvek is already running on the data directory "
                      << data_dir << '\n';
            return 1;
        }
        if (!data_lock->held() && !data_dir.empty()) {
            // Unlocked, a save could tear another game's: nothing is read or written there.
            engine::log_warning("morvek", "cannot hold the data directory " + data_dir + " (" +
                                              data_lock->reason() +
                                              "): playing without saving");
            data_dir.clear();
        }
        // Nowhere to save (the backend has said why): nothing is read or written.
        if (data_dir.empty()) engine::FileUtils::instance().set_no_writable_path();
    }
#ifdef MORVEK_WITH_DESKTOP_HOST
    host::DesktopHost desktop;
    host::EngineOverlayPresenter presenter;
    // The autoplay takes and declines offers, so it needs them shown.
    desktop.set_demo_ads(options.demo_ads || options.autoplay);
    desktop.set_presenter(&presenter);
    // Exit comes from inside a frame: end the loop after it, never mid-frame.
    desktop.set_exit_handler([] { engine::Director::instance().request_quit(); });
    app::connect_desktop_host(desktop);
    host::ScopedInstall installed(desktop);
#endif
    if (!options.view.empty()) {
        app::ViewerApplication viewer(app::resolve_view_file(options.view));
        return app::run_with_plan(viewer, backend, app::plan_for(options));
    }
    std::optional<app::PlayScript> script;
    if (!options.play.empty()) {
        app::PlayScript::Hooks hooks;
        hooks.shot = [](const std::string& file) {
            if (!engine::Director::instance().screenshot(file)) return false;
            engine::log_info("morvek", "screenshot " + file);
            return true;
        };
        hooks.resize = [&backend](int width, int height) { backend.resize_window(width, height); };
        script.emplace(app::parse_play_script(options.play).steps, std::move(hooks));
    }
    std::optional<app::Autoplay> autoplay;
    if (options.autoplay) {
        app::AutoplayOptions autoplay_options = options.autoplay_options;
        autoplay_options.data_dir = engine::FileUtils::instance().writable_path();
        autoplay.emplace(autoplay_options, std::cout);
#ifdef MORVEK_WITH_DESKTOP_HOST
        autoplay->set_overlay_check([&desktop] { return desktop.overlay_open(); });
#endif
    }
    if (keeps_window && !data_dir.empty()) {
        if (auto remembered = app::read_window_state(data_dir)) {
            if (options.size_given) {
                remembered->width = options.width;
                remembered->height = options.height;
            }
            backend.set_placement(*remembered);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    engine::Application& game = app::start_game_application({root, options.demo_ads});
    const int code = app::run_with_plan(
        game, backend,
        app::plan_for(options, script ? &*script : nullptr, autoplay ? &*autoplay : nullptr));
    if (keeps_window && !data_dir.empty() && backend.has_view()) {
        app::write_window_state(data_dir, backend.placement());
    }
    app::end_game_application();
    if (autoplay) {
        autoplay->print_summary(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parse_options(args);
    if (!parsed.error.empty()) {
        std::cerr << "morvek: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::help_text();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "morvek " MORVEK_VERSION "\nresources "
                  << app::find_resource_root(parsed.options.resources, argc > 0 ? argv[0] : "")
                  << '\n';
        return 0;
    }
    // A player reads warnings and errors; the rest is for whoever asks.
    engine::set_stderr_log_level(parsed.options.verbose ? engine::LogLevel::debug
                                                        : engine::LogLevel::warning);
    for (const std::string& w : parsed.warnings) std::cerr << "morvek: " << w << '\n';
    if (const char* fault = std::getenv(app::kSaveFaultVariable)) {
        const std::optional<WriteFault> kind = app::parse_write_fault(fault);
        if (!kind) {
            std::cerr << "morvek: " << app::kSaveFaultVariable << " wants open or write, got '"
                      << fault << "'\n";
            return 2;
        }
        set_write_fault(*kind);
    }
    return run(parsed.options, argc > 0 ? argv[0] : "morvek");
}
