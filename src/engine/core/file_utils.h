#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Backend;

// Why a whole-file read gave nothing.
enum class FileReadError { none, missing, too_large, unreadable };

// Resource names and the writable directory.
class FileUtils {
public:
    static FileUtils& instance();

    // Directory that resource names are resolved against ("" = current directory).
    void set_resource_root(std::string directory);
    const std::string& resource_root() const { return resource_root_; }

    // Absolute paths stay as they are; other names are joined to the resource root.
    std::string full_path(std::string_view name) const;
    bool exists(std::string_view name) const;

    // The whole file, without logging: only a regular file of at most max_bytes is read
    // (never a directory, FIFO or device), judged on the open file.
    FileReadError read_file(std::string_view name, std::size_t max_bytes, std::string& out) const;
    // The whole file; empty with one log line when missing, unreadable or above max_bytes.
    std::vector<std::uint8_t> read_bytes(std::string_view name,
                                         std::size_t max_bytes = 64u << 20) const;
    std::string read_text(std::string_view name, std::size_t max_bytes = 64u << 20) const;

    // Where the game may write: absolute, always ends with a separator. An explicit setting
    // (command-line option, test) wins over the backend's directory.
    std::string writable_path() const;
    void set_writable_path(std::string directory);
    // No writable directory at all: writable_path() answers empty, so nothing is saved (the
    // directory could not be held for this process alone).
    void set_no_writable_path() { no_writable_path_ = true; }

    // Back to a fresh process: no resource root, no explicit writable directory.
    void reset();
    // Whose writable directory writable_path() answers when none was set; the director
    // hands it over with every backend it installs.
    void use_backend(Backend* backend) { backend_ = backend; }

private:
    Backend* backend_ = nullptr;
    std::string resource_root_;
    std::string writable_path_;
    bool no_writable_path_ = false;
};

}  // namespace engine
