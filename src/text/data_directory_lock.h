#pragma once
// One running game per data directory: two games saving into one directory would overwrite
// each other's saved games and best scores. The lock is an flock on a file in the directory,
// which the kernel drops when the process ends however it ends, so a crash or a kill never
// leaves a stale lock behind.

#include <string>

class DataDirectoryLock {
public:
    enum class State {
        held,         // this object holds the directory
        busy,         // another process holds it
        unavailable,  // no lock file could be made (missing or read-only directory, a link)
    };

    static constexpr const char* kFileName = "morvek.lock";

    // Tries once, without waiting. Once held, removes the temporary files that a writer
    // killed mid-save left behind.
    explicit DataDirectoryLock(const std::string& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::held; }
    // The lock file, for messages.
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string path_;
};
