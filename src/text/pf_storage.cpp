#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "text/app_services.h"
#include "text/pf.h"
#include "text/storage_fault.h"

namespace {

WriteFault fault = WriteFault::none;

// Keys come from code, but a key must never lead outside its directory.
bool is_plain_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool write_all(std::FILE* file, const char* bytes, size_t size) {
    if (fault == WriteFault::write) return false;
    return size == 0 || std::fwrite(bytes, 1, size, file) == size;
}

bool flush_to_disk(std::FILE* file) {
    if (fault == WriteFault::flush) return false;
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

bool write_temp(const std::string& temp, const char* bytes, size_t size) {
    std::FILE* file = fault == WriteFault::open ? nullptr : std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    const bool written = write_all(file, bytes, size) && flush_to_disk(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// Temporary file in the same directory, flushed, then renamed over the old file: the old
// document stays whole until the new one is complete. Nothing is reported on failure.
void replace_file(const std::string& path, const std::string& text) {
    const size_t size = std::strlen(text.c_str());
    const std::string temp = path + ".tmp";
    const bool ready = write_temp(temp, text.c_str(), size);
    if (ready && fault != WriteFault::rename && std::rename(temp.c_str(), path.c_str()) == 0) {
        return;
    }
    std::remove(temp.c_str());
}

}  // namespace

void set_write_fault(WriteFault next) {
    fault = next;
}

WriteFault write_fault() {
    return fault;
}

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
    replace_file(directory + key, text);
}

void PF::save_string(const std::string& directory, const std::string& name,
                     const std::string& text) {
    if (directory.empty() || !is_plain_name(name)) return;
    const std::string separator = directory.back() == '/' ? "" : "/";
    replace_file(directory + separator + name, text);
}

void PF::trans_music_name(std::string& name) {
    replaceall(name, ".ogg", ".mp3");
}
