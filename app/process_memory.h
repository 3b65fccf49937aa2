#pragma once
// The process's resident memory, in kilobytes; 0 where the system does not say.

namespace app {

long resident_kb();
long peak_resident_kb();

}  // namespace app
