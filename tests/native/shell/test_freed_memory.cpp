// Freed heap blocks are overwritten once the app asks for it, and realloc()
// still behaves as the C library promises.

#include "freed_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

namespace {

constexpr unsigned char kMark = 0x5C;

class FreedMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lonta::shell::scrubFreedMemory(); }
};

// Hides a block from the optimiser, which may otherwise drop a store into a
// block about to be freed, or what it reads from a block fresh from malloc().
template <typename T> T* opaque(T* block)
{
    asm volatile("" : "+r"(block) : : "memory");
    return block;
}

void* markedBlock(std::size_t size)
{
    void* block = std::malloc(size);
    std::memset(block, kMark, size);
    return opaque(block);
}

// Whether the mark is still in a block that glibc handed out again. Its first
// two words are glibc's own (the links of its cache); what follows is what the
// last owner left.
std::size_t marksLeft(const void* block, std::size_t size)
{
    const auto* bytes = opaque(static_cast<const unsigned char*>(block));
    return std::size_t(std::count(bytes + 16, bytes + size, kMark));
}

// glibc hands the block freed last back to the next request of its size; so
// the block that comes back shows what was left in the freed one.
TEST_F(FreedMemory, FreedBlocksComeBackOverwritten)
{
    constexpr std::size_t kSize = 200;
    void* freed = markedBlock(kSize);
    std::free(freed);
    void* again = std::malloc(kSize);
    EXPECT_EQ(marksLeft(again, kSize), 0u);
    std::free(again);
}

TEST_F(FreedMemory, AGrowingReallocLeavesNothingBehind)
{
    constexpr std::size_t kSize = 200;
    void* block = markedBlock(kSize);
    void* grown = std::realloc(block, 4 * kSize);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(
        std::count(static_cast<unsigned char*>(grown), static_cast<unsigned char*>(grown) + kSize, kMark),
        std::ptrdiff_t(kSize))
        << "the content moves along";
    void* again = std::malloc(kSize);
    EXPECT_EQ(marksLeft(again, kSize), 0u);
    std::free(again);
    std::free(grown);
}

TEST_F(FreedMemory, AShrinkingReallocOverwritesWhatItGivesUp)
{
    constexpr std::size_t kSize = 4096;
    auto* block = static_cast<unsigned char*>(markedBlock(kSize));
    auto* shrunk = static_cast<unsigned char*>(std::realloc(block, 64));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(std::count(shrunk, shrunk + 64, kMark), 64);
    void* tail = std::malloc(kSize - 256); // most likely the part given up
    EXPECT_EQ(marksLeft(tail, kSize - 256), 0u);
    std::free(tail);
    std::free(shrunk);
}

TEST_F(FreedMemory, ReallocKeepsItsContract)
{
    // A block with pages of its own grows and shrinks with its content.
    constexpr std::size_t kLarge = 3 << 20;
    auto* large = static_cast<unsigned char*>(markedBlock(kLarge));
    large = static_cast<unsigned char*>(std::realloc(large, 2 * kLarge));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::count(large, large + kLarge, kMark), std::ptrdiff_t(kLarge));
    large = static_cast<unsigned char*>(std::realloc(large, 100));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::count(large, large + 100, kMark), 100);
    std::free(large);

    void* fresh = std::realloc(nullptr, 32);
    ASSERT_NE(fresh, nullptr);
    EXPECT_GE(malloc_usable_size(fresh), 32u);
    EXPECT_EQ(std::realloc(fresh, 0), nullptr) << "a size of zero frees";

    void* kept = markedBlock(32);
    volatile std::size_t count = std::numeric_limits<std::size_t>::max() / 2;
    errno = 0;
    EXPECT_EQ(reallocarray(opaque(kept), count, 3), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(static_cast<unsigned char*>(kept)[31], kMark) << "a failed realloc leaves the block alone";
    std::free(kept);
}

// Pages the calling thread has had from the system so far.
long pagesTaken()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// About `bytes` in blocks of `size`, each written through.
std::vector<void*> written(std::size_t bytes, std::size_t size)
{
    std::vector<void*> blocks;
    blocks.reserve(bytes / size + 1);
    for (std::size_t held = 0; held < bytes; held += size)
        blocks.push_back(markedBlock(size));
    return blocks;
}

void freeAll(std::vector<void*>& blocks)
{
    for (void* block : blocks)
        std::free(block);
    blocks.clear();
}

constexpr std::size_t kPage = 4096;

// Each on a thread of its own, whose heap is then its own too.
TEST_F(FreedMemory, AHeapGrownAheadHasThePagesWrittenReady)
{
    std::thread([] {
        constexpr std::size_t kReady = 2 << 20;
        std::vector<void*> blocks;
        blocks.reserve(kReady / 96); // before, with pages of its own
        lonta::shell::growHeapAhead(8 << 20, kReady);
        const long before = pagesTaken();
        for (std::size_t held = 0; held < kReady / 2; held += 96)
            blocks.push_back(markedBlock(96)); // small, as records are
        const long taken = pagesTaken() - before;
        freeAll(blocks);
        EXPECT_LT(taken, long(kReady / 2 / kPage / 8)) << "pages that had to come from the system";
    }).join();
}

TEST_F(FreedMemory, AHeapGrownAheadStillGivesBackWhatIsFreedLater)
{
    std::thread([] {
        lonta::shell::growHeapAhead(8 << 20, 2 << 20);
        constexpr std::size_t kBlock = 64 * 1024; // freed onto the top of the heap
        std::vector<void*> blocks = written(8 << 20, kBlock);
        freeAll(blocks);
        // Given back to the system when freed, the pages come again from it.
        const long before = pagesTaken();
        blocks = written(4 << 20, kBlock);
        const long taken = pagesTaken() - before;
        freeAll(blocks);
        EXPECT_GT(taken, long((4 << 20) / kPage / 2));
    }).join();
}

} // namespace

#endif
