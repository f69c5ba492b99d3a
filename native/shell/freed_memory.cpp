#include "freed_memory.h"

#include "vault_document.h"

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
#include <malloc.h>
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
    g_scrub.store(true, std::memory_order_relaxed);
#endif
}

void growHeapAhead([[maybe_unused]] std::size_t bytes)
{
#if LONTA_OWN_FREE
    // Blocks below the threshold above, so they come from the heap; freed
    // past the overwriting, since nothing was written to them.
    constexpr std::size_t kBlock = 256 * 1024;
    constexpr std::size_t kMostBlocks = 256;
    void* blocks[kMostBlocks];
    std::size_t count = 0;
    for (std::size_t held = 0; held < bytes && count < kMostBlocks; held += kBlock) {
        void* block = __libc_malloc(kBlock);
        if (!block)
            break;
        blocks[count++] = block;
    }
    while (count > 0)
        __libc_free(blocks[--count]);
#endif
}

void growOpeningHeapsAhead()
{
    // A thread's share of 10,000 items, and some to spare.
    lonta::setOpeningThreadStart([] { growHeapAhead(8 << 20); });
}

} // namespace lonta::shell
