#pragma once

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/cycles.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Arithmetic of a system (a group of people): the members' day counts, the
// means over the members that the average graph, the statistics and the
// forecast show, and the compatibility of two members.
//
// Every mean is taken exactly as SystemMean defines it: the per-person values
// are summed in index order starting from 0 and the sum is divided by the
// number of members. The functions take the members' day counts (as the
// windows keep them from their load) and divide by their number, which is
// SystemCount for a consistent state. The fast functions give the same
// doubles, bit for bit, as the plain ones: they read the per-person values
// from tables made by CycleValue and CycleAverage themselves (a value depends
// only on the sign of the day count and its remainder) and add them in the
// same order. Their results never depend on the number of threads.
//
// The windows ask only for a system with at least one member; with none,
// every mean is 0 and the searches find nothing.

// The number of worker threads a fast function uses: the given count, or the
// machine's cores when it is 0 or less.
int SystemThreadCount(int requested);

// DayCount(SystemEntries(i).BirthDate, CalcDate + offset) for the members
// 0 to SystemCount - 1, in index order (no more than the entries held).
std::vector<int32_t> SystemDayCounts(const BiorhythmState &state, int32_t offset = 0);

// Per-day means over the members, index 0 physical (23), 1 emotional (28),
// 2 intellectual (33), 3 the members' CycleAverage: the order of CurveColors.
// values[c][i] is the value of day i.
struct SystemSeries
{
    std::array<std::vector<double>, 4> values;
};

// The average graph's values for days i = 0 to days - 1, given the members'
// day counts on day 0 (the graph's first shown day, CalcDate - N, so days =
// 2N + 1): values[c][i] = (sum over j of CycleValue(P, memberDays[j] + i)) /
// members, and values[3][i] the same with CycleAverage. Fast; threads = 0
// uses the machine's cores for a large enough system.
SystemSeries SystemMeanSeries(std::span<const int32_t> memberDays, int days, int threads = 0);
// The same computed straightforwardly, one sin per member, cycle and day.
SystemSeries SystemMeanSeriesPlain(std::span<const int32_t> memberDays, int days);

// The statistics window's values (MeanStateOfDay of core/cycles.h): index 0
// physical, 1 emotional, 2 intellectual, 3 mean; today from the day counts D
// of the calculation date, previous from D - 1. Each is (sum over the
// members of 10 x CycleValue(P, D), or 10 x CycleAverage(D)) / members: the
// shown number is RoundHalfEven of it.
using SystemStatValues = DayState;
SystemStatValues SystemStatistics(std::span<const int32_t> dayCounts);

// The system mean for offset k days from the calculation date:
// (sum over j of CycleAverage(dayCounts[j] + k)) / members.
double SystemMeanAt(std::span<const int32_t> dayCounts, int32_t k);

// Limits of the forecast searches. The maximum and minimum searches look at
// the offsets 0 to 21999. The inversion search has no bound of its own, but
// a real system's mean changes sign within one common period, so it stops
// after two: offsets 0 to 42503.
inline constexpr int32_t SystemForecastLimit = SystemForecast.limit;
inline constexpr int32_t SystemInversionLimit = 2 * CommonPeriod;

// The three searches over the system mean m(k), from the calculation date's
// day counts, each the offset found or nullopt ("Mai"):
// - inversion: the first k >= 0 with not (m(k - 1) x m(k) > 0), k below
//   SystemInversionLimit;
// - maximum: the first k >= 0 with ScaledValue(m(k)) == 9, k below
//   SystemForecastLimit;
// - minimum: the same with -9.
struct SystemForecastDays
{
    std::optional<int32_t> inversion;
    std::optional<int32_t> maximum;
    std::optional<int32_t> minimum;

    bool operator==(const SystemForecastDays &) const = default;
};

// Fast: evaluates the offsets in chunks of 512 and stops as soon as every
// search has its answer. The first two chunks run on the calling thread; the
// rest on `threads` threads, or with 0 on the machine's cores when the
// system is large enough (64 members a thread) to gain from them.
SystemForecastDays ForecastOfSystem(std::span<const int32_t> dayCounts, int threads = 0);
// The same as three straightforward loops, one system mean after another.
// (The names differ from the ForecastRule SystemForecast of core/cycles.h,
// whose searches have no bound on the inversion.)
SystemForecastDays ForecastOfSystemPlain(std::span<const int32_t> dayCounts);

// The same three searches over any mean of the offset (called from several
// threads at once by the chunked one, so it must not keep state): straight
// loops, and the chunked, threaded evaluation that ForecastOfSystem uses
// (threads = 0: the machine's cores).
using SystemMeanFunction = std::function<double(int32_t offset)>;
SystemForecastDays SearchSystemForecast(const SystemMeanFunction &mean);
SystemForecastDays SearchSystemForecastChunked(const SystemMeanFunction &mean, int threads = 0);

// Compatibility of two members from their birth dates, in percent.
// D = |second - first| in days (a 32-bit difference, so dates more than
// 32767 days apart continue the formula); for each period P, r = D mod P and
// the percentage is |(-200 x r) / P + 100| with -200 x r a 16-bit integer.
// Overall is ((physical + emotional) + intellectual) / 3 stored in single
// precision.
struct Compatibility
{
    double physical = 0;
    double emotional = 0;
    double intellectual = 0;
    float overall = 0;
};
Compatibility CompatibilityOf(DaySerial firstBirth, DaySerial secondBirth);

// A compatibility percentage as shown: two decimals in the Italian form,
// then "%" ("91,30%"). A float is formatted from its stored value.
QString CompatibilityText(double percent);

// One channel of a compatibility chart's background band for day step d:
// round((round(sin(k(P) * (x + d))) + 10) * 255 / 20), both roundings half
// to even, so 115, 128 or 140. x is the chart's phase value for the period.
int CompatBandChannel(int period, double x, int d);

// The colour of the second person's curve: the first person's colour value
// minus 50 (borrowing across the bytes), never below 0.
StoredColor SecondPersonColor(StoredColor first);
