#include "engine/effects_io.h"

#include <fstream>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

bool effects_read_file(const std::string& path, std::size_t max_bytes, std::string& out) {
    // Read here rather than through FileUtils::read_text, so a reader logs one line, not two.
    std::ifstream in(FileUtils::instance().full_path(path), std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > max_bytes) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}

void effects_log_warning(std::string_view tag, const std::string& message) {
    log_warning(tag, message);
}

}  // namespace engine
