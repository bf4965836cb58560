/*
 * Turns one person's critical days into an iCalendar document and saves it. criticalDaysCalendar
 * converts the date range to day counts from birth, has CriticalDays list the crossings and makes
 * one all-day event per listed day, with wording from the text helpers. writeICalendar then
 * serialises the events. Free text is escaped first and folded last, since folding counts the
 * octets actually written.
 */
#include "core/icalendar.h"

#include "core/biofiles.h"
#include "core/cyclemath.h"
#include "core/dates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QIODevice>
#include <QStringList>

namespace {

// Indexed by CycleCrossing::cycle. The macro only marks the words for translation; tr() looks them
// up on each call, so both must use the same context.
const char *const CycleNames[] = {
    QT_TRANSLATE_NOOP("CriticalDays", "fisico"),
    QT_TRANSLATE_NOOP("CriticalDays", "emotivo"),
    QT_TRANSLATE_NOOP("CriticalDays", "intellettivo"),
};

QString tr(const char *text)
{
    return QCoreApplication::translate("CriticalDays", text);
}

QByteArray icalDate(DaySerial serial)
{
    const QDate d = dateFromSerial(serial);
    // Zero padding keeps the fixed eight digits of an iCalendar date: serial 0 gives 18991230.
    return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()).toLatin1();
}

// The value must already be escaped if it is free text. Name and colon are folded with it because
// they count towards the line limit.
void addLine(QByteArray &out, const QByteArray &name, const QString &value)
{
    out += icalFoldLine(name + ':' + value.toUtf8());
}

} // namespace

QString icalEscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // These three have a meaning of their own in TEXT values, so "a,b;c" becomes "a\,b\;c".
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CR LF and a lone CR are one line break each.
            out += QLatin1String("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // Other control characters are not allowed in a TEXT value.
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray icalFoldLine(const QByteArray &line)
{
    constexpr qsizetype Limit = 75;
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    qsizetype room = Limit; // the first line has 75 octets, the others a blank + 74
    // A line of exactly 75 octets stays whole, and 160 ASCII octets split into 75, 74 and 11.
    // Since more than room octets remain, the index cut is always inside the line.
    while (line.size() - pos > room) {
        // The line must be valid UTF-8: it has at most three continuation bytes in a row, so the
        // cut moves back three at most and every pass advances.
        qsizetype cut = pos + room;
        // Never split a UTF-8 sequence: back up over continuation bytes.
        while (cut > pos && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = Limit - 1;
    }
    out += line.mid(pos);
    out += "\r\n";
    return out;
}

QByteArray writeICalendar(const QString &calendarName, const std::vector<ICalendarEvent> &events,
                          const QDateTime &stamp)
{
    // The trailing Z means UTC, hence the conversion. All events share this one stamp.
    const QByteArray dtstamp = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    QByteArray out;
    out.reserve(qsizetype(events.size()) * 400 + 200);
    out += "BEGIN:VCALENDAR\r\n"
           "VERSION:2.0\r\n"
           "PRODID:-//Ondara//Giorni critici//IT\r\n"
           "CALSCALE:GREGORIAN\r\n"
           "METHOD:PUBLISH\r\n";
    addLine(out, "X-WR-CALNAME", icalEscapeText(calendarName));
    for (const ICalendarEvent &e : events) {
        out += "BEGIN:VEVENT\r\n";
        addLine(out, "UID", icalEscapeText(e.uid));
        out += "DTSTAMP:" + dtstamp + "\r\n";
        out += "DTSTART;VALUE=DATE:" + icalDate(e.date) + "\r\n";
        // DTEND is exclusive: a one-day event on 25/12/1981 runs from 19811225 to 19811226.
        out += "DTEND;VALUE=DATE:" + icalDate(e.date + 1) + "\r\n";
        addLine(out, "SUMMARY", icalEscapeText(e.summary));
        if (!e.description.isEmpty())
            addLine(out, "DESCRIPTION", icalEscapeText(e.description));
        // Escaping the commas keeps the text one category instead of a list.
        if (!e.category.isEmpty())
            addLine(out, "CATEGORIES", icalEscapeText(e.category));
        // Transparent events don't mark the day as busy.
        out += "TRANSP:TRANSPARENT\r\n"
               "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

QString criticalCycleName(int cycle)
{
    // No range check: cycle must be 0 to 2.
    return tr(CycleNames[cycle]);
}

QString criticalDayKind(const CriticalDay &day)
{
    switch (day.count) {
    case 2:
        return tr("doppio");
    case 3:
        return tr("triplo");
    default:
        return tr("semplice");
    }
}

QString criticalCycleList(const CriticalDay &day)
{
    QStringList names;
    for (int i = 0; i < day.count; ++i)
        names << criticalCycleName(day.crossings[size_t(i)].cycle);
    // No crossing gives an empty string, a single one just its name.
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    // "ed" before a word starting with e: "fisico ed emotivo".
    const QString conjunction = last.startsWith(QLatin1Char('e')) ? tr(" ed ") : tr(" e ");
    // The last name was taken off above, so three cycles read like "fisico, emotivo e
    // intellettivo".
    return names.join(QStringLiteral(", ")) + conjunction + last;
}

QString criticalDaySummary(const CriticalDay &day, const QString &personName)
{
    const QString who = QStringLiteral(" (%1)").arg(personName);
    if (day.count < 2)
        return tr("Giorno critico ") + criticalCycleList(day) + who;
    // Gives for instance "Giorno critico doppio: fisico ed emotivo (Nome)". The name is appended
    // after arg() has run, so a "%1" inside it is left alone.
    return tr("Giorno critico %1: ").arg(criticalDayKind(day)) + criticalCycleList(day) + who;
}

QString crossingText(const CycleCrossing &crossing)
{
    return (crossing.rising ? tr("in salita") : tr("in discesa")) + QStringLiteral(", ")
           + (crossing.secondHalf ? tr("seconda metà del giorno") : tr("prima metà del giorno"));
}

QString criticalDayUid(const QString &personName, DaySerial birthDate, DaySerial day)
{
    // The UID depends only on name, birth date and day, so exporting again yields the same one and
    // calendar programs can recognise the event. Changing how this string is built changes every
    // UID.
    const QByteArray person = personName.toUtf8() + '\n' + fileDate(birthDate).toLatin1();
    const QByteArray hash = QCryptographicHash::hash(person, QCryptographicHash::Sha1).toHex().left(16);
    return QString::fromLatin1(icalDate(day) + '-' + hash + "@ondara");
}

QByteArray criticalDaysCalendar(const QString &personName, DaySerial birthDate, DaySerial first,
                                DaySerial last, const QDateTime &stamp)
{
    const std::vector<CriticalDay> days = CriticalDays(DayCount(birthDate, first), DayCount(birthDate, last));
    std::vector<ICalendarEvent> events;
    events.reserve(days.size());
    for (const CriticalDay &day : days) {
        ICalendarEvent e;
        // Day counts start at the birth date, so adding it gives back the calendar serial: birth
        // 1000 and count 23 give 1023.
        e.date = birthDate + day.dayCount;
        e.uid = criticalDayUid(personName, birthDate, e.date);
        e.summary = criticalDaySummary(day, personName);
        QStringList lines;
        for (int i = 0; i < day.count; ++i) {
            const CycleCrossing &c = day.crossings[size_t(i)];
            lines << tr("Ciclo %1 (%2 giorni): passa per lo zero %3.")
                         .arg(criticalCycleName(c.cycle))
                         .arg(CriticalPeriods[size_t(c.cycle)])
                         .arg(crossingText(c));
        }
        lines << tr("Giorni dalla nascita: %1.").arg(day.dayCount);
        // Plain line feeds belong here; writeICalendar escapes them, and doing it twice would show
        // literal backslashes.
        e.description = lines.join(QLatin1Char('\n'));
        e.category = tr("Bioritmo");
        events.push_back(std::move(e));
    }
    return writeICalendar(tr("Giorni critici di %1").arg(personName), events, stamp);
}

bool saveCriticalDaysCalendar(const QString &path, const QString &personName, DaySerial birthDate,
                              DaySerial first, DaySerial last, const QDateTime &stamp)
{
    const QByteArray bytes = criticalDaysCalendar(personName, birthDate, first, last, stamp);
    // A short write counts as a failure, and any result but Ok returns false.
    return SaveFileAtomically(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); })
           == SaveResult::Ok;
}
