#include "core/slices.h"

#include <cstring>

// The AVX2 versions also leave the vector registers clean (vzeroupper) for
// the SSE code around them, which would otherwise run several times slower
// after any library code that left them dirty.
__attribute__((target_clones("avx2", "default"))) void AddSlice(double *__restrict sums,
                                                                 const double *__restrict values, int n)
{
    using Block = double __attribute__((vector_size(32)));
    int t = 0;
    for (; t + 4 <= n; t += 4) {
        Block s, v;
        std::memcpy(&s, sums + t, sizeof s);
        std::memcpy(&v, values + t, sizeof v);
        s += v;
        std::memcpy(sums + t, &s, sizeof s);
    }
    for (; t < n; ++t)
        sums[t] += values[t];
}

__attribute__((target_clones("avx2", "default"))) void OrSlice(uint8_t *__restrict flags,
                                                                const uint8_t *__restrict values, int n)
{
    using Block = uint8_t __attribute__((vector_size(32)));
    int t = 0;
    for (; t + 32 <= n; t += 32) {
        Block f, v;
        std::memcpy(&f, flags + t, sizeof f);
        std::memcpy(&v, values + t, sizeof v);
        f |= v;
        std::memcpy(flags + t, &f, sizeof f);
    }
    for (; t < n; ++t)
        flags[t] |= values[t];
}
