#pragma once

#include "core/biostate.h"
#include "core/criticaldays.h"
#include "core/safefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// An iCalendar (RFC 5545) writer for all-day events, and the calendar of a
// person's critical days built on it. The output is UTF-8 with CR LF line
// ends, every content line folded at 75 octets (never inside a UTF-8
// sequence), and TEXT values escaped.

struct ICalendarEvent
{
    QString uid;         // stable: a re-import replaces the event instead of adding it again
    DaySerial date = 0;  // the day of the all-day event
    QString summary;
    QString description; // may hold line breaks
    QString category;    // empty for none
    // A reminder: one VALARM (ACTION:DISPLAY, DESCRIPTION = the summary)
    // whose TRIGGER is this many minutes from the start of the day
    // (negative: before it, on the day before). None: no VALARM.
    std::optional<int> alarmMinutes;
};

// A critical day's reminder as the user asks for it: a time of the day
// before or of the day itself.
struct CriticalDayReminder
{
    int minuteOfDay = 0; // 0 (00:00) to 1439 (23:59)
    bool dayBefore = true;

    // Minutes from the start of the event's day: 20:00 the day before is
    // -240, 09:00 the same day 540.
    int offsetMinutes() const { return dayBefore ? minuteOfDay - 24 * 60 : minuteOfDay; }
};

// A time written "HH:MM" (or "H:MM"), blanks at the ends ignored, from 00:00
// to 23:59: the minutes from midnight; nullopt for anything else.
std::optional<int> parseClockTime(const QString &text);

// The TRIGGER value of a reminder that many minutes from the start: a
// duration of hours and minutes, "-PT4H", "PT9H", "-PT3H30M", "PT0S". An
// all-day event starts at midnight of its day in the calendar's own time
// zone, so the reminder goes off at that time of the day wherever the
// calendar is shown.
QByteArray icalTriggerDuration(int offsetMinutes);

// Backslash, semicolon, comma and line breaks escaped as a TEXT value needs.
QString icalEscapeText(const QString &text);

// One content line (UTF-8, without its line end) folded into lines of at
// most 75 octets, each ended by CR LF; continuation lines start with a blank.
QByteArray icalFoldLine(const QByteArray &line);

// Where a calendar's bytes go as they are made; false stops the writing
// (a file that cannot be written, say).
using ICalendarSink = std::function<bool(QByteArrayView bytes)>;

// Writes a calendar piece by piece: VCALENDAR with VERSION, PRODID,
// CALSCALE, the calendar name and one VEVENT per event (DTSTART/DTEND as
// dates, DTSTAMP = stamp in UTC, transparent so the days do not show as
// busy, and a VALARM when the event asks for one). An event on 31/12/9999 has no DTEND, which would fall in year
// 10000: without it the event is a day long all the same. The bytes are
// handed to the sink in pieces of about FlushSize, so a calendar of any
// length takes the memory of a few events.
class ICalendarWriter
{
public:
    static constexpr qsizetype FlushSize = 64 * 1024;

    ICalendarWriter(ICalendarSink sink, const QString &calendarName, const QDateTime &stamp);

    // False once the sink has refused bytes; nothing more is written then.
    bool add(const ICalendarEvent &event);
    // Ends the calendar and hands over what is left.
    bool finish();

private:
    bool flushIfFull();

    ICalendarSink m_sink;
    QByteArray m_dtstamp;
    QByteArray m_buffer;
    bool m_ok = true;
};

// A whole calendar in memory (for small calendars and the tests).
QByteArray writeICalendar(const QString &calendarName, const std::vector<ICalendarEvent> &events,
                          const QDateTime &stamp);

// Italian names of the three cycles as the weekly chart says them: "fisico",
// "emotivo", "intellettivo".
QString criticalCycleName(int cycle);
// "semplice", "doppio" or "triplo".
QString criticalDayKind(const CriticalDay &day);
// "fisico", "fisico ed emotivo", "fisico, emotivo e intellettivo".
QString criticalCycleList(const CriticalDay &day);
// "Giorno critico fisico (Anna)", "Giorno critico doppio: fisico ed emotivo (Anna)".
QString criticalDaySummary(const CriticalDay &day, const QString &personName);
// One crossing in words: "in salita, prima metà del giorno".
QString crossingText(const CycleCrossing &crossing);

// The stable identifier of a person's critical day: the same name, birth
// date and day give the same UID in every export, whatever the period.
QString criticalDayUid(const QString &personName, DaySerial birthDate, DaySerial day);

// The calendar of the critical days of a person from the date `first` to
// `last` (both included; days after 31/12/9999 are left out), written to
// the sink as it is made; false when the sink refused bytes. With a
// reminder every event holds one VALARM; without one the calendar is the
// same byte for byte as it has always been.
bool writeCriticalDaysCalendar(const ICalendarSink &sink, const QString &personName, DaySerial birthDate,
                               DaySerial first, DaySerial last, const QDateTime &stamp,
                               std::optional<CriticalDayReminder> reminder = std::nullopt);
// The same calendar in memory.
QByteArray criticalDaysCalendar(const QString &personName, DaySerial birthDate, DaySerial first,
                                DaySerial last, const QDateTime &stamp,
                                std::optional<CriticalDayReminder> reminder = std::nullopt);

// Writes that calendar to `path` as it is made (replacing the file only
// when the whole calendar was written), or says why it could not be written.
SaveResult saveCriticalDaysCalendar(const QString &path, const QString &personName, DaySerial birthDate,
                              DaySerial first, DaySerial last, const QDateTime &stamp,
                              std::optional<CriticalDayReminder> reminder = std::nullopt);
