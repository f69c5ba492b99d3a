#pragma once

// SSE2, for the passes that look through text sixteen bytes at a time,
// where the compiler has it (every x86-64 one does); LONTA_SSE2 is 0
// elsewhere, and those passes go byte by byte.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LONTA_SSE2 1
#else
#define LONTA_SSE2 0
#endif
