#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property ends the run the way a crash would, so libFuzzer keeps
// the input and the corpus driver fails its test.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
