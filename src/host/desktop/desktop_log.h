#pragma once
// The desktop host's default debug log: the engine's platform log.

#include <functional>
#include <string_view>

namespace host {

std::function<void(std::string_view)> desktop_debug_log();

}  // namespace host
