#include "freed_memory.h"

#include "vault_document.h"

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__SANITIZE_ADDRESS__)
#define LONTA_OWN_FREE 0 // the sanitizer brings its own allocator
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define LONTA_OWN_FREE 0
#endif
#endif
#if !defined(LONTA_OWN_FREE) && defined(__GLIBC__)
#define LONTA_OWN_FREE 1
#endif

#if LONTA_OWN_FREE
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <mutex>
#include <string.h>

// glibc's own allocator under its second name; the functions below sit in
// front of it for the whole process (the executable's definitions win over
// the C library's, for every library loaded).
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

std::atomic<bool> g_scrub{false};

// glibc's own default. Set once, since setting the mmap threshold stops
// glibc from moving it, and put back after growHeapAhead() lifts it.
constexpr int kTrimThreshold = 128 * 1024;

bool scrubbing()
{
    return g_scrub.load(std::memory_order_relaxed);
}

// A block with pages of its own goes back to the system whole when freed: there
// is nothing left to overwrite. (The flag is glibc's, in the size word before
// the block.)
bool hasOwnPages(void* block)
{
    return (static_cast<const std::size_t*>(block)[-1] & 0x2) != 0;
}

void scrub(void* from, std::size_t size)
{
    if (size > 0)
        explicit_bzero(from, size);
}

} // namespace

extern "C" void free(void* block)
{
    if (block && scrubbing() && !hasOwnPages(block))
        scrub(block, malloc_usable_size(block));
    __libc_free(block);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    if (!block || !scrubbing() || hasOwnPages(block))
        return __libc_realloc(block, size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::size_t held = malloc_usable_size(block);
    if (size <= held) {
        // Shrinks where it is; the part given up is overwritten first.
        scrub(static_cast<char*>(block) + size, held - size);
        return __libc_realloc(block, size);
    }
    // Grows by moving, so that the old block goes through free() above
    // rather than glibc's own release, which would leave it as it was.
    void* moved = __libc_malloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, held);
    free(block);
    return moved;
}

extern "C" void* reallocarray(void* block, std::size_t count, std::size_t size)
{
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}
#endif

namespace lonta::shell {

void scrubFreedMemory()
{
#if LONTA_OWN_FREE
    // Large blocks (a decrypted document, its parse buffers, the text of a
    // save) get pages of their own, which go back to the system when freed:
    // nothing of them stays behind, and the heap does not keep an unlock's
    // peak resident. Fixed, because glibc otherwise raises the threshold to
    // the size of the first large block freed and puts the next ones on the
    // heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    g_scrub.store(true, std::memory_order_relaxed);
#endif
}

void growHeapAhead([[maybe_unused]] std::size_t bytes, [[maybe_unused]] std::size_t written)
{
#if LONTA_OWN_FREE
    // Blocks below the threshold above, so they come from the heap; freed
    // past the overwriting, since nothing of a secret was written to them.
    constexpr std::size_t kBlock = 256 * 1024;
    constexpr std::size_t kMostBlocks = 256;
    constexpr std::size_t kPage = 4096;
    void* blocks[kMostBlocks];
    std::size_t count = 0;
    for (std::size_t held = 0; held < bytes && count < kMostBlocks; held += kBlock) {
        void* block = __libc_malloc(kBlock);
        if (!block)
            break;
        // A byte in each page is enough for the system to give the page.
        for (std::size_t at = 0; held + at < written && at < kBlock; at += kPage)
            static_cast<volatile char*>(block)[at] = 0;
        blocks[count++] = block;
    }
    // Freed, the blocks join the free space at the top of the heap, which
    // glibc hands back to the system there and then once it passes the trim
    // threshold: held out of reach while they go, so the pages just written
    // stay. One thread at a time, since the threshold is the process's.
    static std::mutex window;
    const std::lock_guard lock(window);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    while (count > 0)
        __libc_free(blocks[--count]);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void growOpeningHeapsAhead()
{
    // A thread's share of 10,000 items, and some to spare; what the
    // opening asks to be written, when that is more.
    lonta::setOpeningThreadStart(
        [](std::size_t written) { growHeapAhead(std::max<std::size_t>(8 << 20, written), written); });
}

} // namespace lonta::shell
