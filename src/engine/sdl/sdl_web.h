#pragma once
// The SDL backend in a browser (emscripten): the only place that knows it. The page calls the
// program once per animation frame, so nothing may block; storage lives in memory and is
// made lasting in the browser's IndexedDB; page visibility is the app's background and
// foreground, and the history's back step is the back key.

#include <functional>
#include <string>

namespace engine {
class Application;
}

namespace engine::sdl {

class SdlBackend;

namespace web {

// Mounts the browser's lasting storage on directory and fills it from there. done runs once,
// from a later browser task, when the directory can be read: lasting is false when the
// browser keeps nothing (storage denied, a private window), and the page has shown its one
// warning then.
void mount_storage(const std::string& directory, std::function<void(bool lasting)> done);
// Writes the mounted directory back to lasting storage; a call while one is under way is
// folded into one more after it. A failure (storage full) is one warning for the whole run.
void persist_storage();

// Launches the application and runs its frames from the browser's animation frames until
// it quits; returns at once. After a quit the page says so (or goes back in the history,
// when the quit came from the back step). False when the launch failed.
bool run_frames(Application& application, SdlBackend& backend);

// Shows text on the page in place of the game (no display, the game ended).
void show_message(const std::string& text);
// One line over the game that it plays on without something (saving).
void show_warning(const std::string& text);

}  // namespace web
}  // namespace engine::sdl
