#pragma once

#include <string>

namespace app {

enum class ViewKind { layout, atlas, emitter, skeleton, font, picture, board, unknown };

// What a file is, by its extension and, for property lists, by its keys; names beginning
// with "board:" are board views.
ViewKind detect_view_kind(const std::string& file);
const char* view_kind_name(ViewKind kind);

}  // namespace app
