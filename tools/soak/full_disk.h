#pragma once
// A small tmpfs to play on a real full disk: mounted for the soak's stretch (only the
// superuser may mount), filled to its last byte by one file and freed by removing it.

#include <string>

class FullDisk {
public:
    // Mounts a tmpfs of `bytes` at dir, which is made if need be. ok() says whether it did;
    // reason() why not.
    FullDisk(const std::string& dir, long bytes);
    ~FullDisk();  // frees and unmounts
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // Writes one file until no byte more fits; false when the disk did not fill.
    bool fill();
    void free();

private:
    std::string dir_;
    std::string filler_;
    bool mounted_ = false;
    std::string reason_;
};
