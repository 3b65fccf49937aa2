#pragma once

#include <string>

namespace app {

// The resources root: the given directory; else ../share/morvek beside the executable's
// folder (an installed tree, found from /proc/self/exe so a moved tree still runs); else
// the repository's resources/ found above the executable, or in the source tree the program
// was built from; else ./resources, else the current directory. Ends with a separator.
std::string find_resource_root(const std::string& given, const std::string& argv0);

// The first of the files every screen of the game needs that the root lacks; empty when it
// has them all. A wrong --resources is then one clear error at start, not a black window.
std::string missing_game_file(const std::string& root);

}  // namespace app
