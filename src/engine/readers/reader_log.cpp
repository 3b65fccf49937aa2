#include "engine/readers/reader_log.h"

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine {

// Source "a.plist" and what "file missing" give "a.plist: file missing".
void log_reader_error(std::string_view tag, std::string_view source, std::string_view what) {
    std::string line(source);
    line += ": ";
    line += what;
    log_warning(tag, line);
}

bool read_resource_text(std::string_view tag, std::string_view name, std::size_t max_bytes,
                        std::string& out) {
    switch (FileUtils::instance().read_file(name, max_bytes, out)) {
        case FileReadError::none:
            return true;
        case FileReadError::missing:
            log_reader_error(tag, name, "file missing");
            break;
        case FileReadError::too_large:
            log_reader_error(tag, name,
                             "file too large (limit " + std::to_string(max_bytes) + " bytes)");
            break;
        case FileReadError::unreadable:
            log_reader_error(tag, name, "file unreadable");
            break;
    }
    // A failed read leaves the caller's string empty, never with old or partial text.
    out.clear();
    return false;
}

}  // namespace engine
