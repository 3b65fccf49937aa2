#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// File reading and warnings for the effect readers (property lists, emitters, skeletons).
namespace engine {

// Reads a whole file (a resource name or a path) of at most max_bytes; false when missing,
// unreadable or larger.
bool effects_read_file(const std::string& path, std::size_t max_bytes, std::string& out);

// One warning line under the given tag.
void effects_log_warning(std::string_view tag, const std::string& message);

}  // namespace engine
