/*
 * Takes an exclusive flock on a file in the data directory and, only once it is held, clears
 * leftover temporary files, which no other game can then be writing.
 */
#include "text/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "text/file_replace.h"

DataDirectoryLock::DataDirectoryLock(const std::string& directory) {
    if (directory.empty()) return;
    const std::string separator = directory.back() == '/' ? "" : "/";
    path_ = directory + separator + kFileName;
    // O_NOFOLLOW refuses a link under the lock's name, and O_CLOEXEC keeps a program started by
    // the game from inheriting the lock.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        state_ = errno == EWOULDBLOCK ? State::busy : State::unavailable;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::held;
    remove_stale_temp_files(directory);
}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing the descriptor releases the lock; the file itself stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}
