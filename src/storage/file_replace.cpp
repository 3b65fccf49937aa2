#include "storage/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "storage/storage_fault.h"

namespace {

WriteFault fault = WriteFault::none;
std::string synced_directory;

constexpr const char* kTempMark = ".tmp.";
// Names already taken (a leftover of a process with the same id) are skipped.
constexpr int kTempAttempts = 100;

bool all_digits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// O_EXCL with O_NOFOLLOW: a name that exists, a planted link included, is never opened.
int create_temp(const std::string& path, std::string& temp) {
    static unsigned long counter = 0;
    if (fault == WriteFault::open) return -1;
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp = path + kTempMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, const char* bytes, std::size_t size) {
    // The fault cuts the write part way, as a full disk does.
    const bool cut = fault == WriteFault::write;
    if (cut) size /= 2;
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return !cut;
}

bool sync_file(int fd) {
    if (fault == WriteFault::flush) return false;
    return ::fsync(fd) == 0;
}

bool write_temp(int fd, const char* bytes, std::size_t size) {
    const bool written = write_all(fd, bytes, size) && sync_file(fd);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename lives in the directory: without this a power loss may bring back the old name.
void sync_directory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) synced_directory = directory;
    ::close(fd);
}

}  // namespace

void set_write_fault(WriteFault next) {
    fault = next;
}

WriteFault write_fault() {
    return fault;
}

std::string last_synced_directory() {
    return synced_directory;
}

bool replace_file(const std::string& path, const char* bytes, std::size_t size) {
    std::string temp;
    const int fd = create_temp(path, temp);
    if (fd < 0) return false;
    const bool ready = write_temp(fd, bytes, size);
    if (ready && fault != WriteFault::rename && std::rename(temp.c_str(), path.c_str()) == 0) {
        sync_directory(directory_of(path));
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

bool is_temp_file_name(const std::string& name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::size_t first = mark + std::char_traits<char>::length(kTempMark);
    const std::size_t dot = name.find('.', first);
    if (dot == std::string::npos) return false;
    return all_digits(name, first, dot) && all_digits(name, dot + 1, name.size());
}

void remove_stale_temp_files(int directory_fd) {
    // The directory stream gets its own descriptor: closing it must not close the caller's.
    const int own = ::fcntl(directory_fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return;
    }
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!is_temp_file_name(name)) continue;
        // Files and links only; unlinkat never follows a link.
        struct stat info {};
        if (::fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::closedir(dir);
}
