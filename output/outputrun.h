#pragma once

#include "core/biostate.h"
#include "core/safefile.h"
#include "output/fileprefix.h"
#include "output/icalendar.h"
#include "output/summarypage.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// One run of the program's output: what is written, for whom and where. The
// export window, the print window, the critical-days command and the
// companion each describe their run with one; the names of the files and
// the bytes of the page and the calendar follow from it alone. Qt Core
// only: the pictures are drawn by the views and encoded and written by the
// PNG writer (platform/pixwerk) under the names the run gives them.

// What a run writes.
enum OutputPart : unsigned {
    OutputGraph = 1u << 0,    // <prefix>grafico.png
    OutputWeek = 1u << 1,     // <prefix>StatoSettimana0.png .. StatoSettimana3.png
    OutputPage = 1u << 2,     // <prefix>Riepilogo.html
    OutputCalendar = 1u << 3, // the critical days as an iCalendar file
};
using OutputParts = unsigned;

// The person a run writes for, with the dates and options the files show.
struct OutputPerson
{
    QString Name;
    DaySerial BirthDate = 0;
    DaySerial CalcDate = 0;
    int GraphSpan = 20;
    int DaysAround = 0;
    std::array<StoredColor, 4> CurveColors{}; // physical, emotional, intellectual, mean
    std::array<StoredColor, 3> WeekColors{};  // critical, stable, optimal

    bool operator==(const OutputPerson &) const = default;
};

struct OutputRun
{
    OutputPerson Person;
    OutputParts What = 0;

    // The files of an export: they lie directly in Folder, named by Prefix
    // (sanitised, without folder) and a fixed ending.
    QString Folder;
    QString Prefix;
    int ExportType = ExportNames::WebPage;
    // The sections the summary page shows: the pictures the run writes, or
    // (for the print window) the pictures asked for, some of them kept from
    // an earlier run.
    bool PageGraph = false;
    bool PageWeek = false;

    // The calendar of critical days: its file and its period (both days
    // included), with the reminder of every event or none.
    QString CalendarPath;
    DaySerial First = 0;
    DaySerial Last = 0;
    std::optional<CriticalDayReminder> Reminder;

    bool operator==(const OutputRun &) const = default;

    bool writes(OutputPart part) const { return (What & part) != 0; }
    // Folder, the folder separator, then Prefix.
    QString prefixPath() const;
    QString graphPath() const;
    QString weekPath(int k) const; // k from 0 to 3
    QString pagePath() const;
};

// The person now in the state: the current biorhythm, or the member of the
// open system that a system export has made current.
OutputPerson outputPerson(const BiorhythmState &state);

// The export window's run for the person now in the state: its parts, the
// page showing the pictures it writes, into the export folder under a prefix
// no earlier person of the run has taken (which usedPrefixes then holds).
OutputRun exportRun(const BiorhythmState &state, int exportType, OutputParts what, QSet<QString> &usedPrefixes);

// The print window's run: the print form of the export (the "stampa_"
// prefix) with the summary page and the pictures asked for.
OutputRun printRun(const BiorhythmState &state, bool graph, bool week);

// The critical days of the person from first to last as a calendar file.
OutputRun criticalDaysRun(const BiorhythmState &state, DaySerial first, DaySerial last, const QString &path,
                          std::optional<CriticalDayReminder> reminder);

// The folder the critical-days command offers for its file: the export
// folder, or the user's files when there is none.
QString calendarFolder(const BiorhythmState &state);

// The summary page of a run, dated today.
SummaryPage::Run summaryPage(const OutputRun &run, DaySerial today);

// Writes bytes as the run's page, the whole page or nothing, like the
// program's own files; a link under the page's name is replaced.
SaveResult savePage(const OutputRun &run, const QByteArray &bytes);

// Writes the run's calendar, stamped with the given time, or says why it
// could not be written.
SaveResult saveCalendar(const OutputRun &run, const QDateTime &stamp);

// The parts of a print run that earlier files already hold: files under the
// run's prefix count only when the page there is the run's person's (name,
// birth and calculation date) and shows them, every one of them present;
// the page counts when it is the person's and shows the sections the run
// asks for. Another person's files under the same prefix count for nothing.
OutputParts reusableParts(const OutputRun &run);
