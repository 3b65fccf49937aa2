#include "engine/readers/reader_log.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/services/file_utils.h"
#include "engine/services/log.h"

namespace engine {

void log_reader_error(std::string_view tag, std::string_view source, std::string_view what) {
    std::string line(source);
    line += ": ";
    line += what;
    log_warning(tag, line);
}

bool read_resource_text(std::string_view tag, std::string_view name, std::size_t max_bytes,
                        std::string& out) {
    const std::string path = FileUtils::instance().full_path(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        log_reader_error(tag, name, "file missing");
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > max_bytes) {
        log_reader_error(tag, name,
                         "file too large (limit " + std::to_string(max_bytes) + " bytes)");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    if (!in.read(out.data(), static_cast<std::streamsize>(size))) {
        log_reader_error(tag, name, "file unreadable");
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
