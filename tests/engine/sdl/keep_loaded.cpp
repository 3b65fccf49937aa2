// Sanitizer builds only: Mesa's drivers are unloaded before LeakSanitizer looks, so their
// leaks come from unknown modules that no suppression can name. Kept loaded, they are named
// and lsan.supp suppresses them.
#ifdef MORVEK_KEEP_LOADED
#include <dlfcn.h>

#include <sstream>
#include <string>

namespace {

struct KeepLoaded {
    KeepLoaded() {
        std::istringstream in(MORVEK_KEEP_LOADED);
        for (std::string path; in >> path;) dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
    }
} keep_loaded;

}  // namespace
#endif
