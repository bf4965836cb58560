/*
 * Builds the HTML summary page of a person's biorhythm line by line, and recognises such a page
 * when it is read back. lines makes the Unicode text; bytes encodes each line in Windows-1252 and
 * ends it with CR LF. shownBy makes the same lines for a given run and looks for them in an
 * existing page, so writing and recognising share one source. Changing the wording of a compared
 * line therefore also changes which existing pages are recognised.
 */
#include "output/summarypage.h"

#include "core/dates.h"

#include <QSet>


namespace SummaryPage {

namespace {

// Inserted texts may come from a received file: they must neither break the
// page nor add markup to it. Control characters (C0, DEL, C1) have no place
// in a page's text, not even as references: they become the replacement
// character, written as "&#65533;".
QString escaped(QString text)
{
    // Line breaks are replaced too, so a name cannot split its line in two, and shownBy, which
    // cuts the page at line feeds, still finds it whole.
    for (QChar &c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QChar::ReplacementCharacter;
    return text.toHtmlEscaped();
}

// A file name as the page refers to it: "%" and "#" may stand in a file
// name but start an escape or a fragment in a link.
QString linked(QString fileName)
{
    // The percent sign goes first, or the one in each new "%23" would be escaped again: "50%#1"
    // becomes "50%25#1", then "50%25%231".
    return fileName.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('#'), QLatin1String("%23"));
}

// The Monday of the week (Monday to Sunday) that holds the date.
DaySerial weekMonday(DaySerial date)
{
    // With Monday counted as 1, a Thursday (4) goes back three days and a Monday stays where it
    // is.
    return date - (weekdayMondayFirst(date) - 1);
}

// Windows-1252 of one character, or 0 when the code page has no place for it.
char windows1252(char32_t c)
{
    // These code points keep their value as a byte. U+0000 also comes out as 0, which encoded
    // takes for a character without a place.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The printable characters the code page puts at 0x80 to 0x9F.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // The index gives the byte: 0x20AC at index 0 becomes 0x80, and 0x0178 at index 31 becomes
    // 0x9F.
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && char32_t(high[i]) == c)
            return char(0x80 + i);
    return 0;
}

} // namespace

// summaryPage in output/outputrun.cpp fills the same structure from an OutputRun, so a new field
// of Run has to be filled in both places.
Run fromState(const BiorhythmState &state, const QString &prefix, int exportType, bool graph, bool week,
              DaySerial today)
{
    Run run;
    run.PersonName = state.PersonName;
    run.Prefix = prefix;
    run.ExportType = exportType;
    run.Graph = graph;
    run.Week = week;
    run.BirthDate = state.BirthDate;
    run.CalcDate = state.CalcDate;
    run.Today = today;
    run.GraphSpan = state.GraphSpan;
    run.DaysAround = state.DaysAround;
    for (int i = 0; i < 4; ++i)
        run.CurveColors[size_t(i)] = state.CurveColors[size_t(i)];
    for (int i = 0; i < 3; ++i)
        run.WeekColors[size_t(i)] = state.WeekColors[size_t(i)];
    return run;
}

QString pageColor(StoredColor color)
{
    // Six digits of the 24-bit value, then swapped from blue-green-red order.
    const QString hex = QString::number(uint32_t(color) & 0xFFFFFFu, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    // Red is in the lowest byte of the stored value: 0x0000FF is padded to "0000FF" and comes out
    // as "FF0000". Without the padding the text would be just "FF" and these cuts would miss it.
    return hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

// Each << adds one whole line, since + binds tighter. The first 21 lines are there for every run
// and shownBy finds some of them by index, so adding or removing a line among them means changing
// those indexes as well.
QStringList lines(const Run &run)
{
    const QString name = escaped(run.PersonName);
    // linked runs before the page is encoded, so the "#" of a numeric reference such as
    // "&#65533;", written later by encoded, stays untouched.
    const QString prefix = escaped(linked(run.Prefix));
    const bool web = run.ExportType == 0;
    const auto c = [&run](int i) { return pageColor(run.CurveColors[size_t(i)]); };
    const auto w = [&run](int i) { return pageColor(run.WeekColors[size_t(i)]); };
    const auto image = [&prefix](const QString &ending) {
        return QStringLiteral("<IMG src=\"") + prefix + ending + QStringLiteral("\" alt=\"\" border=\"1\">");
    };
    // Days on each side of the calculation date: a span of 20 and 5 days around give 25, so the
    // heading covers CalcDate - 25 to CalcDate + 25, 51 days in all.
    const int around = run.GraphSpan + run.DaysAround;
    const DaySerial monday = weekMonday(run.CalcDate);

    QStringList out;
    out << QStringLiteral("<DOCTYPE HTML PUBLIC>")
        << QStringLiteral("<HTML>")
        << QStringLiteral("<HEAD>")
        << QStringLiteral("<TITLE>Riepilogo dati bioritmici di ") + name + QStringLiteral("</TITLE>")
        << QStringLiteral("<META name=\"generator\" content=\"Ondara v1.0\">")
        << QStringLiteral("<STYLE>")
        << QStringLiteral("BODY    { font-size: 12pt; background-color: #DDDDFF; color: #000000; margin: 5%; }")
        << QStringLiteral("TABLE   { font-size: 12pt; border-width: 0px; }")
        << QStringLiteral("A:link,A:visited,A:active    { text-decoration: underline; font-size: 12pt; color: #0000FF; background-color: transparent; }")
        << QStringLiteral("A:hover     { text-decoration: none; font-size: 12pt; color: #2222FF; background-color: transparent;}")
        << QStringLiteral("TABLE.c1    { font-size: 12pt; background-color: #CCCCFF; color: #000000; border-width: 1px; border-color: #000000; border-style: solid; }")
        << QStringLiteral(".c1 TH      { background-color: #BBBBFF; color: #000000; font-weight: normal; text-decoration: none; border-bottom: 1px #000000 solid; border-right: 1px #000000 solid; border-left: 1px #FFFFFF solid; border-top: 1px #FFFFFF solid;}")
        << QStringLiteral("</STYLE>")
        << QStringLiteral("</HEAD>")
        << QStringLiteral("<BODY>")
        << QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")
        << QStringLiteral("<TR><TH><B>Dati personali</B></TH></TR>")
        << QStringLiteral("<TR><TD><B>Nome: </B>") + name + QStringLiteral("</TD></TR>")
        << QStringLiteral("<TR><TD><B>Data di nascita: </B>") + longDate(run.BirthDate) + QStringLiteral("</TD></TR>")
        << QStringLiteral("<TR><TD><B>Bioritmo calcolato in data: </B>") + longDate(run.CalcDate) + QStringLiteral("</TD></TR>")
        << QStringLiteral("</TABLE>");

    if (run.Graph) {
        if (web)
            out << QStringLiteral("<P>&nbsp;</P>");
        out << QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")
            << QStringLiteral("<TR><TH><B>Grafico dal ") + shortDate(run.CalcDate - around) + QStringLiteral(" al ")
                   + shortDate(run.CalcDate + around) + QStringLiteral("</B></TH></TR>")
            << QStringLiteral("<TR><TD align=\"center\">") + image(QStringLiteral("grafico.png")) + QStringLiteral("</TD></TR>")
            << QStringLiteral("<TR><TD><TABLE width=\"100%\">");
        // The web form colours the cell behind each name, the other form colours the name itself.
        if (web) {
            out << QStringLiteral("<TR><TD width=\"25%\" align=\"center\" bgcolor=\"#") + c(0) + QStringLiteral("\"><B>Fisica</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#") + c(1) + QStringLiteral("\"><B>Emotiva</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#") + c(2) + QStringLiteral("\"><B>Intellettiva</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#") + c(3) + QStringLiteral("\"><B>Media</B></TD></TR>");
        } else {
            out << QStringLiteral("<TR><TD width=\"25%\" align=\"center\"><B style=\"color:#") + c(0) + QStringLiteral(";\">Fisica</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#") + c(1) + QStringLiteral(";\">Emotiva</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#") + c(2) + QStringLiteral(";\">Intellettiva</B></TD>")
                << QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#") + c(3) + QStringLiteral(";\">Media</B></TD></TR>");
        }
        out << QStringLiteral("</TABLE></TD></TR>")
            << QStringLiteral("</TABLE>");
    }

    if (run.Week) {
        if (web)
            out << QStringLiteral("<P>&nbsp;</P>");
        out << QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")
            << QStringLiteral("<TR><TH><B>Grafico per la settimana dal ") + shortDate(monday) + QStringLiteral(" al ")
                   + shortDate(monday + 6) + QStringLiteral("</B></TH></TR>")
            << QStringLiteral("<TR><TD><TABLE width=\"100%\">")
            << QStringLiteral("<TR><TD width=\"33%\" align=\"center\">") + image(QStringLiteral("StatoSettimana1.png")) + QStringLiteral("</TD>")
            << QStringLiteral("<TD width=\"33%\" align=\"center\">") + image(QStringLiteral("StatoSettimana2.png")) + QStringLiteral("</TD>")
            << QStringLiteral("<TD width=\"33%\" align=\"center\">") + image(QStringLiteral("StatoSettimana3.png")) + QStringLiteral("</TD></TR>")
            << QStringLiteral("<TR><TD colspan=\"3\" align=\"center\">") + image(QStringLiteral("StatoSettimana0.png")) + QStringLiteral("</TD></TR>");
        if (web) {
            out << QStringLiteral("<TR><TD width=\"33%\" align=\"left\" bgcolor=\"#") + w(0) + QStringLiteral("\"><B>Giorni critici</B></TD>")
                << QStringLiteral("<TD width=\"33%\" align=\"center\" bgcolor=\"#") + w(1) + QStringLiteral("\"><B>Giorni stabili</B></TD>")
                << QStringLiteral("<TD width=\"33%\" align=\"right\" bgcolor=\"#") + w(2) + QStringLiteral("\"><B>Giorni ottimi</B></TD></TR>");
        } else {
            out << QStringLiteral("<TR><TD width=\"33%\" align=\"left\"><B style=\"color:#") + w(0) + QStringLiteral(";\">Giorni critici</B></TD>")
                << QStringLiteral("<TD width=\"33%\" align=\"center\"><B style=\"color:#") + w(1) + QStringLiteral(";\">Giorni stabili</B></TD>")
                << QStringLiteral("<TD width=\"33%\" align=\"right\"><B style=\"color:#") + w(2) + QStringLiteral(";\">Giorni ottimi</B></TD></TR>");
        }
        out << QStringLiteral("</TABLE></TD></TR>")
            << QStringLiteral("</TABLE>");
    }

    // The only line that holds Today. shownBy does not look for it, so a page made on an earlier
    // day is still recognised.
    out << QStringLiteral("<P align=\"right\">Disegnato da Ondara v1.0 - ") + shortDate(run.Today) + QStringLiteral("</P>")
        << QStringLiteral("</BODY>")
        << QStringLiteral("</HTML>");
    return out;
}

namespace {

// One line as the file holds it, without its line end.
QByteArray encoded(const QString &line)
{
    QByteArray out;
    // Goes by whole code points, not UTF-16 units: U+1F600 must become the single reference
    // "&#128512;", not two halves of a surrogate pair.
    for (const char32_t c : line.toUcs4()) {
        if (const char b = windows1252(c); b != 0)
            out += b;
        else
            out += "&#" + QByteArray::number(uint32_t(c)) + ';';
    }
    return out;
}

} // namespace

QByteArray bytes(const Run &run)
{
    QByteArray out;
    for (const QString &line : lines(run)) {
        out += encoded(line);
        out += "\r\n";
    }
    return out;
}

// Compares encoded bytes, and only the person's lines and the picture lines, which do not depend
// on colours, spans, export type or Today. The result tells what the page shows, not whether the
// picture files exist. Graph and Week are worked out even when Person is false, so a caller has to
// look at Person first.
Shown shownBy(const QByteArray &page, const Run &run)
{
    QSet<QByteArray> found;
    for (QByteArray line : page.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        found.insert(line);
    }
    // Both sections are switched on so that expected holds all five picture lines, whatever the
    // run itself asks for.
    Run full = run;
    full.Graph = true;
    full.Week = true;
    const QStringList expected = lines(full);
    const auto has = [&found](const QString &line) { return found.contains(encoded(line)); };
    Shown shown;
    // Lines 4 and 18 to 20: the title, name, birth and calculation date.
    shown.Person = has(expected[3]) && has(expected[17]) && has(expected[18]) && has(expected[19]);
    bool graph = true;
    bool week = true;
    for (const QString &line : expected) {
        // A name cannot pass for a picture line, because escaped turns its "<" into "&lt;".
        if (!line.contains(QLatin1String("<IMG src=")))
            continue;
        bool &section = line.contains(QLatin1String("grafico.png\"")) ? graph : week;
        // One missing line makes its section false for good: the week needs all four of its
        // picture lines, the graph its single one.
        section = section && has(line);
    }
    shown.Graph = graph;
    shown.Week = week;
    return shown;
}

} // namespace SummaryPage
