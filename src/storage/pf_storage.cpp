#include <cstring>
#include <map>
#include <set>

#include "storage/app_services.h"
#include "storage/file_replace.h"
#include "text/pf.h"

namespace {

// Keys come from code, but a key must never lead outside its directory.
bool is_plain_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// A failed save leaves the old document in use. The first failure of a stretch is one
// warning, so the player learns that progress is not being kept; the game plays on. A save
// that works ends the stretch, except for a file that keeps failing while others save (a slot
// that cannot be replaced, a directory in its place): that one warned once and stays quiet
// until it saves again, or the player would be warned at every level.
// Per directory: the warning names the directory, and one directory's saves say nothing of
// another's.
struct Stretch {
    bool open = false;
    std::set<std::string> failing;  // paths whose last save failed
};
std::map<std::string, Stretch> stretches;

void save_text(const std::string& path, const std::string& text) {
    const bool saved = replace_file(path, text.c_str(), std::strlen(text.c_str()));
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? path : path.substr(0, slash + 1);
    Stretch& stretch = stretches[directory];
    if (saved) {
        stretch.failing.erase(path);
        stretch.open = false;
        AppServices::current().saved();
        return;
    }
    if (!stretch.failing.insert(path).second || stretch.open) return;
    stretch.open = true;
    AppServices::current().warn("cannot save in " + directory +
                                ": progress is not kept until saving works again");
}

}  // namespace

std::string PF::read_string(const std::string& key) {
    if (!is_plain_name(key)) return {};
    const std::string directory = AppServices::current().writable_directory();
    if (directory.empty()) return {};
    std::string text;
    if (!AppServices::current().read_file(directory + key, text)) return {};
    return text;
}

void PF::save_string(const std::string& key, const std::string& text) {
    if (!is_plain_name(key)) return;
    const std::string directory = AppServices::current().writable_directory();
    if (directory.empty()) return;
    save_text(directory + key, text);
}

void PF::save_string(const std::string& directory, const std::string& name,
                     const std::string& text) {
    if (directory.empty() || !is_plain_name(name)) return;
    const std::string separator = directory.back() == '/' ? "" : "/";
    save_text(directory + separator + name, text);
}

void PF::trans_music_name(std::string& name) {
    replaceall(name, ".ogg", ".mp3");
}
