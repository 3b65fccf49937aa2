/*
 * Reads the resident memory now from /proc and its peak from getrusage.
 */
#include "process_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace app {

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // statm counts pages: 500 of 4096 bytes give 2000 KB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peak_resident_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace app
