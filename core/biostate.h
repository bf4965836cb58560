#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// A calendar date as a day serial: days since 30 December 1899 (serial 0).
// Serial 0 also means "no date" for BirthDate and CalcDate.
using DaySerial = int32_t;

// A colour in its stored form: red in the lowest byte, blue in bits 16 to 23.
using StoredColor = int32_t;

inline constexpr StoredColor ColorBlue = 0xFF0000;
inline constexpr StoredColor ColorRed = 0x0000FF;
inline constexpr StoredColor ColorGreen = 0x00FF00;
inline constexpr StoredColor ColorYellow = 0x00FFFF;

struct SystemEntry
{
    QString Name;
    DaySerial BirthDate = 0;

    bool operator==(const SystemEntry &) const = default;
};

// The one process-wide biorhythm state. Every window reads it when it loads;
// the commands and dialogs write it. A default-constructed value is the
// state before start-up; StartupState() gives the state after start-up.
struct BiorhythmState
{
    QString PersonName;
    DaySerial BirthDate = 0;
    DaySerial CalcDate = 0;
    int32_t StartDayNumber = 0;
    int16_t GraphSpan = 20;
    int16_t DaysAround = 0;
    uint8_t IndexPosition = 2;
    std::array<StoredColor, 5> CurveColors{ColorBlue, ColorRed, ColorGreen, ColorYellow, 0};
    std::array<StoredColor, 4> WeekColors{ColorRed, ColorGreen, ColorYellow, 0};
    std::array<bool, 5> CurveVisible{true, true, true, true, true};
    bool AutoGraph = true;
    bool AutoWeek = false;
    bool AutoStats = false;
    bool AutoForecast = false;
    QString UserFilesDir;
    QString ExportDir;
    QString BioFilePath;
    QString SystemFilePath;
    bool SystemOpen = false;
    bool BioModified = false;
    bool SystemExportMode = false;
    QString FastStartSetting = QStringLiteral("TRUE");
    int16_t SystemCount = 0;
    std::vector<SystemEntry> SystemEntries;
};

// The process-wide instance, held by the state owner (core/stateowner.h),
// which signals its changes. Tests reset it with `bio() = BiorhythmState{}`.
BiorhythmState &bio();

// Sets the display options to their defaults: DaysAround 0, IndexPosition 2,
// the four curve colours and the three weekly colours.
void ResetDisplayOptions(BiorhythmState &state);
inline void ResetDisplayOptions() { ResetDisplayOptions(bio()); }

// Start-up values, in the documented order, with CalcDate = today.
void ApplyStartupValues(BiorhythmState &state, DaySerial today);

// StartDayNumber = DayCount(BirthDate, CalcDate - GraphSpan).
int32_t ComputeStartDayNumber(const BiorhythmState &state);

// The mean over the open system of a per-person quantity: perPerson gets each
// member's day count at CalcDate plus offset; the quantities are summed in
// index order starting from 0 and the sum is divided by SystemCount. Only
// asked for a system with at least one member.
template<typename PerPerson>
double SystemMean(const BiorhythmState &state, int32_t offset, PerPerson perPerson)
{
    double sum = 0;
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    for (size_t i = 0; i < count; ++i)
        sum += perPerson(state.CalcDate - state.SystemEntries[i].BirthDate + offset);
    return sum / state.SystemCount;
}
