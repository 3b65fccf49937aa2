#include "text/app_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// The engine's services (engine_services.cpp) unless a test or tool installs its own.
AppServices& default_app_services();

namespace {
AppServices* installed = nullptr;
}  // namespace

AppServices& AppServices::current() {
    return installed ? *installed : default_app_services();
}

void AppServices::install(AppServices* services) {
    installed = services;
}

// The checks are made on the open file, not on the path: a save renamed over the file
// between a look and an open cannot make a whole document read as none. O_NONBLOCK keeps the
// open of a FIFO from waiting for a writer.
bool AppServices::read_disk_file(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) <= kMaxFileBytes;
    std::string bytes(ok ? static_cast<std::size_t>(info.st_size) : 0, '\0');
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        ok = got > 0;
        done += ok ? static_cast<std::size_t>(got) : 0;
    }
    ::close(fd);
    if (ok) out = std::move(bytes);
    return ok;
}
