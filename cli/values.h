#pragma once

#include "core/biostate.h"

#include <array>
#include <cstdint>
#include <optional>

// The numbers the companion prints, each computed as the window that shows
// it computes it. Index order of the four values: 0 physical, 1 emotional,
// 2 intellectual, 3 mean.

// The state of a day: ten times the cycle values (not yet rounded) of the
// day and of the day before, as the state-of-the-day window holds them.
struct DayValues
{
    std::array<double, 4> today{};
    std::array<double, 4> previous{};
};

// One person on the day with this day count.
DayValues personDayValues(int32_t dayCount);
// The open system on its calculation date: the values averaged over the members.
DayValues systemDayValues(const BiorhythmState &state);

// Days from the calculation date to the next inversion, maximum and minimum
// of one person's mean (searched from the day after).
struct PersonForecast
{
    int inversion = 0;
    int maximum = 0;
    int minimum = 0;
};
PersonForecast personForecast(int32_t calcDayCount);

// The same for the system mean (searched from the calculation date itself,
// thresholds 9 and -9); no value where the search gives "Mai".
struct SystemForecast
{
    int inversion = 0;
    std::optional<int> maximum;
    std::optional<int> minimum;
};
SystemForecast systemForecast(const BiorhythmState &state);

// The week of the calculation date, Monday first: the half-day values of
// each cycle and of the mean, value[day][half][index].
struct WeekValues
{
    DaySerial weekStart = 0;
    int32_t weekDayCount = 0;
    std::array<std::array<std::array<double, 4>, 2>, 7> value{};
};
WeekValues weekValues(DaySerial calcDate, int32_t calcDayCount);

// Compatibility of two people from their birth dates.
struct Compatibility
{
    int32_t dayDifference = 0;
    double physical = 0;
    double emotional = 0;
    double intellectual = 0;
    float overall = 0;
};
Compatibility compatibility(DaySerial birth1, DaySerial birth2);
