#include "freed_memory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>
#endif

namespace lonta::shell {

void scrubFreedMemory(char** argv)
{
#if defined(__GLIBC__)
    // Small blocks go to the per-thread cache without being overwritten;
    // with the cache off they reach the bins, which M_PERTURB overwrites.
    static constexpr char kNoCache[] = "glibc.malloc.tcache_count=0";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (argv && (!tunables || !std::strstr(tunables, kNoCache))) {
        const std::string value
            = tunables && *tunables ? std::string(tunables) + ':' + kNoCache : std::string(kNoCache);
        if (setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0)
            execv("/proc/self/exe", argv);
        // Not started again: go on with the cache, which still overwrites
        // every block it does not keep.
    }
    // Freed blocks are filled with this byte, new ones with its complement.
    mallopt(M_PERTURB, 0xA5);
    // Large blocks (a decrypted document, its parse buffers, the text of a
    // save) get pages of their own, which go back to the system when freed:
    // nothing of them stays behind, and the heap does not keep an unlock's
    // peak resident. Fixed, because glibc otherwise raises the threshold to
    // the size of the first large block freed and puts the next ones on the
    // heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#else
    (void)argv;
#endif
}

} // namespace lonta::shell
