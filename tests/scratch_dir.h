#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace morvek_testing {

// A new directory of the test's own under the temporary directory ($TMPDIR), made with
// mkdtemp so that no other run, checkout or user can hold its name, and removed with all it
// holds when the object goes, even when an assertion ends the test early. The path ends with
// a separator; it is empty when no directory could be made.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "morvek-test-") {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty() && !kept_) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // Left in place when the test ends, for a person to look at what a failure made.
    void keep() { kept_ = true; }
    // A name inside the directory.
    std::filesystem::path operator/(const std::string& name) const {
        return std::filesystem::path(path_) / name;
    }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace morvek_testing
