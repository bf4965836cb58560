#pragma once

#include "core/cyclemath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Critical days, computed exactly. A cycle of period P crosses zero at the
// moments k * P / 2 after birth (k any whole number; negative k lie before
// birth), rising for even k and falling for odd k. Day d covers the moments
// from d (its start) up to d + 1, so the crossing k falls on day
// floor(k * P / 2): at the start of the day (first half) when k * P is even,
// at the middle of the day (second half) when k * P is odd. Everything is
// whole-number arithmetic on k * P, so no day is lost or doubled to
// rounding, however far from birth.

// The three cycles in the order of the windows: physical, emotional,
// intellectual.
inline constexpr std::array<int, 3> CriticalPeriods{PeriodPhysical, PeriodEmotional, PeriodIntellectual};

struct CycleCrossing
{
    int32_t index = 0;       // k: the crossing at k * P / 2 days after birth
    int8_t cycle = 0;        // 0 physical (23), 1 emotional (28), 2 intellectual (33)
    bool secondHalf = false; // true when the crossing is at the middle of the day
    bool rising = false;     // true when the cycle goes from negative to positive

    bool operator==(const CycleCrossing &) const = default;
};

struct CriticalDay
{
    int32_t dayCount = 0;  // days since birth (0 = the birth date)
    int32_t count = 0;     // 1 simple, 2 double, 3 triple
    std::array<CycleCrossing, 3> crossings{}; // the first `count`, in cycle order

    bool operator==(const CriticalDay &) const = default;
};

// The day on which crossing k of a cycle of this period falls: floor(k * P / 2).
int64_t CrossingDay(int period, int64_t k);

// The first crossing index whose day is on or after the given day count.
int64_t FirstCrossingFrom(int period, int64_t dayCount);

// The critical days with a day count from firstDay to lastDay (both
// included), one at a time and in order, for callers that write them out
// as they come: the memory used does not depend on the length of the range.
class CriticalDayCursor
{
public:
    CriticalDayCursor(int32_t firstDay, int32_t lastDay);

    // The next critical day into `day`; false (leaving `day` alone) when the
    // range has no more.
    bool next(CriticalDay &day);

private:
    int64_t m_last;
    std::array<int64_t, 3> m_k{};   // the next crossing index of each cycle
    std::array<int64_t, 3> m_day{}; // the day it falls on
};

// Every critical day with a day count from firstDay to lastDay (both
// included), in order; an empty list when lastDay < firstDay.
std::vector<CriticalDay> CriticalDays(int32_t firstDay, int32_t lastDay);

// The same into `out` (cleared first), so a caller that lists many ranges
// keeps one buffer.
void CriticalDays(int32_t firstDay, int32_t lastDay, std::vector<CriticalDay> &out);

// The reference the exact method is checked and measured against: a scan
// that evaluates CycleValue day by day and reports a crossing on day d when
// the value is zero at the start of d (within 1e-9: atDayStart) or changes
// sign between d and d + 1. Where a value lies that close to zero the plain
// sign test could name the day before; those hits are marked.
struct ScannedCrossing
{
    int32_t dayCount = 0;
    int cycle = 0;
    bool rising = false;
    bool atDayStart = false;

    bool operator==(const ScannedCrossing &) const = default;
};
std::vector<ScannedCrossing> ScanCriticalDays(int32_t firstDay, int32_t lastDay);
