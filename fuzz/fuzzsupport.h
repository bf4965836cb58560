#pragma once

// Shared checks of the fuzz targets. A failed check prints what failed and
// aborts, which libFuzzer reports as a crash and keeps the input.

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/dates.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::Fuzz::fail(#condition, __FILE__, __LINE__))

// A fixed "today", so that every input replays the same way.
inline DaySerial today()
{
    return serialFromDate(QDate(2024, 3, 15));
}

// The state as the program has it right after start-up.
inline BiorhythmState startupState()
{
    BiorhythmState s;
    ApplyStartupValues(s, today());
    s.UserFilesDir = QStringLiteral("/programma/UserFiles");
    s.ExportDir = QStringLiteral("/programma/UserFiles/Esportazioni");
    return s;
}

// The state while a system of three people is open, with options that are
// not the defaults, so that a reader touching what it must not shows up.
inline BiorhythmState systemState()
{
    BiorhythmState s = startupState();
    s.SystemOpen = true;
    s.SystemFilePath = QStringLiteral("/programma/UserFiles/gruppo.osy");
    s.SystemEntries = {{QStringLiteral("Anna"), serialFromDate(QDate(1990, 5, 17))},
                       {QStringLiteral("Niccolò"), serialFromDate(QDate(1981, 12, 25))},
                       {QStringLiteral("Zoë"), 0}};
    s.SystemCount = 3;
    s.CalcDate = serialFromDate(QDate(2023, 1, 2));
    s.IndexPosition = 7;
    s.DaysAround = -9;
    s.CurveColors = {1, 2, 3, 4, 5};
    s.WeekColors = {6, 7, 8, 9};
    s.BioModified = true;
    return s;
}

// 0 (no date) or a real calendar date that the file form can hold (a
// four-digit year), whose serial converts back to itself.
inline bool isStorableDate(DaySerial serial)
{
    if (serial == 0)
        return true;
    const QDate d = dateFromSerial(serial);
    return d.isValid() && d.year() >= 1 && d.year() <= 9999 && serialFromDate(d) == serial;
}

// What every state must satisfy, whatever was read into it.
inline void checkValid(const BiorhythmState &s)
{
    FUZZ_CHECK(s.SystemCount >= 0);
    FUZZ_CHECK(size_t(s.SystemCount) == s.SystemEntries.size());
    FUZZ_CHECK(s.PersonName.size() <= MaxNameLength);
    FUZZ_CHECK(isStorableDate(s.BirthDate));
    FUZZ_CHECK(isStorableDate(s.CalcDate));
    for (const SystemEntry &e : s.SystemEntries) {
        FUZZ_CHECK(e.Name.size() <= MaxNameLength);
        FUZZ_CHECK(isStorableDate(e.BirthDate));
    }
    FUZZ_CHECK(s.GraphSpan == 20);
    // The graph's day count stays far inside 32 bits for any storable dates.
    const int64_t start = int64_t(s.BirthDate) - (int64_t(s.CalcDate) - s.GraphSpan);
    FUZZ_CHECK(start > -10'000'000 && start < 10'000'000);
    FUZZ_CHECK(ComputeStartDayNumber(s) == -int32_t(start));
}

// The variables a file holds besides the people and the person.
inline bool sameOptions(const BiorhythmState &a, const BiorhythmState &b)
{
    return a.CalcDate == b.CalcDate && a.IndexPosition == b.IndexPosition && a.DaysAround == b.DaysAround
           && std::equal(a.CurveColors.begin(), a.CurveColors.begin() + 4, b.CurveColors.begin())
           && std::equal(a.WeekColors.begin(), a.WeekColors.begin() + 3, b.WeekColors.begin());
}

// The variables no file holds: reading must leave them as they were.
inline bool sameOutsideFiles(const BiorhythmState &a, const BiorhythmState &b)
{
    return a.StartDayNumber == b.StartDayNumber && a.GraphSpan == b.GraphSpan
           && a.CurveColors[4] == b.CurveColors[4] && a.WeekColors[3] == b.WeekColors[3]
           && a.CurveVisible == b.CurveVisible && a.AutoGraph == b.AutoGraph && a.AutoWeek == b.AutoWeek
           && a.AutoStats == b.AutoStats && a.AutoForecast == b.AutoForecast
           && a.UserFilesDir == b.UserFilesDir && a.ExportDir == b.ExportDir
           && a.BioFilePath == b.BioFilePath && a.SystemFilePath == b.SystemFilePath
           && a.SystemOpen == b.SystemOpen && a.SystemExportMode == b.SystemExportMode
           && a.FastStartSetting == b.FastStartSetting;
}

// A reader that refused its bytes changed nothing at all.
inline bool unchanged(const BiorhythmState &a, const BiorhythmState &b)
{
    return sameOutsideFiles(a, b) && sameOptions(a, b) && a.PersonName == b.PersonName
           && a.BirthDate == b.BirthDate && a.SystemCount == b.SystemCount && a.SystemEntries == b.SystemEntries
           && a.BioModified == b.BioModified;
}

// A name as it reads back after writing: the writer puts an apostrophe for
// a double quote, which the file forms cannot hold.
inline QString writtenName(QString name)
{
    return name.replace(QLatin1Char('"'), QLatin1Char('\''));
}

// A file in a folder of this process, removed when the process ends.
inline QString scratchFile(const QString &name)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ondara-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    return dir.filePath(name);
}

} // namespace Fuzz
