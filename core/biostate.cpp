/*
 * Fills a caller's state with start-up or default display values and works out its first day
 * number, returning that number without storing it.
 */
#include "core/biostate.h"

#include "core/cyclemath.h"

void ResetDisplayOptions(BiorhythmState &state)
{
    state.DaysAround = 0;
    state.IndexPosition = 2;
    // The last slot of each colour array is not reset and keeps its value.
    state.CurveColors[0] = ColorBlue;
    state.CurveColors[1] = ColorRed;
    state.CurveColors[2] = ColorGreen;
    state.CurveColors[3] = ColorYellow;
    state.WeekColors[0] = ColorRed;
    state.WeekColors[1] = ColorGreen;
    state.WeekColors[2] = ColorYellow;
}

void ApplyStartupValues(BiorhythmState &state, DaySerial today)
{
    state.CurveVisible = {true, true, true, true, true};
    state.AutoGraph = true;
    state.AutoWeek = false;
    state.AutoStats = false;
    state.AutoForecast = false;
    state.CalcDate = today;
    state.GraphSpan = 20;
    state.SystemCount = 0;
    state.BioFilePath.clear();
    state.SystemOpen = false;
    state.SystemExportMode = false;
    ResetDisplayOptions(state);
}

int32_t ComputeStartDayNumber(const BiorhythmState &state)
{
    // Birth 1000, calculation date 1100 and span 20 give 80; a start before birth gives a negative
    // number.
    return DayCount(state.BirthDate, state.CalcDate - state.GraphSpan);
}
