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

// Grows the heap of the calling thread by about `bytes` and gives it back at
// once, so that what the thread allocates next finds the heap grown rather
// than growing it, which with glibc is a system call under a lock that every
// thread of the process shares. The first `written` bytes are written to (a
// byte a page) and stay the thread's, free: what it allocates there next
// costs no fresh pages from the system, which in a large vault's reading
// take a fifth of the time. The rest holds no memory. Elsewhere it does
// nothing.
void growHeapAhead(std::size_t bytes, std::size_t written = 0);

// Has the threads that read a large vault grow their heaps ahead
// (growHeapAhead), with their share of the document written, whenever an
// unlock calls them up while its key is derived. Called in main, after
// scrubFreedMemory().
void growOpeningHeapsAhead();

} // namespace lonta::shell
