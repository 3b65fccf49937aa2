#include "storage/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/file_replace.h"

DataDirectoryLock::DataDirectoryLock(const std::string& directory) {
    if (directory.empty()) {
        reason_ = "no data directory";
        return;
    }
    // A trailing separator would make the open follow a link in the last component.
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        struct stat info {};
        const bool link = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        reason_ = link ? "it is a symbolic link" : std::strerror(error);
        return;
    }
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        state_ = error == EWOULDBLOCK ? State::busy : State::unavailable;
        if (state_ == State::unavailable) reason_ = std::strerror(error);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::held;
    remove_stale_temp_files(fd_);
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}
