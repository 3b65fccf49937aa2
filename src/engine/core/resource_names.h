#pragma once

#include <string>
#include <string_view>

namespace engine {

// Resource names: '/'-separated paths resolved against the resources root (FileUtils).

// A name a resource file may use for another file (a layout's pictures and inserts, an
// atlas's texture, a font's pages, an emitter's texture, a skeleton atlas's pages): relative,
// and without a ".." part or a NUL, so it stays inside the resources. Names the code itself
// passes (a test's absolute path) are not held to this.
bool is_contained_name(std::string_view name);

// The directory part of a name, with its trailing '/', or "" for a bare name.
std::string resource_directory(std::string_view name);

// Joins a file named inside a resource (an atlas's texture, a font's pages) to that
// resource's directory; "" when the file is not a contained name.
std::string resource_sibling(std::string_view resource, std::string_view file);

}  // namespace engine
