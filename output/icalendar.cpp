/*
 * Turns a person's critical days into iCalendar text and passes it to a sink in blocks. A cursor
 * yields the days, each becomes an event with texts and a UID, and ICalendarWriter escapes, folds
 * and buffers the lines. The writer is used in a fixed order: construction buffers the header, add
 * takes the events, finish closes the calendar and sends what is left. A sink that fails stops the
 * run, and the failure comes back as false. The in-memory and file versions differ only in the
 * sink they supply.
 */
#include "output/icalendar.h"

#include "core/safefile.h"
#include "core/cyclemath.h"
#include "core/dates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// Indexed by cycle number. The words are just marked for translation here and looked up at use, so
// a translator installed after start-up still counts.
const char *const CycleNames[] = {
    QT_TRANSLATE_NOOP("CriticalDays", "fisico"),
    QT_TRANSLATE_NOOP("CriticalDays", "emotivo"),
    QT_TRANSLATE_NOOP("CriticalDays", "intellettivo"),
};

// Uses the same context as the marked names above; with another one their translations would not
// be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("CriticalDays", text);
}

QByteArray icalDate(DaySerial serial)
{
    // yyyymmdd: the digits of the file form "#yyyy-mm-dd#", made without
    // QDate for the years 1 to 9999.
    std::string file;
    appendFileDate(file, serial);
    // Twelve characters mean a four-digit year. Positions 0 and 11 are the number signs, 5 and 8
    // the hyphens, so "#2002-12-25#" gives 20021225.
    if (file.size() == 12) {
        const char digits[] = {file[1], file[2], file[3], file[4], file[6], file[7], file[9], file[10]};
        return QByteArray(digits, sizeof digits);
    }
    const QDate d = dateFromSerial(serial);
    return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()).toLatin1();
}

void addLine(QByteArray &out, const QByteArray &name, const QString &value)
{
    // Folding counts octets, so the value is turned into UTF-8 first, and the property name counts
    // towards the first line's length.
    out += icalFoldLine(name + ':' + value.toUtf8());
}

} // namespace

QString icalEscapeText(const QString &text)
{
    // Text with nothing to escape is returned as it is, without building a copy character by
    // character.
    const auto plain = [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F && c != QLatin1Char('\\') && c != QLatin1Char(';')
               && c != QLatin1Char(',');
    };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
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
    // A fold adds three bytes (CR, LF, blank). Counting one for every 70 bytes leaves room for
    // cuts that back up, and the last 2 are the closing CR LF.
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    qsizetype room = Limit; // the first line has 75 octets, the others a blank + 74
    // A line of 200 ASCII octets is cut into 75, 74 and 51. The test is strict, so a line of
    // exactly 75 stays whole and line.at(cut) lies inside the array.
    while (line.size() - pos > room) {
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

std::optional<int> parseClockTime(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    // One or two characters before the colon and exactly two after it: "7:05" has its colon at 1
    // and size 4, while "7:5" is refused.
    if (colon < 1 || colon > 2 || t.size() != colon + 3)
        return std::nullopt;
    // Returns -1 for anything but ASCII digits, which the range check below then refuses. The
    // length test has already limited a part to two characters, so n cannot overflow.
    const auto digits = [](QStringView part) {
        int n = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
            n = 10 * n + (c.unicode() - '0');
        }
        return n;
    };
    const int hours = digits(QStringView(t).left(colon));
    const int minutes = digits(QStringView(t).mid(colon + 1));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    // Minutes since midnight: "7:05" gives 425, and the largest result is 1439.
    return 60 * hours + minutes;
}

QByteArray icalTriggerDuration(int offsetMinutes)
{
    // Zero would leave a bare "PT" below, which is no valid duration.
    if (offsetMinutes == 0)
        return "PT0S";
    QByteArray out = offsetMinutes < 0 ? "-PT" : "PT";
    // The sign is already written, so hours and minutes come from the absolute value, and a part
    // that is zero is left out: -90 gives "-PT1H30M", 120 gives "PT2H".
    const int total = std::abs(offsetMinutes);
    if (total / 60 > 0)
        out += QByteArray::number(total / 60) + 'H';
    if (total % 60 > 0)
        out += QByteArray::number(total % 60) + 'M';
    return out;
}

// The header is only buffered here; the sink is first called by a flush or by finish. The stamp is
// converted to UTC because its text ends in "Z".
ICalendarWriter::ICalendarWriter(ICalendarSink sink, const QString &calendarName, const QDateTime &stamp)
    : m_sink(std::move(sink))
    , m_dtstamp(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1())
{
    m_buffer.reserve(FlushSize + 4096);
    m_buffer += "BEGIN:VCALENDAR\r\n"
                "VERSION:2.0\r\n"
                "PRODID:-//Ondara//Giorni critici//IT\r\n"
                "CALSCALE:GREGORIAN\r\n"
                "METHOD:PUBLISH\r\n";
    addLine(m_buffer, "X-WR-CALNAME", icalEscapeText(calendarName));
}

bool ICalendarWriter::add(const ICalendarEvent &e)
{
    // After a failed sink call m_ok stays false, so later calls add nothing and do not reach the
    // sink again.
    if (!m_ok)
        return false;
    m_buffer += "BEGIN:VEVENT\r\n";
    addLine(m_buffer, "UID", icalEscapeText(e.uid));
    m_buffer += "DTSTAMP:" + m_dtstamp + "\r\n";
    m_buffer += "DTSTART;VALUE=DATE:" + icalDate(e.date) + "\r\n";
    // DTEND is exclusive, so a one-day event ends on the following date. The last calendar day has
    // no following date to write; without DTEND an all-day event lasts one day.
    if (e.date < LastCalendarDay)
        m_buffer += "DTEND;VALUE=DATE:" + icalDate(e.date + 1) + "\r\n";
    addLine(m_buffer, "SUMMARY", icalEscapeText(e.summary));
    if (!e.description.isEmpty())
        addLine(m_buffer, "DESCRIPTION", icalEscapeText(e.description));
    if (!e.category.isEmpty())
        addLine(m_buffer, "CATEGORIES", icalEscapeText(e.category));
    m_buffer += "TRANSP:TRANSPARENT\r\n";
    // The trigger counts from the start of the event, which for an all-day event is midnight: -60
    // means 23:00 on the day before, 480 means 8:00 on the day itself.
    if (e.alarmMinutes) {
        m_buffer += "BEGIN:VALARM\r\n"
                    "ACTION:DISPLAY\r\n"
                    "TRIGGER:" + icalTriggerDuration(*e.alarmMinutes) + "\r\n";
        // A DISPLAY alarm must have its own DESCRIPTION, so the summary serves again.
        addLine(m_buffer, "DESCRIPTION", icalEscapeText(e.summary));
        m_buffer += "END:VALARM\r\n";
    }
    m_buffer += "END:VEVENT\r\n";
    return flushIfFull();
}

// Called after END:VEVENT, so a block ends between events and may exceed FlushSize by part of the
// last one. The buffer is emptied even when the sink fails.
bool ICalendarWriter::flushIfFull()
{
    if (m_buffer.size() < FlushSize)
        return true;
    m_ok = m_sink(m_buffer);
    m_buffer.clear();
    return m_ok;
}

// To be called once, after the last add: without it the buffered rest and the closing line are
// lost.
bool ICalendarWriter::finish()
{
    if (!m_ok)
        return false;
    m_buffer += "END:VCALENDAR\r\n";
    m_ok = m_sink(m_buffer);
    m_buffer.clear();
    return m_ok;
}

QByteArray writeICalendar(const QString &calendarName, const std::vector<ICalendarEvent> &events,
                          const QDateTime &stamp)
{
    QByteArray out;
    // This sink cannot report failure, so the results of add and finish need no check.
    ICalendarWriter writer([&out](QByteArrayView bytes) { out += bytes; return true; }, calendarName, stamp);
    for (const ICalendarEvent &e : events)
        writer.add(e);
    writer.finish();
    return out;
}

QString criticalCycleName(int cycle)
{
    // The index is not checked: cycle must be 0, 1 or 2.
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
    // One name stands alone, and no names give an empty string. Three are joined as "fisico,
    // emotivo e intellettivo".
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    // "ed" before a word starting with e: "fisico ed emotivo".
    const QString conjunction = last.startsWith(QLatin1Char('e')) ? tr(" ed ") : tr(" e ");
    return names.join(QStringLiteral(", ")) + conjunction + last;
}

QString criticalDaySummary(const CriticalDay &day, const QString &personName)
{
    const QString who = QStringLiteral(" (%1)").arg(personName);
    if (day.count < 2)
        return tr("Giorno critico ") + criticalCycleList(day) + who;
    // The name is appended after arg has run, so a "%1" inside it stays as typed. A double day
    // reads "Giorno critico doppio: fisico ed emotivo (Anna)".
    return tr("Giorno critico %1: ").arg(criticalDayKind(day)) + criticalCycleList(day) + who;
}

QString crossingText(const CycleCrossing &crossing)
{
    return (crossing.rising ? tr("in salita") : tr("in discesa")) + QStringLiteral(", ")
           + (crossing.secondHalf ? tr("seconda metà del giorno") : tr("prima metà del giorno"));
}

namespace {

// The part of a UID that names the person: a hash of name and birth date.
QByteArray personHash(const QString &personName, DaySerial birthDate)
{
    // The same name and birth date give the same hash in every export, so a calendar can recognise
    // an event it already holds. Changing this text or the length of 16 digits would change all
    // UIDs.
    const QByteArray person = personName.toUtf8() + '\n' + fileDate(birthDate).toLatin1();
    return QCryptographicHash::hash(person, QCryptographicHash::Sha1).toHex().left(16);
}

QString dayUid(const QByteArray &personHash, DaySerial day)
{
    return QString::fromLatin1(icalDate(day) + '-' + personHash + "@ondara");
}

} // namespace

QString criticalDayUid(const QString &personName, DaySerial birthDate, DaySerial day)
{
    return dayUid(personHash(personName, birthDate), day);
}

bool writeCriticalDaysCalendar(const ICalendarSink &sink, const QString &personName, DaySerial birthDate,
                               DaySerial first, DaySerial last, const QDateTime &stamp,
                               std::optional<CriticalDayReminder> reminder)
{
    ICalendarWriter writer(sink, tr("Giorni critici di %1").arg(personName), stamp);
    last = std::min(last, LastCalendarDay);
    // An empty range skips the events but still reaches finish, giving a calendar without events.
    if (first <= last) {
        // The cursor works in days since birth, so both ends are converted here, and a day it
        // finds becomes a date again by adding birthDate.
        CriticalDayCursor cursor(DayCount(birthDate, first), DayCount(birthDate, last));
        // The texts that depend only on the cycles crossing and how are made
        // once: the summary for each set of cycles, a line for each crossing.
        const QByteArray hash = personHash(personName, birthDate);
        // Cycles 0 and 1 crossing together set bits 1 and 2, which is entry 3. An empty string
        // marks a text not made yet.
        std::array<QString, 8> summaries; // by the set of cycles, one bit each
        // Cycle 1 rising in the first half has key 4 + 2 + 0 = 6; the highest key is 8 + 2 + 1 =
        // 11.
        std::array<QString, 12> crossingLines; // by 4 * cycle + 2 * rising + secondHalf
        const auto crossingKey = [](const CycleCrossing &c) {
            return size_t(4 * c.cycle + (c.rising ? 2 : 0) + (c.secondHalf ? 1 : 0));
        };
        CriticalDay day;
        // One event is reused for all days: category and alarm are set once, while the loop
        // replaces date, UID, summary and description.
        ICalendarEvent e;
        e.category = tr("Bioritmo");
        if (reminder)
            e.alarmMinutes = reminder->offsetMinutes();
        while (cursor.next(day)) {
            e.date = birthDate + day.dayCount;
            e.uid = dayUid(hash, e.date);
            size_t set = 0;
            for (int i = 0; i < day.count; ++i)
                set |= size_t(1) << day.crossings[size_t(i)].cycle;
            if (summaries[set].isEmpty())
                summaries[set] = criticalDaySummary(day, personName);
            e.summary = summaries[set];
            QStringList lines;
            for (int i = 0; i < day.count; ++i) {
                const CycleCrossing &c = day.crossings[size_t(i)];
                QString &line = crossingLines[crossingKey(c)];
                if (line.isEmpty())
                    line = tr("Ciclo %1 (%2 giorni): passa per lo zero %3.")
                               .arg(criticalCycleName(c.cycle))
                               .arg(CriticalPeriods[size_t(c.cycle)])
                               .arg(crossingText(c));
                lines << line;
            }
            // This line changes from day to day, so it is not kept with the crossing lines.
            lines << tr("Giorni dalla nascita: %1.").arg(day.dayCount);
            e.description = lines.join(QLatin1Char('\n'));
            // Leaves without finish: the sink has failed, so a closing line could not be
            // delivered.
            if (!writer.add(e))
                return false;
        }
    }
    return writer.finish();
}

QByteArray criticalDaysCalendar(const QString &personName, DaySerial birthDate, DaySerial first,
                                DaySerial last, const QDateTime &stamp, std::optional<CriticalDayReminder> reminder)
{
    QByteArray out;
    writeCriticalDaysCalendar([&out](QByteArrayView bytes) { out += bytes; return true; }, personName, birthDate,
                              first, last, stamp, reminder);
    return out;
}

SaveResult saveCriticalDaysCalendar(const QString &path, const QString &personName, DaySerial birthDate,
                              DaySerial first, DaySerial last, const QDateTime &stamp,
                              std::optional<CriticalDayReminder> reminder)
{
    return SaveFileAtomically(path,
                              [&](QIODevice &file) {
                                  return writeCriticalDaysCalendar(
                                      [&file](QByteArrayView bytes) {
                                          // A short write counts as failure; it stops the
                                          // calendar, and SaveFileAtomically receives false from
                                          // the callback.
                                          return file.write(bytes.data(), bytes.size()) == bytes.size();
                                      },
                                      personName, birthDate, first, last, stamp, reminder);
                              });
}
