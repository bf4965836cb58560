#include "cli/values.h"

#include "core/cyclemath.h"
#include "core/dates.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array<int, 3> Periods{PeriodPhysical, PeriodEmotional, PeriodIntellectual};

void fillDay(std::array<double, 4> &values, int32_t d)
{
    values[0] = 10 * CycleValue(PeriodPhysical, d);
    values[1] = 10 * CycleValue(PeriodEmotional, d);
    values[2] = 10 * CycleValue(PeriodIntellectual, d);
    values[3] = 10 * CycleAverage(d);
}

} // namespace

DayValues personDayValues(int32_t dayCount)
{
    DayValues v;
    fillDay(v.today, dayCount);
    fillDay(v.previous, dayCount - 1);
    return v;
}

DayValues systemDayValues(const BiorhythmState &state)
{
    DayValues v;
    const int count = std::max<int>(state.SystemCount, 0);
    for (int i = 0; i < count && size_t(i) < state.SystemEntries.size(); ++i) {
        const int32_t d = DayCount(state.SystemEntries[size_t(i)].BirthDate, state.CalcDate);
        std::array<double, 4> today{}, previous{};
        fillDay(today, d);
        fillDay(previous, d - 1);
        for (int k = 0; k < 4; ++k) {
            v.today[size_t(k)] += today[size_t(k)];
            v.previous[size_t(k)] += previous[size_t(k)];
        }
    }
    for (int k = 0; k < 4; ++k) {
        v.today[size_t(k)] /= state.SystemCount;
        v.previous[size_t(k)] /= state.SystemCount;
    }
    return v;
}

PersonForecast personForecast(int32_t c)
{
    const int32_t s = c + 1;
    int32_t inversion = s;
    while (CycleAverage(inversion - 1) * CycleAverage(inversion) > 0)
        ++inversion;
    int32_t maximum = s;
    while (ScaledValue(CycleAverage(maximum)) != 10)
        ++maximum;
    int32_t minimum = s;
    while (ScaledValue(CycleAverage(minimum)) != -10)
        ++minimum;
    return {int(inversion - c), int(maximum - c), int(minimum - c)};
}

SystemForecast systemForecast(const BiorhythmState &state)
{
    auto mean = [&](int32_t k) { return SystemMean(state, k, [](int32_t d) { return CycleAverage(d); }); };
    SystemForecast f;
    int32_t k = 0;
    while (mean(k - 1) * mean(k) > 0)
        ++k;
    f.inversion = k;
    for (int target : {9, -9}) {
        k = 0;
        while (ScaledValue(mean(k)) != target && k < 22001)
            ++k;
        if (k < 22000)
            (target > 0 ? f.maximum : f.minimum) = k;
    }
    return f;
}

WeekValues weekValues(DaySerial calcDate, int32_t calcDayCount)
{
    WeekValues w;
    const int wd = weekdayMondayFirst(calcDate);
    w.weekStart = calcDate - (wd - 1);
    w.weekDayCount = calcDayCount - (wd - 1);
    std::array<int32_t, 3> phase{};
    for (int j = 0; j < 3; ++j)
        phase[size_t(j)] = w.weekDayCount % Periods[size_t(j)];
    for (int i = 0; i < 7; ++i) {
        for (int h = 0; h < 2; ++h) {
            std::array<double, 4> &v = w.value[size_t(i)][size_t(h)];
            for (int j = 0; j < 3; ++j) {
                const double k = CycleConstant / Periods[size_t(j)];
                v[size_t(j)] = std::sin(k * ((phase[size_t(j)] + i) + h * 0.5));
            }
            v[3] = ((v[0] + v[1]) + v[2]) / 3;
        }
    }
    return w;
}

Compatibility compatibility(DaySerial birth1, DaySerial birth2)
{
    Compatibility c;
    c.dayDifference = std::abs(birth2 - birth1);
    std::array<double, 3> pct{};
    for (int j = 0; j < 3; ++j) {
        const int P = Periods[size_t(j)];
        const int r = c.dayDifference % P;
        pct[size_t(j)] = std::fabs((-200 * r) / double(P) + 100);
    }
    c.physical = pct[0];
    c.emotional = pct[1];
    c.intellectual = pct[2];
    c.overall = float(((pct[0] + pct[1]) + pct[2]) / 3);
    return c;
}
