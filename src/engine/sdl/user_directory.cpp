#include "engine/sdl/user_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

bool absolute(const char* value) {
    return value && value[0] == '/';
}

// Made with every missing parent; true when it is a directory now.
bool make_directories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

// A shared folder (/tmp) lets anyone make the name first: judged on the open directory, so a
// link or another user's folder swapped in is refused, not followed.
std::string private_directory(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot make " + path;
        return {};
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = path + " is not a directory of its own";
        return {};
    }
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                    info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
    ::close(fd);
    if (!ok) {
        why = path + " belongs to someone else or is open to others";
        return {};
    }
    return path;
}

}  // namespace

UserDirectory find_user_directory(const std::string& org, const std::string& app,
                                  const UserDirectoryEnvironment& environment) {
    UserDirectory out;
    std::string base;
    if (absolute(environment.xdg_data_home)) {
        base = environment.xdg_data_home;
    } else if (absolute(environment.home)) {
        base = std::string(environment.home) + "/.local/share";
    }
    if (!base.empty()) {
        const std::string dir = base + "/" + org + "/" + app;
        if (make_directories(dir)) {
            out.path = dir;
            return out;
        }
    }
    const std::string tmp = absolute(environment.tmpdir) ? environment.tmpdir : "/tmp";
    std::string why;
    out.path = private_directory(tmp + "/" + app + "-" + std::to_string(::geteuid()), why);
    if (out.path.empty()) {
        out.warning =
            "no per-user directory and no private one (" + why + "): playing without saving";
    } else {
        out.warning = "no per-user directory; saving in " + out.path;
    }
    return out;
}

UserDirectory find_user_directory(const std::string& org, const std::string& app) {
    return find_user_directory(
        org, app, {std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("TMPDIR")});
}

}  // namespace engine::sdl
