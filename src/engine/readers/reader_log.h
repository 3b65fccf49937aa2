#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one warning line a rejecting reader writes: "<source>: <what>" under the reader's tag.
void log_reader_error(std::string_view tag, std::string_view source, std::string_view what);

// Reads a whole resource (a name resolved against the resource root) of at most max_bytes.
// On failure writes one line under `tag` naming the file and why, and returns false.
bool read_resource_text(std::string_view tag, std::string_view name, std::size_t max_bytes,
                        std::string& out);

// Deepest nesting of JSON brackets outside strings. Readers check it before parsing, so a
// hostile document cannot make the JSON reader or a walk over its result recurse without bound.
int json_nesting_depth(std::string_view text);

// The directory part of a resource name, with its trailing '/', or "" for a bare name.
std::string resource_directory(std::string_view name);

// Joins a file named inside a resource to that resource's directory (absolute names stay).
std::string resource_sibling(std::string_view resource, std::string_view file);

}  // namespace engine
