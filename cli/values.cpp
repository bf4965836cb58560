/*
 * Computes the figures of a biorhythm system and of a pair of people from day counts, leaving the
 * averaging and the forecast search to the core functions.
 */
#include "cli/values.h"

#include "core/cyclemath.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int32_t> memberDayCounts(const BiorhythmState &state)
{
    std::vector<int32_t> days;
    // A negative count gives no members, and the loop also stops at the end of the list if the
    // count is larger.
    const int count = std::max<int>(state.SystemCount, 0);
    for (int i = 0; i < count && size_t(i) < state.SystemEntries.size(); ++i)
        days.push_back(DayCount(state.SystemEntries[size_t(i)].BirthDate, state.CalcDate));
    return days;
}

} // namespace

DayState systemDayValues(const BiorhythmState &state)
{
    return MeanStateOfDay(memberDayCounts(state));
}

Forecast systemForecast(const BiorhythmState &state)
{
    return SearchForecast(
        [&state](int32_t k) { return SystemMean(state, k, [](int32_t d) { return CycleAverage(d); }); },
        SystemForecast);
}

Compatibility compatibility(DaySerial birth1, DaySerial birth2)
{
    Compatibility c;
    c.dayDifference = std::abs(birth2 - birth1);
    std::array<double, 3> pct{};
    for (int j = 0; j < 3; ++j) {
        const int P = CyclePhases::Periods[size_t(j)];
        const int r = c.dayDifference % P;
        // Falls from 100 at r = 0 to 0 at half a period and rises again: for P = 28 and r = 7,
        // -1400 / 28 + 100 = 50.
        pct[size_t(j)] = std::fabs((-200 * r) / double(P) + 100);
    }
    c.physical = pct[0];
    c.emotional = pct[1];
    c.intellectual = pct[2];
    c.overall = float(((pct[0] + pct[1]) + pct[2]) / 3);
    return c;
}
