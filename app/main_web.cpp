// morvek in a browser: the game on the SDL backend's web port, its resources packed beside
// the page, its saved games in the browser's storage. No command line: the page is the same
// for every player.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/scene/director.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_web.h"
#include "engine/core/file_utils.h"
#include "game_entry.h"
#include "resource_root.h"
#include "scenes/required_layouts.h"
#include "storage/file_replace.h"

#ifdef MORVEK_WITH_DESKTOP_HOST
#include "host/desktop/desktop_host.h"
#include "host/desktop/engine_overlay_presenter.h"
#endif

namespace {

namespace web = engine::sdl::web;

// Where the build packs resources/ and where the saved games live (mounted on IndexedDB).
constexpr const char* kResourceRoot = "/resources/";
constexpr const char* kDataDir = "/data";

// Everything the game needs lives until the page goes; main() returns long before that.
struct Program {
    engine::sdl::SdlBackend* backend = nullptr;
#ifdef MORVEK_WITH_DESKTOP_HOST
    host::DesktopHost desktop;
    host::EngineOverlayPresenter presenter;
    std::optional<host::ScopedInstall> installed;
#endif
};

void start(bool lasting) {
    static Program program;
    engine::sdl::SdlOptions options;
    // The page's style sizes the canvas to the window, and SDL follows that size (at the
    // device pixel ratio) when it differs from the one asked for: a size no window has.
    options.window_size = {1, 1};
    options.keep_view_size = true;
    // Portrait, as on the desktop: a landscape window shows it between bars.
    options.max_view_aspect = 480.0f / 800.0f;
    options.writable_directory = kDataDir;
    if (lasting) options.on_writable_files_changed = [] { web::persist_storage(); };
    program.backend = new engine::sdl::SdlBackend(options);
    if (!program.backend->ok()) {
        web::show_message("Morvek cannot draw in this browser.");
        return;
    }
    engine::FileUtils::instance().set_writable_path(program.backend->writable_directory());
    // One tab per browser holds the game (the page's lock), so what a killed save left is
    // nobody's.
    const int directory = ::open(engine::FileUtils::instance().writable_path().c_str(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        remove_stale_temp_files(directory);
        ::close(directory);
    }
#ifdef MORVEK_WITH_DESKTOP_HOST
    program.desktop.set_presenter(&program.presenter);
    program.desktop.set_exit_handler([] { engine::Director::instance().request_quit(); });
    app::connect_desktop_host(program.desktop);
    program.installed.emplace(program.desktop);
#endif
    engine::Application& game = app::start_game_application({kResourceRoot, false});
    web::run_frames(game, *program.backend);
}

}  // namespace

int main() {
    const std::string missing = app::missing_game_file(kResourceRoot);
    if (!missing.empty()) {
        web::show_message("Morvek's data did not arrive whole (no " + missing +
                          "). Reload the page.");
        return 1;
    }
    engine::FileUtils::instance().set_resource_root(kResourceRoot);
    // As on the desktop: without these the game would show a menu without buttons.
    if (const std::string fault = required_layout_fault(); !fault.empty()) {
        std::fprintf(stderr, "morvek: the layout %s; the game cannot run without it\n",
                     fault.c_str());
        web::show_message("Morvek cannot run: its layout " + fault + ". Reload the page.");
        return 1;
    }
    web::mount_storage(kDataDir, start);
    return 0;
}
