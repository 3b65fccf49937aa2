#pragma once
// UTF-8 to UTF-16 for host strings. Java strings are UTF-16; going through UTF-16 rather than
// the JVM's "modified UTF-8" keeps embedded NULs, characters beyond U+FFFF and bad bytes safe.

#include <string>
#include <string_view>

namespace host {

// Each ill-formed sequence (its maximal valid prefix, as Unicode recommends) becomes one U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace host
