#include "engine/sdl/sdl_web.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/scene/application.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/core/log.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace engine::sdl::web {

namespace {

constexpr const char* kTag = "web";

struct Storage {
    std::function<void(bool)> loaded;
    bool syncing = false;
    bool again = false;
    bool warned = false;
};

Storage& storage() {
    static Storage s;
    return s;
}

struct Loop {
    Application* application = nullptr;
    SdlBackend* backend = nullptr;
    bool back_pending = false;  // a back step went to the game and has not been answered
    // Milliseconds of script each frame took, since the last reset (for measuring).
    std::vector<float> frame_ms;
    std::string stats;
};

Loop& loop() {
    static Loop l;
    return l;
}

void warn_once(const std::string& text) {
    Storage& s = storage();
    if (s.warned) return;
    s.warned = true;
    log_warning(kTag, text);
    show_warning(text);
}

void push_app_event(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void push_back_key() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void finish() {
    Loop& l = loop();
    emscripten_cancel_main_loop();
    if (l.application) l.application->end();
    l.application = nullptr;
    if (l.back_pending) {
        // The player stepped back out of the game: let the browser go where they asked.
        EM_ASM(history.back());
        return;
    }
    show_message("Morvek has closed. Reload the page to play again.");
}

void frame(void*) {
    Loop& l = loop();
    if (!l.application) return;
    const double start = emscripten_get_now();
    l.application->frame();
    if (l.frame_ms.size() < 100000) {
        l.frame_ms.push_back(static_cast<float>(emscripten_get_now() - start));
    }
    if (!l.application->running()) finish();
}

// Hidden tabs get no animation frames: the game hears of it at once, so that it pauses and
// its music stops now, not when the tab comes back.
EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    push_app_event(event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND);
    if (event->hidden) frame(nullptr);
    return EM_FALSE;
}

}  // namespace

}  // namespace engine::sdl::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void morvek_web_storage_loaded(int ok) {
    using namespace engine::sdl::web;
    if (!ok) {
        warn_once("This browser keeps no saved games here (storage is off or full): "
                  "you can play, but progress is not kept.");
    }
    auto done = std::move(storage().loaded);
    storage().loaded = nullptr;
    if (done) done(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void morvek_web_storage_synced(int ok) {
    using namespace engine::sdl::web;
    Storage& s = storage();
    s.syncing = false;
    if (!ok) {
        warn_once("Saving failed (browser storage full or denied): you can play on, but "
                  "progress is not kept.");
    }
    if (s.again) {
        s.again = false;
        persist_storage();
    }
}

// The browser's back step, caught by the history entry the page keeps on top.
EMSCRIPTEN_KEEPALIVE void morvek_web_back() {
    using namespace engine::sdl::web;
    loop().back_pending = true;
    push_back_key();
}

// The frames' script times since the last reset, as JSON (milliseconds); reset starts anew.
EMSCRIPTEN_KEEPALIVE const char* morvek_web_frame_stats(int reset) {
    using namespace engine::sdl::web;
    Loop& l = loop();
    std::vector<float> ms = l.frame_ms;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (const float m : ms) sum += m;
    const auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))];
    };
    char text[160];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%zu,\"mean\":%.3f,\"median\":%.3f,\"p95\":%.3f,\"max\":%.3f}",
                  ms.size(), ms.empty() ? 0.0 : sum / static_cast<double>(ms.size()), at(0.5),
                  at(0.95), ms.empty() ? 0.0 : static_cast<double>(ms.back()));
    l.stats = text;
    if (reset) l.frame_ms.clear();
    return l.stats.c_str();
}

}  // extern "C"

namespace engine::sdl::web {

void mount_storage(const std::string& directory, std::function<void(bool lasting)> done) {
    storage().loaded = std::move(done);
    // IDBFS keeps the directory's files in IndexedDB; populating first means the game reads
    // what the last visit saved.
    EM_ASM(
        {
            var path = UTF8ToString($0);
            try {
                FS.mkdirTree(path);
                // IDBFS asserts (ends the program) where there is no IndexedDB at all.
                if (typeof indexedDB == "undefined" || !indexedDB) {
                    console.warn('morvek: this browser has no IndexedDB');
                    _morvek_web_storage_loaded(0);
                    return;
                }
                FS.mount(IDBFS, {}, path);
            } catch (e) {
                console.warn('morvek: cannot mount the saved games: ' + e);
                _morvek_web_storage_loaded(0);
                return;
            }
            try {
                FS.syncfs(true, function(err) {
                    if (err) console.warn('morvek: cannot read the saved games: ' + err);
                    _morvek_web_storage_loaded(err ? 0 : 1);
                });
            } catch (e) {
                console.warn('morvek: cannot read the saved games: ' + e);
                _morvek_web_storage_loaded(0);
            }
        },
        directory.c_str());
}

void persist_storage() {
    Storage& s = storage();
    if (s.syncing) {
        s.again = true;
        return;
    }
    s.syncing = true;
    EM_ASM({
        try {
            FS.syncfs(false, function(err) {
                if (err) console.warn('morvek: cannot keep the saved games: ' + err);
                _morvek_web_storage_synced(err ? 0 : 1);
            });
        } catch (e) {
            console.warn('morvek: cannot keep the saved games: ' + e);
            _morvek_web_storage_synced(0);
        }
    });
}

bool run_frames(Application& application, SdlBackend& backend) {
    Loop& l = loop();
    if (!application.begin(backend)) {
        show_message("Morvek could not start in this browser.");
        return false;
    }
    l.application = &application;
    l.backend = &backend;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility);
    // A history entry of our own on top: the browser's back step (a phone's back button)
    // comes back as popstate and goes to the game as its back key.
    EM_ASM({
        if (!history.state || !history.state.morvek) history.pushState({morvek : 1}, "");
        window.addEventListener('popstate', function() {
            history.pushState({morvek : 1}, "");
            _morvek_web_back();
        });
    });
    // 0 frames per second: the browser's animation frames; no simulated infinite loop, so
    // the caller returns and the runtime stays alive.
    emscripten_set_main_loop_arg(frame, nullptr, 0, EM_FALSE);
    return true;
}

void show_message(const std::string& text) {
    EM_ASM(
        {
            var text = UTF8ToString($0);
            if (Module.morvekMessage) Module.morvekMessage(text);
            else console.log(text);
        },
        text.c_str());
}

void show_warning(const std::string& text) {
    EM_ASM(
        {
            var text = UTF8ToString($0);
            if (Module.morvekWarning) Module.morvekWarning(text);
        },
        text.c_str());
}

}  // namespace engine::sdl::web
