#include "engine/core/resource_names.h"

#include <algorithm>

namespace engine {

std::string resource_directory(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

bool is_contained_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string resource_sibling(std::string_view resource, std::string_view file) {
    if (!is_contained_name(file)) return {};
    return resource_directory(resource) + std::string(file);
}

}  // namespace engine
