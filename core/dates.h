#pragma once

#include "core/biostate.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>

// Conversions between day serials and calendar dates, and the Italian date
// forms used everywhere in the interface whatever the machine's locale.

QDate dateFromSerial(DaySerial serial);
DaySerial serialFromDate(QDate date);

// The last day the dates of the program can be written with four-digit
// years: 31/12/9999. Nothing is shown, exported or forecast past it.
inline constexpr DaySerial LastCalendarDay = 2958465;

// dd/MM/yyyy, e.g. "25/12/1981".
QString shortDate(DaySerial serial);
// The Italian long form, e.g. "venerdì 25 dicembre 1981".
QString longDate(DaySerial serial);
// Italian abbreviated weekday name of weekday 1 (Monday) to 7 (Sunday), e.g. "lun".
QString weekdayAbbreviation(int weekday);
// Weekday of the date, Monday = 1 to Sunday = 7.
int weekdayMondayFirst(DaySerial serial);

// Reads a date typed by the user: day-first numeric forms with '/', '-', '.'
// or blanks ("25/12/1981", "05-06-85"), day + Italian or English month name or
// abbreviation + year ("13 Nov 1945", "13 novembre 1945"), and ISO yyyy-mm-dd.
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999. Impossible dates
// are refused.
std::optional<DaySerial> parseDate(const QString &text);

// The file form "#yyyy-mm-dd#" (serial 0 is written #1899-12-30#).
QString fileDate(DaySerial serial);
// The same form appended to bytes, for the file writers.
void appendFileDate(std::string &bytes, DaySerial serial);
// Reads the text between the number signs: year, month and day in decimal
// digits (1 to 4, 1 to 2, 1 to 2) joined by '-', with blanks around them;
// nullopt when it is not a real date.
std::optional<DaySerial> parseFileDate(QStringView text);
std::optional<DaySerial> parseFileDate(QLatin1StringView text);
