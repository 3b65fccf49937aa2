#include "full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

FullDisk::FullDisk(const std::string& dir, long bytes) : dir_(dir), filler_(dir + "/filler") {
    if (::geteuid() != 0) {
        reason_ = "not root: only the superuser may mount the tmpfs";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string data = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, data.c_str()) !=
        0) {
        reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk() {
    if (!mounted_) return;
    free();
    // Lazily when busy: a tmpfs left mounted would outlive the soak.
    if (::umount2(dir_.c_str(), 0) != 0) ::umount2(dir_.c_str(), MNT_DETACH);
}

bool FullDisk::fill() {
    const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'x');
    int error = 0;
    // Whole blocks, then single bytes into what is left of the last one.
    for (std::size_t size : {block.size(), std::size_t{1}}) {
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), size);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            error = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    ::close(fd);
    return error == ENOSPC;
}

void FullDisk::free() {
    ::unlink(filler_.c_str());
}
