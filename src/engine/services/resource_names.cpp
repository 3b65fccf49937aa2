#include "engine/services/resource_names.h"

namespace engine {

std::string resource_directory(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string resource_sibling(std::string_view resource, std::string_view file) {
    if (!file.empty() && file.front() == '/') return std::string(file);
    return resource_directory(resource) + std::string(file);
}

}  // namespace engine
