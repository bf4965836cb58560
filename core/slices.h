#pragma once

#include <cstdint>

// Element-wise operations on slices of the per-period tables, shared by the
// system arithmetic and the day-finder. Each is built for AVX2 and for the
// baseline, chosen at load time. A vector addition adds each element exactly
// as a scalar one does, so each sum gets its additions in the order the
// callers make them (member order), bit for bit.

// sums[t] += values[t] for t in [0, n).
void AddSlice(double *__restrict sums, const double *__restrict values, int n);

// flags[t] |= values[t] for t in [0, n).
void OrSlice(uint8_t *__restrict flags, const uint8_t *__restrict values, int n);
