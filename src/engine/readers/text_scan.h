#pragma once

#include <string_view>

namespace engine {

// The text readers' one notion of blank: ASCII space, tab, CR, LF, form feed, vertical tab.
inline constexpr std::string_view kBlanks = " \t\r\n\f\v";

// The text without leading and trailing blanks.
constexpr std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace engine
