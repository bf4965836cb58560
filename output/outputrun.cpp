/*
 * Describes one output run as a value and derives from it the file names, the summary page and the
 * saving of page and calendar. The run builders copy what they need out of the program state, so
 * the paths, the page and the calendar are later worked out from the run alone. For a print run,
 * reusableParts reads back the page under the run's prefix and reports which parts can stay as
 * they are.
 */
#include "output/outputrun.h"

#include "core/safefile.h"

#include <QDir>
#include <QFileInfo>

QString OutputRun::prefixPath() const
{
    return QDir(Folder).filePath(Prefix);
}

QString OutputRun::graphPath() const
{
    return prefixPath() + ExportNames::graphEnding();
}

QString OutputRun::weekPath(int k) const
{
    return prefixPath() + ExportNames::weekEnding(k);
}

QString OutputRun::pagePath() const
{
    return prefixPath() + ExportNames::pageEnding();
}

OutputPerson outputPerson(const BiorhythmState &state)
{
    OutputPerson person;
    person.Name = state.PersonName;
    person.BirthDate = state.BirthDate;
    person.CalcDate = state.CalcDate;
    person.GraphSpan = state.GraphSpan;
    person.DaysAround = state.DaysAround;
    // The run's own arrays bound these loops, so the state must hold at least four curve colours
    // and three week colours.
    for (size_t i = 0; i < person.CurveColors.size(); ++i)
        person.CurveColors[i] = state.CurveColors[i];
    for (size_t i = 0; i < person.WeekColors.size(); ++i)
        person.WeekColors[i] = state.WeekColors[i];
    return person;
}

OutputRun exportRun(const BiorhythmState &state, int exportType, OutputParts what, QSet<QString> &usedPrefixes)
{
    OutputRun run;
    run.Person = outputPerson(state);
    run.What = what;
    run.Folder = state.ExportDir;
    run.Prefix = ExportNames::unusedPrefix(state, exportType, usedPrefixes);
    run.ExportType = exportType;
    // Both lines read What through writes, so What has to be set before them.
    run.PageGraph = run.writes(OutputGraph);
    run.PageWeek = run.writes(OutputWeek);
    return run;
}

OutputRun printRun(const BiorhythmState &state, bool graph, bool week)
{
    OutputRun run;
    run.Person = outputPerson(state);
    // The page belongs to every print run: graph without week gives OutputPage | OutputGraph, 4 |
    // 1 = 5.
    run.What = OutputPage | (graph ? OutputGraph : 0u) | (week ? OutputWeek : 0u);
    run.Folder = state.ExportDir;
    run.Prefix = ExportNames::filePrefix(state, ExportNames::Printing);
    run.ExportType = ExportNames::Printing;
    // Kept apart from What, so that a part taken out of What because it can be reused still shows
    // on the page.
    run.PageGraph = graph;
    run.PageWeek = week;
    return run;
}

OutputRun criticalDaysRun(const BiorhythmState &state, DaySerial first, DaySerial last, const QString &path,
                          std::optional<CriticalDayReminder> reminder)
{
    // Folder and Prefix stay empty: a calendar is saved under CalendarPath, and the page and
    // picture paths mean nothing for this run.
    OutputRun run;
    run.Person = outputPerson(state);
    run.What = OutputCalendar;
    run.CalendarPath = path;
    run.First = first;
    run.Last = last;
    run.Reminder = reminder;
    return run;
}

QString calendarFolder(const BiorhythmState &state)
{
    return state.ExportDir.isEmpty() ? state.UserFilesDir : state.ExportDir;
}

SummaryPage::Run summaryPage(const OutputRun &run, DaySerial today)
{
    SummaryPage::Run page;
    page.PersonName = run.Person.Name;
    page.Prefix = run.Prefix;
    page.ExportType = run.ExportType;
    page.Graph = run.PageGraph;
    page.Week = run.PageWeek;
    page.BirthDate = run.Person.BirthDate;
    page.CalcDate = run.Person.CalcDate;
    page.Today = today;
    page.GraphSpan = run.Person.GraphSpan;
    page.DaysAround = run.Person.DaysAround;
    page.CurveColors = run.Person.CurveColors;
    page.WeekColors = run.Person.WeekColors;
    return page;
}

SaveResult savePage(const OutputRun &run, const QByteArray &bytes)
{
    // A short write, or -1 on an error, makes the callback return false and so counts as a
    // failure.
    return SaveFileAtomically(
        run.pagePath(), [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, AtLink::Replace);
}

SaveResult saveCalendar(const OutputRun &run, const QDateTime &stamp)
{
    return saveCriticalDaysCalendar(run.CalendarPath, run.Person.Name, run.Person.BirthDate, run.First, run.Last,
                                    stamp, run.Reminder);
}

namespace {

bool present(const QString &path)
{
    return QFileInfo(path).isFile();
}

// What the page standing under the run's prefix shows of the run's person.
// A file larger than any page the program writes is not its page and is
// not read.
SummaryPage::Shown shownPage(const OutputRun &run)
{
    QByteArray bytes;
    if (ReadRegularFile(run.pagePath(), SummaryPage::MaxPageBytes, bytes) != FileReadResult::Ok)
        return {};
    // Today can be 0 here because shownBy compares no line that holds it.
    return SummaryPage::shownBy(bytes, summaryPage(run, 0));
}

} // namespace

OutputParts reusableParts(const OutputRun &run)
{
    const SummaryPage::Shown shown = shownPage(run);
    if (!shown.Person)
        return 0;
    OutputParts kept = 0;
    if (shown.Graph && present(run.graphPath()))
        kept |= OutputGraph;
    // All four weekly pictures: after a run that failed on one of them the
    // first may be there while another is missing.
    bool week = shown.Week;
    // Stops at the first missing picture, and looks for no file when the page does not show the
    // week.
    for (int k = 0; week && k < 4; ++k)
        week = present(run.weekPath(k));
    if (week)
        kept |= OutputWeek;
    // A new page shows what the run asks for, also the pictures kept.
    if ((shown.Graph || !run.PageGraph) && (shown.Week || !run.PageWeek))
        kept |= OutputPage;
    // If the page shows only the graph and the run asks for both sections, the graph can be kept
    // but the page cannot.
    return kept;
}
