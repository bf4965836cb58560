#pragma once

#include "core/biostate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The day-finder: the days of a period on which the chosen members of a
// system all meet a few conditions, ranked by the members' mean.
//
// For every day of the period and every chosen member, with d the member's
// day count on that day (DayCount(birth, day); negative before birth, where
// the cycles simply continue backwards as in every other window):
// - "no critical day": no cycle of the member crosses zero on day d, as
//   CriticalDays computes it (a crossing in the second half of the day
//   counts too);
// - "minimum": the member's mean of the day on the -10..10 scale of the
//   state window, 10 * CycleAverage(d) unrounded (StateOfDay's today[3]), is
//   at least the minimum.
// A day is listed when every chosen member meets every condition asked for;
// without conditions every day of the period is listed. The list is ranked
// by the day's system mean over the chosen members, best first and the
// earlier day first on a tie. That mean is the statistics window's: the
// members' 10 * CycleAverage(d) summed in the order given starting from 0
// and divided by their number (MeanStateOfDay's today[3]).
//
// Only the ranked list of days is built. A member's four values of a listed
// day are computed when asked (DayFinderResult::membersOn), so a ten-year
// search over a large system never holds every member's values of every
// day.

// The longest period: ten calendar years (the last day comes before the
// first day's date ten years later).
inline constexpr int MaxFinderYears = 10;

struct DayFinderQuery
{
    DaySerial first = 0; // first day of the period
    DaySerial last = 0;  // last day of the period (included)
    // The chosen members' birth dates, in the system's index order (the
    // order the mean adds them in). ChooseMembers gives them.
    std::vector<DaySerial> births;
    bool noCritical = false;
    // On the -10..10 scale; none: no minimum.
    std::optional<double> minimum;
};

enum class DayFinderError {
    None,
    NoMembers,      // no member chosen
    EmptyPeriod,    // the last day lies before the first
    PeriodTooLong,  // more than MaxFinderYears
    InvalidMinimum, // the minimum is not a number
};

// One listed day: its serial and the chosen members' mean of the day (on the
// -10..10 scale, unrounded).
struct FoundDay
{
    DaySerial day = 0;
    double mean = 0;

    bool operator==(const FoundDay &) const = default;
};

// One member's values of a day, as the state window computes and shows
// them: index 0 physical, 1 emotional, 2 intellectual, 3 mean; exact is ten
// times the value (StateOfDay's today), shown is RoundHalfEven of it.
struct MemberDayValues
{
    std::array<double, 4> exact{};
    std::array<int, 4> shown{};

    bool operator==(const MemberDayValues &) const = default;
};
MemberDayValues MemberValuesOn(DaySerial birth, DaySerial day);

struct DayFinderResult
{
    DayFinderError error = DayFinderError::None;
    // The days found, best first. Empty on an error.
    std::vector<FoundDay> days;
    // How many days the period has (all of them were looked at).
    int periodDays = 0;
    // The query's birth dates, for membersOn.
    std::vector<DaySerial> births;

    // Each chosen member's values of a day, in the query's order (any day,
    // not only a listed one).
    std::vector<MemberDayValues> membersOn(DaySerial day) const;
};

// Fast: per-period tables instead of sin, the days in chunks of 512; each
// chunk first marks the days on which a member fails a condition and adds
// the members' means only when some day of it is left. On `threads` threads
// (0: one, unless the system is so large that more cores gain). `top`
// keeps only the best `top` days (0: every day found). The result does not
// depend on the number of threads.
DayFinderResult FindDays(const DayFinderQuery &query, int threads = 0, size_t top = 0);

// The same list by a straightforward evaluation: per-period tables of the
// cycle values built once, then member by member each day's values looked
// up once, and each member's critical days listed by CriticalDays; then
// ranked. The reference FindDays is checked and measured against.
DayFinderResult FindDaysPlain(const DayFinderQuery &query, size_t top = 0);

// The chosen members of a system. names empty: every member (0 to
// SystemCount - 1). Otherwise each name picks the member FindSystemEntry
// finds for it (the first of that exact name, case-sensitive, no trimming);
// a name repeated picks its member once; the members are put in index order
// whatever the order of the names. Names that match no member are listed in
// `unknown` (in the order given) and pick nothing.
struct ChosenMembers
{
    std::vector<int> indices;
    std::vector<DaySerial> births;
    QStringList unknown;
};
ChosenMembers ChooseMembers(const BiorhythmState &state, const QStringList &names = {});
