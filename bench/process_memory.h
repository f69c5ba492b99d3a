#pragma once

namespace lonta::bench {

// A memory figure of this process from /proc/self/status in MB ("VmRSS:" the
// resident memory, "VmHWM:" its peak); 0 where there is none.
double processMemoryMB(const char* field = "VmRSS:");

} // namespace lonta::bench
