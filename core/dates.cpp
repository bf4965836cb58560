#include "core/dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QDate &epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

int expandYear(int year, int digits)
{
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Month number of an Italian or English month name or abbreviation, 0 if none.
int monthFromName(const QString &word)
{
    static const char *const italianNames[] = {"gennaio", "febbraio", "marzo", "aprile",
                                              "maggio", "giugno", "luglio", "agosto",
                                              "settembre", "ottobre", "novembre", "dicembre"};
    static const char *const englishNames[] = {"january", "february", "march", "april",
                                              "may", "june", "july", "august",
                                              "september", "october", "november", "december"};
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString it = QString::fromLatin1(italianNames[m]);
        const QString en = QString::fromLatin1(englishNames[m]);
        // The whole name, or an abbreviation of at least three letters of it
        // ("nov", "sett", "dic", "sept").
        if (it.startsWith(w) || en.startsWith(w))
            return m + 1;
    }
    return 0;
}

std::optional<DaySerial> makeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return serialFromDate(d);
}

} // namespace

QDate dateFromSerial(DaySerial serial)
{
    return epoch().addDays(serial);
}

DaySerial serialFromDate(QDate date)
{
    return static_cast<DaySerial>(epoch().daysTo(date));
}

QString shortDate(DaySerial serial)
{
    const QDate d = dateFromSerial(serial);
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString longDate(DaySerial serial)
{
    return italian().toString(dateFromSerial(serial), QStringLiteral("dddd d MMMM yyyy"));
}

QString weekdayAbbreviation(int weekday)
{
    return italian().dayName(weekday, QLocale::ShortFormat);
}

int weekdayMondayFirst(DaySerial serial)
{
    return dateFromSerial(serial).dayOfWeek();
}

std::optional<DaySerial> parseDate(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;

    // ISO yyyy-mm-dd.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = iso.match(text); m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());

    // Day, month number, year, day first.
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})\\s*[/\\-. ]\\s*(\\d{1,2})\\s*[/\\-. ]\\s*(\\d{2}|\\d{4})$"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        const QString y = m.captured(3);
        return makeDate(expandYear(y.toInt(), y.size()), m.captured(2).toInt(), m.captured(1).toInt());
    }

    // Day, month name, year ("13 Nov 1945", "13-nov-45", "13 novembre 1945").
    static const QRegularExpression named(QStringLiteral(
        "^(\\d{1,2})\\s*[/\\-. ]?\\s*([A-Za-z\\x{00E0}-\\x{00FC}]+)\\.?\\s*[/\\-. ,]?\\s*(\\d{2}|\\d{4})$"));
    if (const auto m = named.match(text); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        if (month == 0)
            return std::nullopt;
        const QString y = m.captured(3);
        return makeDate(expandYear(y.toInt(), y.size()), month, m.captured(1).toInt());
    }
    return std::nullopt;
}

namespace {

// The proleptic Gregorian date of a serial by integer arithmetic alone
// (the "civil from days" method: 400-year eras of 146097 days, years that
// start on 1 March). The same calendar as QDate for every year from 1 on;
// the file writers call it once per person.
void civilFromSerial(DaySerial serial, int &year, int &month, int &day)
{
    const int64_t z = int64_t(serial) - 25569 + 719468; // days since 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

void appendFileDate(std::string &bytes, DaySerial serial)
{
    int year = 0, month = 0, day = 0;
    civilFromSerial(serial, year, month, day);
    if (year < 1 || year > 9999) {
        // Outside what the files hold (QDate has no year 0, so its years
        // before 1 differ by one); written the way QString::arg would.
        dateFromSerial(serial).getDate(&year, &month, &day);
        bytes += QStringLiteral("#%1-%2-%3#")
                     .arg(year, 4, 10, QLatin1Char('0'))
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(day, 2, 10, QLatin1Char('0'))
                     .toStdString();
        return;
    }
    const char text[] = {'#',
                         char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                         char('0' + year % 10), '-', char('0' + month / 10), char('0' + month % 10), '-',
                         char('0' + day / 10), char('0' + day % 10), '#'};
    bytes.append(text, sizeof text);
}

QString fileDate(DaySerial serial)
{
    std::string bytes;
    appendFileDate(bytes, serial);
    return QString::fromStdString(bytes);
}

namespace {

template<typename Text>
std::optional<DaySerial> parseFileDateText(Text text)
{
    // Read by hand rather than by a regular expression: a system file holds
    // one date per person, and thousands of them are read at every opening.
    qsizetype pos = 0;
    const qsizetype size = text.size();
    const auto skipSpaces = [&] {
        while (pos < size && QChar(text[pos]).isSpace())
            ++pos;
    };
    // 1 to maxDigits ASCII digits; -1 when there are none or too many.
    const auto number = [&](int maxDigits) {
        int value = 0;
        int digits = 0;
        while (pos < size && QChar(text[pos]) >= u'0' && QChar(text[pos]) <= u'9') {
            if (++digits > maxDigits)
                return -1;
            value = value * 10 + (QChar(text[pos]).unicode() - u'0');
            ++pos;
        }
        return digits == 0 ? -1 : value;
    };
    const auto dash = [&] {
        if (pos >= size || QChar(text[pos]) != u'-')
            return false;
        ++pos;
        return true;
    };
    skipSpaces();
    const int year = number(4);
    if (year < 0 || !dash())
        return std::nullopt;
    const int month = number(2);
    if (month < 0 || !dash())
        return std::nullopt;
    const int day = number(2);
    if (day < 0)
        return std::nullopt;
    skipSpaces();
    if (pos != size)
        return std::nullopt;
    return makeDate(year, month, day);
}

} // namespace

std::optional<DaySerial> parseFileDate(QStringView text)
{
    return parseFileDateText(text);
}

std::optional<DaySerial> parseFileDate(QLatin1StringView text)
{
    return parseFileDateText(text);
}
