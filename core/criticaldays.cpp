#include "core/criticaldays.h"

#include "core/cyclemath.h"

#include <cmath>

namespace {

// Floor and ceiling of a / b for b > 0, also for negative a (C++ division
// truncates towards zero).
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

CycleCrossing crossing(int cycle, int64_t k)
{
    const int64_t twice = k * CriticalPeriods[std::size_t(cycle)];
    // k * P odd: the crossing is half a day after the start of its day.
    // Odd k is a falling crossing, even k a rising one (the sine starts rising at 0).
    // |k| <= 2 * |day| / 23 + 1 always fits in 32 bits for a 32-bit day count.
    return {int32_t(k), int8_t(cycle), (twice & 1) != 0, (k & 1) == 0};
}

} // namespace

int64_t CrossingDay(int period, int64_t k)
{
    return floorDiv(k * period, 2);
}

int64_t FirstCrossingFrom(int period, int64_t dayCount)
{
    // floor(k * P / 2) >= d exactly when k * P >= 2 * d.
    return ceilDiv(2 * dayCount, period);
}

CriticalDayCursor::CriticalDayCursor(int32_t firstDay, int32_t lastDay)
    : m_last(lastDay)
{
    // One cursor per cycle; each step takes the earliest next crossing day
    // and gathers every cycle that crosses on it. A cycle crosses at most
    // once a day (half a period is at least 11.5 days).
    for (int c = 0; c < 3; ++c) {
        m_k[c] = FirstCrossingFrom(CriticalPeriods[c], firstDay);
        m_day[c] = CrossingDay(CriticalPeriods[c], m_k[c]);
    }
}

bool CriticalDayCursor::next(CriticalDay &day)
{
    int64_t next = m_day[0];
    if (m_day[1] < next)
        next = m_day[1];
    if (m_day[2] < next)
        next = m_day[2];
    if (next > m_last)
        return false;
    CriticalDay d;
    d.dayCount = int32_t(next);
    for (int c = 0; c < 3; ++c) {
        if (m_day[c] != next)
            continue;
        d.crossings[std::size_t(d.count++)] = crossing(c, m_k[c]);
        ++m_k[c];
        m_day[c] = CrossingDay(CriticalPeriods[c], m_k[c]);
    }
    day = d;
    return true;
}

void CriticalDays(int32_t firstDay, int32_t lastDay, std::vector<CriticalDay> &out)
{
    out.clear();
    if (lastDay < firstDay)
        return;
    out.reserve(out.size() + std::size_t((int64_t(lastDay) - firstDay) / 4 + 2));
    CriticalDayCursor cursor(firstDay, lastDay);
    CriticalDay d;
    while (cursor.next(d))
        out.push_back(d);
}

std::vector<CriticalDay> CriticalDays(int32_t firstDay, int32_t lastDay)
{
    std::vector<CriticalDay> out;
    CriticalDays(firstDay, lastDay, out);
    return out;
}

std::vector<ScannedCrossing> ScanCriticalDays(int32_t firstDay, int32_t lastDay)
{
    constexpr double Zero = 1e-9;
    std::vector<ScannedCrossing> hits;
    if (lastDay < firstDay)
        return hits;
    std::array<double, 3> v0{};
    for (int c = 0; c < 3; ++c)
        v0[std::size_t(c)] = CycleValue(CriticalPeriods[std::size_t(c)], firstDay);
    for (int64_t d = firstDay; d <= lastDay; ++d) {
        for (int c = 0; c < 3; ++c) {
            const double before = v0[std::size_t(c)];
            const double after = CycleValue(CriticalPeriods[std::size_t(c)], int32_t(d + 1));
            if (std::fabs(before) < Zero)
                hits.push_back({int32_t(d), c, after > 0, true});
            else if (std::fabs(after) >= Zero && (before < 0) != (after < 0))
                hits.push_back({int32_t(d), c, after > before, false});
            v0[std::size_t(c)] = after;
        }
    }
    return hits;
}
