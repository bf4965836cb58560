#pragma once

#include "core/cyclemath.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What several windows compute from the cycles: the phases a drawing steps
// through day by day, the state of a day with its trend, and the forecast
// searches. Plain C++ over CycleValue and CycleAverage, with the same
// operations in the same order as the windows always did, so every value is
// the same bit for bit.

// The three cycles counted from a first day. The phase of each cycle is the
// first day's truncating remainder (so days before birth work too) and the
// value of day i is sin(k(P) * ((phase + i) + half)): the drawings step from
// the phase instead of taking each day's own remainder.
struct CyclePhases
{
    // Index 0 physical (23 days), 1 emotional (28), 2 intellectual (33).
    static constexpr std::array<int, 3> Periods{PeriodPhysical, PeriodEmotional, PeriodIntellectual};

    CyclePhases() = default;
    explicit CyclePhases(int32_t firstDay);

    // Cycle c on day i after the first day, plus a half day where asked (the
    // weekly chart's second half is half = 0.5).
    double value(int c, int32_t i, double half = 0) const;
    // ((physical + emotional) + intellectual) / 3 of the same day.
    double mean(int32_t i, double half = 0) const;

    std::array<int32_t, 3> phase{};
};

// The state of a day: index 0 physical, 1 emotional, 2 intellectual, 3 mean,
// each ten times the value (unrounded), for the day and the day before.
struct DayState
{
    std::array<double, 4> today{};
    std::array<double, 4> previous{};

    // Rising when the value is greater than or equal to the day before's.
    bool rising(int k) const { return IsRising(previous[k], today[k]); }
};

// One person on a day count.
DayState StateOfDay(int32_t dayCount);
// The four secondary cycles of one person on a day count, in the order of
// SecondaryPeriods, ten times their values as StateOfDay gives the others.
DayState SecondaryStateOfDay(int32_t dayCount);
// The mean over people, each given by their day count: the ten-times values
// are summed in index order starting from 0 and divided by the number of
// people. Only asked for at least one person.
DayState MeanStateOfDay(const std::vector<int32_t> &dayCounts);

// The mean to search, as a function of the offset in days from the
// calculation date: one person's CycleAverage, or a system's mean.
using MeanOfDay = std::function<double(int32_t offset)>;

// The mean of one person whose calculation date has the given day count.
MeanOfDay PersonMean(int32_t calcDayCount);

// How a forecast searches: the first offset looked at, the shown values
// (ScaledValue) that count as maximum and minimum, and the number of offsets
// after which the maximum and minimum searches give up (0: no limit).
struct ForecastRule
{
    int32_t start = 1;
    int16_t maximum = 10;
    int16_t minimum = -10;
    int32_t limit = 0;
};
// One person: from the day after the calculation date, 10 and -10, no limit
// (the mean shows 10 and -10 at most 1286 days apart).
inline constexpr ForecastRule PersonForecast{1, 10, -10, 0};
// A system: from the calculation date itself, 9 and -9, offsets 0 to 21999.
inline constexpr ForecastRule SystemForecast{0, 9, -9, 22000};

// The first offset from start on at which mean(offset - 1) * mean(offset) is
// 0 or negative: the mean changed sign, or one of the two is exactly 0.
int32_t NextInversion(const MeanOfDay &mean, int32_t start);
// The first offset from start on whose ScaledValue(mean) is shown, looking at
// offsets below limit (all of them when limit is 0); nullopt when none is.
std::optional<int32_t> NextShown(const MeanOfDay &mean, int32_t start, int16_t shown, int32_t limit);

// The three searches of a forecast, as offsets from the calculation date; a
// maximum or minimum not found within the limit is nullopt.
struct Forecast
{
    int32_t inversion = 0;
    std::optional<int32_t> maximum;
    std::optional<int32_t> minimum;
};
Forecast SearchForecast(const MeanOfDay &mean, const ForecastRule &rule);

// The single forecast of one person, as days after the calculation day
// (each at least 1: the calculation day itself is never reported).
struct ForecastDays
{
    int inversion = 0;
    int maximum = 0;
    int minimum = 0;
};
ForecastDays searchForecast(int32_t calcDayCount);
