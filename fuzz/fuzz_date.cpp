// The date parser under any text. The bytes are read three ways (UTF-8,
// Latin-1 and raw UTF-16, the last reaching lone surrogates and any code
// point). parseDate must never fail; a date it returns must be a real date
// whose short form parses back to the same date, and whose file form and
// long form work too.

#include "core/dates.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void checkText(const QString &text)
{
    const std::optional<DaySerial> date = parseDate(text);
    if (!date)
        return;
    FUZZ_CHECK(dateFromSerial(*date).isValid());
    FUZZ_CHECK(Fuzz::isStorableDate(*date));

    const QString shortForm = shortDate(*date);
    const std::optional<DaySerial> again = parseDate(shortForm);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *date);

    QString fileForm = fileDate(*date);
    FUZZ_CHECK(fileForm.size() == 12 && fileForm.startsWith(u'#') && fileForm.endsWith(u'#'));
    const std::optional<DaySerial> fromFile = parseFileDate(fileForm.mid(1, 10));
    FUZZ_CHECK(fromFile.has_value() && *fromFile == *date);

    FUZZ_CHECK(!longDate(*date).isEmpty());
    const int weekday = weekdayMondayFirst(*date);
    FUZZ_CHECK(weekday >= 1 && weekday <= 7);
    FUZZ_CHECK(!weekdayAbbreviation(weekday).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkText(QString::fromUtf8(bytes));
    checkText(QString::fromLatin1(bytes));
    checkText(QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2));
    // The same text as a file date between number signs.
    const std::optional<DaySerial> fromFile = parseFileDate(QString::fromUtf8(bytes));
    if (fromFile)
        FUZZ_CHECK(Fuzz::isStorableDate(*fromFile) && fileDate(*fromFile).mid(1, 10).size() == 10);
    return 0;
}
