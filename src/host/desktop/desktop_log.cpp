#include "host/desktop/desktop_log.h"

#include "engine/core/log.h"

namespace host {

std::function<void(std::string_view)> desktop_debug_log() {
    return [](std::string_view line) { engine::log_debug("host", line); };
}

}  // namespace host
