#pragma once
// A broken property ends the run with a message and a crash, which both the
// fuzzer and the replay driver report, with the input that caused it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(Condition)                                                                      \
    do {                                                                                           \
        if (!(Condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #Condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
