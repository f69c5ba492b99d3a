#pragma once

namespace lonta {

// Hands the heap's free pages back to the system, on a pool thread since it
// walks the whole heap. The heap keeps what large work freed (an opening's
// readings, a save's texts) spread over pages it cannot give back on its own.
// With glibc; elsewhere it does nothing.
void handFreedPagesBack();

} // namespace lonta
