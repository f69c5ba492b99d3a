#pragma once

namespace lonta::shell {

// From here on the allocator overwrites memory when it is freed, so copies of
// a secret that a library made and let go of (Qt's own strings, the script
// engine's) do not stay behind in the process after the vault locks. Called
// first thing in main, before anything is allocated. On Linux with glibc it
// may start the program again once (same process, same arguments) to turn
// off the per-thread cache of small freed blocks, which glibc fills without
// overwriting and lets be configured only at start; large blocks are given
// back to the system when freed. Elsewhere it does
// nothing: the app's own wiping of its buffers carries the weight there.
void scrubFreedMemory(char** argv);

} // namespace lonta::shell
