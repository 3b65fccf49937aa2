#pragma once
// Where a desktop program keeps its files when not told: the XDG data directory, or a folder
// of this user's own when there is no usable home. No SDL in here: the rules are the
// platform's, and tests drive them with the environment values as arguments.

#include <string>

namespace engine::sdl {

struct UserDirectoryEnvironment {
    const char* xdg_data_home = nullptr;  // null: unset
    const char* home = nullptr;
    const char* tmpdir = nullptr;
};

struct UserDirectory {
    std::string path;     // absolute, made; empty when there is none to save in
    std::string warning;  // one line for the player when the path is a fallback or empty
};

// $XDG_DATA_HOME/org/app when that is absolute, else $HOME/.local/share/org/app (made when
// missing). Where neither can be had or made: $TMPDIR (or /tmp)/app-UID, made 0700 and
// checked once open (a directory, not a link, owned by this user, no group or other bits);
// failing that, none.
UserDirectory find_user_directory(const std::string& org, const std::string& app,
                                  const UserDirectoryEnvironment& environment);

// The same with the process's environment.
UserDirectory find_user_directory(const std::string& org, const std::string& app);

}  // namespace engine::sdl
