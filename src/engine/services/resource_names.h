#pragma once

#include <string>
#include <string_view>

namespace engine {

// Resource names: '/'-separated paths resolved against the resources root (FileUtils).

// The directory part of a name, with its trailing '/', or "" for a bare name.
std::string resource_directory(std::string_view name);

// Joins a file named inside a resource (an atlas's texture, a font's pages) to that
// resource's directory. Absolute names stay as they are.
std::string resource_sibling(std::string_view resource, std::string_view file);

}  // namespace engine
