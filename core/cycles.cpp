/*
 * Turns day counts into cycle values for drawing, day states with trends, and forecasts. The
 * searches see a mean only as a function of the day offset, so the same loops serve one person or
 * a whole system. Apart from the phases held in a CyclePhases, nothing is kept between calls.
 */
#include "core/cycles.h"

#include <cmath>

CyclePhases::CyclePhases(int32_t firstDay)
{
    // Day 30 gives phases 7, 2 and 30; day -5 gives -5 for all three.
    for (int c = 0; c < 3; ++c)
        phase[c] = firstDay % Periods[c];
}

double CyclePhases::value(int c, int32_t i, double half) const
{
    const double k = CycleConstant / Periods[c];
    // The phase plus i may pass the period, since the sine itself repeats.
    return std::sin(k * ((phase[c] + i) + half));
}

double CyclePhases::mean(int32_t i, double half) const
{
    return ((value(0, i, half) + value(1, i, half)) + value(2, i, half)) / 3;
}

namespace {

std::array<double, 4> tenTimes(int32_t d)
{
    return {10 * CycleValue(PeriodPhysical, d), 10 * CycleValue(PeriodEmotional, d),
            10 * CycleValue(PeriodIntellectual, d), 10 * CycleAverage(d)};
}

} // namespace

DayState StateOfDay(int32_t dayCount)
{
    return {tenTimes(dayCount), tenTimes(dayCount - 1)};
}

DayState SecondaryStateOfDay(int32_t dayCount)
{
    DayState s;
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        s.today[size_t(k)] = 10 * SecondaryCycleValue(k, dayCount);
        s.previous[size_t(k)] = 10 * SecondaryCycleValue(k, dayCount - 1);
    }
    return s;
}

DayState MeanStateOfDay(const std::vector<int32_t> &dayCounts)
{
    DayState sum;
    for (const int32_t d : dayCounts) {
        const DayState one = StateOfDay(d);
        for (int k = 0; k < 4; ++k) {
            sum.today[k] += one.today[k];
            sum.previous[k] += one.previous[k];
        }
    }
    // An empty list would make this 0 and every result NaN.
    const double count = double(dayCounts.size());
    for (int k = 0; k < 4; ++k) {
        sum.today[k] /= count;
        sum.previous[k] /= count;
    }
    return sum;
}

MeanOfDay PersonMean(int32_t calcDayCount)
{
    // The day count is captured by value, so the function can outlive this call.
    return [calcDayCount](int32_t offset) { return CycleAverage(calcDayCount + offset); };
}

int32_t NextInversion(const MeanOfDay &mean, int32_t start)
{
    // Terminates: every mean of the cycles averages 0 over the common period,
    // so it changes sign or touches 0 within it.
    int32_t k = start;
    // Starting from the day before lets a sign change arriving on the start day itself count.
    double before = mean(k - 1);
    for (;; ++k) {
        const double now = mean(k);
        // Written as a negation so that a zero product stops the search, and so does NaN, which
        // would otherwise loop on.
        if (!(before * now > 0))
            return k;
        before = now;
    }
}

std::optional<int32_t> NextShown(const MeanOfDay &mean, int32_t start, int16_t shown, int32_t limit)
{
    // The limit is an end offset, not a number of steps from start. With limit 0 only a match ends
    // the loop.
    for (int32_t k = start; limit == 0 || k < limit; ++k) {
        // Matching is on the rounded value: a mean of 0.96 gives 9.6 and counts as 10.
        if (ScaledValue(mean(k)) == shown)
            return k;
    }
    return std::nullopt;
}

Forecast SearchForecast(const MeanOfDay &mean, const ForecastRule &rule)
{
    // Each search begins again at the rule's start, so the minimum may precede the maximum; the
    // limit does not bound the inversion.
    return {NextInversion(mean, rule.start), NextShown(mean, rule.start, rule.maximum, rule.limit),
            NextShown(mean, rule.start, rule.minimum, rule.limit)};
}

ForecastDays searchForecast(int32_t calcDayCount)
{
    // Without a limit both searches always find their day.
    const Forecast f = SearchForecast(PersonMean(calcDayCount), PersonForecast);
    return {int(f.inversion), int(f.maximum.value_or(0)), int(f.minimum.value_or(0))};
}
