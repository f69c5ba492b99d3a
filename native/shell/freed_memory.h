#pragma once

#include <cstddef>

namespace lonta::shell {

// From here on every block of the heap is overwritten as it is freed, so
// copies of a secret that a library made and let go of (Qt's own strings,
// the script engine's) do not stay behind in the process after the vault
// locks. Called first thing in main. On Linux with glibc the process's free()
// and realloc() overwrite the block before glibc takes it back (its caches of
// freed blocks then hold only zeros), and large blocks get pages of their own
// that go back to the system when freed. Elsewhere it does nothing: the app's
// own wiping of its buffers carries the weight there.
void scrubFreedMemory();

// Grows the heap of the calling thread by about `bytes`, never written (so
// holding no memory) and given back at once: what the thread allocates next
// then finds the heap grown rather than growing it, which with glibc is a
// system call under a lock that every thread of the process shares. Elsewhere
// it does nothing.
void growHeapAhead(std::size_t bytes);

// Has the threads that read a large vault grow their heaps ahead
// (growHeapAhead) whenever an unlock calls them up, while its key is
// derived. Called in main, after scrubFreedMemory().
void growOpeningHeapsAhead();

} // namespace lonta::shell
