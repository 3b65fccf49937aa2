#pragma once

#include <string_view>

namespace engine {

// The one warning line a rejecting reader writes: "<source>: <what>" under the reader's tag.
void log_reader_error(std::string_view tag, std::string_view source, std::string_view what);

}  // namespace engine
