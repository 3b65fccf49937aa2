#include "engine/core/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/core/backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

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
    no_writable_path_ = false;
}

void FileUtils::set_resource_root(std::string directory) {
    resource_root_ = with_separator(std::move(directory));
}

std::string FileUtils::full_path(std::string_view name) const {
    if (name.empty()) return {};
    if (name.front() == '/' || resource_root_.empty()) return std::string(name);
    return resource_root_ + std::string(name);
}

bool FileUtils::exists(std::string_view name) const {
    if (name.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(full_path(name), ec);
}

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the checks are made on the
// open file, so a file swapped after a look cannot slip through.
FileReadError FileUtils::read_file(std::string_view name, std::size_t max_bytes,
                                   std::string& out) const {
    const std::string path = full_path(name);
    if (path.empty()) return FileReadError::missing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileReadError::missing;
    struct stat info {};
    FileReadError error = FileReadError::none;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = FileReadError::missing;
    } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        error = FileReadError::too_large;
    }
    std::string bytes(error == FileReadError::none ? static_cast<std::size_t>(info.st_size) : 0,
                      '\0');
    for (std::size_t done = 0; error == FileReadError::none && done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) error = FileReadError::unreadable;
        done += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    ::close(fd);
    if (error == FileReadError::none) out = std::move(bytes);
    return error;
}

std::vector<std::uint8_t> FileUtils::read_bytes(std::string_view name,
                                                std::size_t max_bytes) const {
    std::string text;
    switch (read_file(name, max_bytes, text)) {
        case FileReadError::none:
            return {text.begin(), text.end()};
        case FileReadError::missing:
            log_warning("engine", "file not found: '" + std::string(name) + "'");
            break;
        case FileReadError::too_large:
            log_warning("engine", "file too large: '" + std::string(name) + "'");
            break;
        case FileReadError::unreadable:
            log_warning("engine", "file unreadable: '" + std::string(name) + "'");
            break;
    }
    return {};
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
    return ec ? std::string() : with_separator(absolute);
}

}  // namespace

std::string FileUtils::writable_path() const {
    if (no_writable_path_) return {};
    if (!writable_path_.empty()) return writable_path_;
    if (backend_) {
        return absolute_directory(backend_->writable_directory());
    }
    return {};
}

void FileUtils::set_writable_path(std::string directory) {
    writable_path_ = absolute_directory(directory);
}

}  // namespace engine
