#pragma once

#include "core/biostate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The HTML summary page of an export: a fixed text, line by line, with the
// person's data, the exported images and colour legends. Qt Core only: the
// page is a function of a plain description of the run.
namespace SummaryPage {

struct Run
{
    QString PersonName;
    QString Prefix;         // the file prefix of the run, without folder
    int ExportType = 0;     // 0 web page (coloured cells), 1 printing (coloured text)
    bool Graph = false;     // the graph section
    bool Week = false;      // the week section
    DaySerial BirthDate = 0;
    DaySerial CalcDate = 0;
    DaySerial Today = 0;    // the date of the export
    int GraphSpan = 20;
    int DaysAround = 0;
    std::array<StoredColor, 4> CurveColors{}; // physical, emotional, intellectual, mean
    std::array<StoredColor, 3> WeekColors{};  // critical, stable, optimal
};

// The run of the current biorhythm in the state.
Run fromState(const BiorhythmState &state, const QString &prefix, int exportType, bool graph, bool week,
              DaySerial today);

// A stored colour (red in the lowest byte) as the page writes it: six
// hexadecimal digits red, green, blue. 0x0000FF gives "FF0000".
QString pageColor(StoredColor color);

// The lines of the page, without line ends. The inserted name and prefix are
// HTML-escaped, their control characters replaced by U+FFFD; in the image
// links "%" and "#" of the prefix are escaped too.
QStringList lines(const Run &run);

// The file's bytes: every line followed by CR LF, in Windows-1252; a
// character that code page lacks is written as a character reference.
QByteArray bytes(const Run &run);

// No page of the writer comes near this size (the longest name, written as
// character references twice, gives about half of it): a larger file under
// a page's name is not a summary page.
inline constexpr qint64 MaxPageBytes = 1 << 20;

// What a page read back shows, measured against the page of a run: whether
// it is the page of the run's person (its title, name, birth date and
// calculation date lines as the run writes them) and whether it shows the
// graph and the weekly images under the run's prefix. Colours, spans, the
// export type and the date of the export do not count.
struct Shown
{
    bool Person = false;
    bool Graph = false;
    bool Week = false;
};
Shown shownBy(const QByteArray &page, const Run &run);

} // namespace SummaryPage
