#pragma once

#include <string>

#include "view_kind.h"

namespace engine {
class Scene;
}

namespace app {

// A scene showing one resource, fitted to the visible size: a layout playing its timeline
// in a loop, every frame of an atlas in a labelled grid, an emitter list running at the
// centre (restarted when it ends), a skeleton playing its animations in turn, a font's
// glyphs, or a picture. Null (after one log line) when the file cannot be shown.
engine::Scene* build_viewer_scene(const std::string& file, ViewKind kind);

}  // namespace app
