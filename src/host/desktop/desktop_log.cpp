#include "host/desktop/desktop_log.h"

#ifdef MORVEK_HOST_DESKTOP_ENGINE
#include "engine/services/log.h"
#endif

namespace host {

std::function<void(std::string_view)> desktop_debug_log() {
#ifdef MORVEK_HOST_DESKTOP_ENGINE
    return [](std::string_view line) { engine::log_debug("host", line); };
#else
    return {};
#endif
}

}  // namespace host
