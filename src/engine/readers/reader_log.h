#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one warning line a rejecting reader writes: "<source>: <what>" under the reader's tag.
void log_reader_error(std::string_view tag, std::string_view source, std::string_view what);

// Reads a whole resource (a name resolved against the resource root) of at most max_bytes for
// a reader. On failure writes one line under the reader's tag naming the file and why, and
// returns false.
bool read_resource_text(std::string_view tag, std::string_view name, std::size_t max_bytes,
                        std::string& out);

}  // namespace engine
