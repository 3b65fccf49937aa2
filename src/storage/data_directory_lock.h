#pragma once
// One running game per data directory: two games saving into one directory would overwrite
// each other's saved games and best scores. The lock is an flock on the directory itself,
// which no file operation inside it can delete or replace (a lock file could be), and which
// the kernel drops when the process ends however it ends, so a crash or a kill never leaves a
// stale lock behind.

#include <string>

class DataDirectoryLock {
public:
    enum class State {
        held,         // this object holds the directory
        busy,         // another process holds it
        unavailable,  // the directory could not be opened or locked (missing, a link, ...)
    };

    // Tries once, without waiting. The directory itself must not be a symbolic link. Once
    // held, removes the temporary files that a writer killed mid-save left behind.
    explicit DataDirectoryLock(const std::string& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::held; }
    // Why the lock is unavailable, for the player's warning; empty otherwise.
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string reason_;
};
