#pragma once

#include "core/biostate.h"
#include "core/cycles.h"

#include <cstdint>

// The system numbers the companion prints, each computed as the window that
// shows it computes it.

// The open system on its calculation date: the values averaged over the members.
DayState systemDayValues(const BiorhythmState &state);

// The system forecast: searched from the calculation date itself, shown 9
// and -9; no maximum or minimum where the window shows "Mai".
Forecast systemForecast(const BiorhythmState &state);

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
