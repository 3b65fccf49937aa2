/*
 * Joins source and message, as in "a.fnt: no common line", and logs one warning.
 */
#include "engine/reader_log.h"

#include <string>

#include "engine/log.h"

namespace engine {

void log_reader_error(std::string_view tag, std::string_view source, std::string_view what) {
    std::string line(source);
    line += ": ";
    line += what;
    log_warning(tag, line);
}

}  // namespace engine
