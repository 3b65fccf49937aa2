#pragma once
// A tiny 3 × 5 dot font, so the desktop overlays can write their few words with plain quads.

#include <functional>
#include <string_view>

namespace host {

struct DotFont {
    static constexpr int kColumns = 3;
    static constexpr int kRows = 5;
    static constexpr int kAdvance = 4;  // columns per character, spacing included
    static constexpr int kLineAdvance = 7;

    // Calls dot(column, row) for each lit dot of one line; row 0 is the top, column counts from
    // the first character. Lower case is drawn as upper case; unknown characters as '?'.
    static void for_each_dot(std::string_view line, const std::function<void(int, int)>& dot);
    // Width of a line in dot columns.
    static int width(std::string_view line);
};

}  // namespace host
