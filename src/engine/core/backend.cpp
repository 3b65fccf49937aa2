#include "engine/core/backend.h"

#include <chrono>

namespace engine {

double Backend::wall_clock_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
