#include "host/host.h"

#include <atomic>

namespace host {
namespace {
// Atomic because a phone host may call in from its own threads while the engine thread reads it.
std::atomic<Host*> g_active{nullptr};
}  // namespace

std::string longs_signature(std::size_t count) {
    return "(" + std::string(count, 'J') + ")V";
}

Host* install(Host* active) {
    return g_active.exchange(active);
}

Host* installed() {
    return g_active.load();
}

}  // namespace host
