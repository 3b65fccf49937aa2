#include "engine/services/file_utils.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/scene/director.h"
#include "engine/services/log.h"

namespace engine {

namespace {

// An empty directory stays empty rather than becoming "/", which would point at the file system
// root.
std::string with_separator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::reset() {
    resource_root_.clear();
    writable_path_.clear();
}

void FileUtils::set_resource_root(std::string directory) {
    resource_root_ = with_separator(std::move(directory));
}

// The parts are joined as plain text: root "assets/" and name "a.png" give "assets/a.png", and any
// ".." in the name is kept.
std::string FileUtils::full_path(std::string_view name) const {
    if (name.empty()) return {};
    if (name.front() == '/' || resource_root_.empty()) return std::string(name);
    return resource_root_ + std::string(name);
}

bool FileUtils::exists(std::string_view name) const {
    if (name.empty()) return false;
    // The error_code overload makes a failed lookup return false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(full_path(name), ec);
}

std::vector<std::uint8_t> FileUtils::read_bytes(std::string_view name,
                                                std::size_t max_bytes) const {
    const std::string path = full_path(name);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        log_warning("engine", "file not found: '" + std::string(name) + "'");
        return {};
    }
    if (size > max_bytes) {
        log_warning("engine", "file too large: '" + std::string(name) + "'");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        log_warning("engine", "file unreadable: '" + std::string(name) + "'");
        return {};
    }
    return bytes;
}

std::string FileUtils::read_text(std::string_view name, std::size_t max_bytes) const {
    const std::vector<std::uint8_t> bytes = read_bytes(name, max_bytes);
    return {bytes.begin(), bytes.end()};
}

namespace {

// Absolute, so that writes (relative to the working directory) and reads (which resolve
// relative names against the resource root) name the same file.
std::string absolute_directory(const std::string& directory) {
    if (directory.empty() || directory.front() == '/') return with_separator(directory);
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(directory, ec).string();
    // If the working directory can't be resolved, the result is empty rather than a relative path.
    return ec ? std::string() : with_separator(absolute);
}

}  // namespace

// The backend is asked on each call until a path is set explicitly, and the result is empty when
// there is neither.
std::string FileUtils::writable_path() const {
    if (!writable_path_.empty()) return writable_path_;
    if (Backend* backend = Director::instance().backend()) {
        return absolute_directory(backend->writable_directory());
    }
    return {};
}

// Setting an empty directory brings back the backend's choice.
void FileUtils::set_writable_path(std::string directory) {
    writable_path_ = absolute_directory(directory);
}

}  // namespace engine
