// The biorhythm core: cycle arithmetic, date forms and parsing, and the .bio
// and .osy files (round trips, exact bytes, encodings, reading of short, odd
// and hostile files, failed saves).

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QDate takes its parts as year, month, day. The result is not checked, so callers pass dates that
// exist in the calendar; parsing of impossible dates is tested through text instead.
DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// Every variable of the state as text, so that a comparison of two states
// shows which field differs.
QString describe(const BiorhythmState &s)
{
    // Gathers one "name=value" entry per scalar and one per array element. Elements of an array
    // share a name, so their position tells which one differs.
    QStringList parts;
    auto add = [&](const char *name, const QString &value) {
        parts << QString::fromLatin1(name) + QLatin1Char('=') + value;
    };
    // A generic lambda, since the numeric fields have several widths. The narrow and boolean
    // fields are cast to int at the call so that they print as plain digits.
    auto num = [](auto v) { return QString::number(v); };
    add("PersonName", s.PersonName);
    add("BirthDate", num(s.BirthDate));
    add("CalcDate", num(s.CalcDate));
    add("StartDayNumber", num(s.StartDayNumber));
    add("GraphSpan", num(s.GraphSpan));
    add("DaysAround", num(s.DaysAround));
    add("IndexPosition", num(int(s.IndexPosition)));
    // Loops over the whole array, which includes the last element that the .bio and .osy files do
    // not carry. A read that touched it would therefore show up in a comparison.
    for (size_t i = 0; i < s.CurveColors.size(); ++i)
        add("CurveColors", num(s.CurveColors[i]));
    for (size_t i = 0; i < s.WeekColors.size(); ++i)
        add("WeekColors", num(s.WeekColors[i]));
    for (bool v : s.CurveVisible)
        add("CurveVisible", num(int(v)));
    // Packs four flags into four digits: with AutoGraph and AutoStats set and the other two clear
    // the line reads Auto=1010.
    add("Auto", QStringLiteral("%1%2%3%4").arg(int(s.AutoGraph)).arg(int(s.AutoWeek)).arg(int(s.AutoStats)).arg(int(s.AutoForecast)));
    add("UserFilesDir", s.UserFilesDir);
    add("ExportDir", s.ExportDir);
    add("BioFilePath", s.BioFilePath);
    add("SystemFilePath", s.SystemFilePath);
    add("SystemOpen", num(int(s.SystemOpen)));
    add("BioModified", num(int(s.BioModified)));
    add("SystemExportMode", num(int(s.SystemExportMode)));
    add("FastStartSetting", s.FastStartSetting);
    // The count and the entries are printed separately, so a count that no longer agrees with the
    // list is visible.
    add("SystemCount", num(s.SystemCount));
    for (const SystemEntry &e : s.SystemEntries)
        add("Entry", e.Name + QLatin1Char('/') + num(e.BirthDate));
    // With one field per line, a failed QCOMPARE on two descriptions prints both texts, and the
    // differing line names the field.
    return parts.join(QLatin1Char('\n'));
}

// A state in which every saved variable holds a value no test file uses, so
// that a read that silently failed cannot pass for one that worked.
BiorhythmState poisonedState()
{
    // Fields not set below keep their defaults, among them the paths and SystemOpen. A test that
    // depends on one of those sets it itself.
    BiorhythmState s;
    s.PersonName = QStringLiteral("vecchio");
    s.BirthDate = 11111;
    s.CalcDate = 22222;
    s.IndexPosition = 77;
    s.DaysAround = 777;
    // The fifth curve colour and the fourth week colour have no place in the files. Tests that
    // build an expected state take these two from here, not from the saved state.
    s.CurveColors = {1, 2, 3, 4, 0};
    s.WeekColors = {5, 6, 7, 0};
    s.BioModified = true;
    // Kept equal to the number of entries below, so that the state is consistent before a read
    // starts.
    s.SystemCount = 1;
    s.SystemEntries = {{QStringLiteral("vecchio"), 33333}};
    return s;
}

// Puts the colours in the order in which the files store them: four curve colours, then three week
// colours. The last element of each array is left out because it is not stored.
QList<int> colours(const BiorhythmState &s)
{
    return {s.CurveColors[0], s.CurveColors[1], s.CurveColors[2], s.CurveColors[3],
            s.WeekColors[0], s.WeekColors[1], s.WeekColors[2]};
}

// The colours of a fresh state, in file order. defaultBioBytes shows them in decimal: 0xFF0000 is
// 16711680, 0x0000FF is 255, 0x00FF00 is 65280 and 0x00FFFF is 65535.
const QList<int> defaultColours{0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0x00FF00, 0x00FFFF};

// A file that cannot be opened yields a marker text instead of empty bytes, so a missing file is
// not mistaken for an empty one when the result is compared with expected contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY and QCOMPARE return from the function they stand in. A failure here is recorded and ends
// this helper, while the calling test carries on. The file is closed when f goes out of scope, so
// the bytes can be read back once the call returns.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot without that ending, which then runs once per row. init() and
// cleanup() surround each of those runs, so no files pass from one row to the next.
class TestCore : public QObject
{
    Q_OBJECT

private slots:
    // Arithmetic
    void cycleValue_data();
    void cycleValue();
    void systemMeanSumsInIndexOrder();
    void cycleValueBeforeBirth_data();
    void cycleValueBeforeBirth();
    void cycleAveragePeriod_data();
    void cycleAveragePeriod();
    void meanExtremesOverOnePeriod();
    void scaledValue_data();
    void scaledValue();
    void roundHalfEven_data();
    void roundHalfEven();
    void dayClass_data();
    void dayClass();
    void startDayNumber_data();
    void startDayNumber();

    // Dates
    void parseDate_data();
    void parseDate();
    void shortFormRoundTrip();
    void dateForms();
    void parseFileDate_data();
    void parseFileDate();
    void fileDateFollowsTheCalendar();

    // Files
    void init();
    void cleanup();
    void bioRoundTrip_data();
    void bioRoundTrip();
    void defaultBioBytes();
    void windows1252Bytes();
    void utf8WhenNotWindows1252();
    void systemRoundTrip();
    void fixtureFiles();
    void readBio_data();
    void readBio();
    void shortFileKeepsPreviousValues();
    void readBioWithSystemOpen();
    void readSystem_data();
    void readSystem();
    void missingFileChangesNothing();
    void hostileBytesReadQuickly_data();
    void hostileBytesReadQuickly();
    void failedSaveKeepsOldFile();
    void saveFailureReasons_data();
    void saveFailureReasons();
    void fullAndReadOnlyDisks();
    void onlyRegularFilesAreRead();
    void oversizedFilesAreRefused();
    void savesClearOldLeftovers();
    void saveKeepsPermissionsAndLinks();
    void longestFileNamesSave();

private:
    // Builds a name inside the current temporary folder without creating anything. It needs m_dir,
    // so it can be used only between init() and cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// ---------------------------------------------------------------------------
// Arithmetic

void TestCore::cycleValue_data()
{
    // A tolerance of 0 selects the QCOMPARE branch in cycleValue(); other rows give the largest
    // absolute error allowed.
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("physical at birth") << 23 << 0 << 0.0 << 0.0;
    QTest::newRow("emotional at birth") << 28 << 0 << 0.0 << 0.0;
    QTest::newRow("intellectual at birth") << 33 << 0 << 0.0 << 0.0;
    // Day 23 leaves remainder 0, so the sine is taken of 0 and the result is exactly zero. The
    // sine of a rounded two pi would leave a tiny nonzero value.
    QTest::newRow("whole physical period") << 23 << 23 << 0.0 << 0.0;
    QTest::newRow("many whole periods") << 33 << 33 * 1000 << 0.0 << 0.0;
    // Day 7 of 28 is a quarter turn, where the sine is 1, and day 21 is three quarters, where it
    // is -1. The angle is computed from a rounded constant, hence the small tolerance.
    QTest::newRow("emotional quarter") << 28 << 7 << 1.0 << 1e-12;
    QTest::newRow("emotional three quarters") << 28 << 21 << -1.0 << 1e-12;
    // The decimal constant, not two pi: the two differ in the last bits.
    QTest::newRow("decimal constant") << 23 << 22 << std::sin(22 * (6.28318530717958 / 23)) << 0.0;
    // The remainder is taken before the sine, so far days give the same bits.
    QTest::newRow("remainder first") << 23 << 23 * 4000 + 22 << std::sin(22 * (6.28318530717958 / 23)) << 0.0;
}

void TestCore::cycleValue()
{
    QFETCH(int, period);
    QFETCH(int, day);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double v = CycleValue(period, day);
    // QCOMPARE scales its leeway for doubles to the size of the operands. Against an expected 0.0
    // that leaves none, so the rows for whole periods accept nothing but zero.
    if (tolerance == 0)
        QCOMPARE(v, expected);
    else
        QVERIFY2(std::abs(v - expected) <= tolerance, qPrintable(QString::number(v, 'g', 17)));
}

void TestCore::cycleValueBeforeBirth_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("day");
    // Fifteen rows, named like "23/1". The last day is 21252 + 3, where 21252 = 23 * 28 * 33 is a
    // multiple of all three periods, so the remainder is 3 whichever period is used.
    for (int period : {23, 28, 33})
        for (int day : {1, 5, 22, 40, 21252 + 3})
            QTest::addRow("%d/%d", period, day) << period << day;
}

void TestCore::cycleValueBeforeBirth()
{
    QFETCH(int, period);
    QFETCH(int, day);
    // Bit for bit: the negative remainder gives the negated sine.
    QCOMPARE(CycleValue(period, -day), -CycleValue(period, day));
}

void TestCore::cycleAveragePeriod_data()
{
    // The days lie on both sides of birth. Zero and the positive ones take the QCOMPARE branch in
    // cycleAveragePeriod(), the negative ones the branch with a tolerance.
    QTest::addColumn<int>("day");
    for (int day : {0, 1, 17, 9999, 21251, 50000, -1, -5, -10626, -21251, -40000})
        QTest::addRow("%d", day) << day;
}

void TestCore::cycleAveragePeriod()
{
    QFETCH(int, day);
    const double a = CycleAverage(day);
    const double b = CycleAverage(day + CommonPeriod);
    // For the 23-day cycle, day -5 has remainder -5, while the day one common period later has
    // remainder 18. The sines of 18/23 and -5/23 of a turn are equal in theory, but they are
    // computed from different angles and may differ in the last bits.
    if (day >= 0) {
        QCOMPARE(a, b);
    } else {
        // Across birth the remainders change sign, so only the real sines agree.
        QVERIFY2(std::abs(a - b) < 1e-14, qPrintable(QString::number(a - b, 'g', 17)));
    }
    // Comparing the two days would also pass if both were off by the same amount, so the row for
    // birth pins the value itself: all three sines are zero there.
    if (day == 0)
        QCOMPARE(a, 0.0);
}

void TestCore::meanExtremesOverOnePeriod()
{
    // The forecast searches rely on these figures of one common period.
    double highest = -2;
    // The mean of three sines lies between -1 and 1, so the starting values -2 and 2 are both
    // replaced on the first day.
    double lowest = 2;
    QList<int> tens;
    QList<int> minusTens;
    for (int d = 0; d < CommonPeriod; ++d) {
        const double a = CycleAverage(d);
        highest = std::max(highest, a);
        lowest = std::min(lowest, a);
        // The value as it is shown, in tenths. It is 10 from about 0.95 upwards, so more days show
        // a 10 than reach the true maximum.
        const int shown = ScaledValue(a);
        if (shown == 10)
            tens << d;
        if (shown == -10)
            minusTens << d;
    }
    // Both sides are held to five decimals by scaling, rounding and scaling back: 0.998853 becomes
    // 99885.3, then 99885, then 0.99885. Differences in the last bits of the sine do not matter
    // here.
    QCOMPARE(std::round(highest * 1e5) / 1e5, 0.99885);
    QCOMPARE(std::round(lowest * 1e5) / 1e5, -0.99885);
    // The two counts agree because the cycles are odd functions: the day d places before the end
    // of the common period has the opposite mean of day d.
    QCOMPARE(tens.size(), 63);
    QCOMPARE(minusTens.size(), 63);
    // Finds the longest wait between two listed days, treating the common period as a circle. The
    // list must be in ascending order, as the loop above builds it. An empty list gives 0, because
    // the loop body is never entered.
    auto widestGap = [](const QList<int> &days) {
        int gap = 0;
        for (qsizetype i = 0; i < days.size(); ++i) {
            // The last day is followed by the first day of the next period. With a period of
            // 21252, a list from 10 to 21000 would have a closing gap of 10 + 21252 - 21000 = 262.
            const int nextDay = i + 1 < days.size() ? days[i + 1] : days[0] + CommonPeriod;
            gap = std::max(gap, nextDay - days[i]);
        }
        return gap;
    };
    // From any day, a step forward of at most 1286 days reaches a day that shows 10, and the same
    // holds for -10. A search with a shorter horizon could miss one.
    QCOMPARE(widestGap(tens), 1286);
    QCOMPARE(widestGap(minusTens), 1286);
}

// The value is multiplied by ten and a tie goes to the even neighbour. So 0.25 becomes 2.5 and
// then 2, 0.35 becomes 3.5 and then 4, and 0.95 becomes 9.5 and then 10. Negative values mirror
// the positive ones.
void TestCore::scaledValue_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.25 half to even 2") << 0.25 << 2;
    QTest::newRow("0.35 shows 4") << 0.35 << 4;
    QTest::newRow("0.95 half to even 10") << 0.95 << 10;
    QTest::newRow("0.85 half to even 8") << 0.85 << 8;
    QTest::newRow("-0.95") << -0.95 << -10;
    QTest::newRow("-0.25") << -0.25 << -2;
    QTest::newRow("0.05 half to even 0") << 0.05 << 0;
    // Just under the tie: 9.49 rounds down to 9, whereas 0.95 already shows 10.
    QTest::newRow("0.949") << 0.949 << 9;
    QTest::newRow("1") << 1.0 << 10;
    QTest::newRow("-1") << -1.0 << -10;
}

void TestCore::scaledValue()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QCOMPARE(int(ScaledValue(x)), expected);
}

// Exact halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while std::round would give 3 and
// 4.
void TestCore::roundHalfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    // The smallest double above 2.5 is no longer a tie and must round up to 3. An implementation
    // that treated values close to a half as ties would fail here.
    QTest::newRow("2.5 plus a bit") << std::nextafter(2.5, 3.0) << 3;
    QTest::newRow("0.49") << 0.49 << 0;
    QTest::newRow("-0.51") << -0.51 << -1;
}

void TestCore::roundHalfEven()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(x), expected);
}

// The rows stand on both sides of the limits. Class 0 covers -0.3 to 0.3 with both ends, class 2
// starts at 0.8 with that value included, and the rest is class 1. The scheme is not symmetrical:
// -0.9 and -1 are class 1, not 2.
void TestCore::dayClass_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.3 critical") << 0.3 << 0;
    QTest::newRow("-0.3 critical") << -0.3 << 0;
    QTest::newRow("0 critical") << 0.0 << 0;
    QTest::newRow("0.31 stable") << 0.31 << 1;
    QTest::newRow("-0.31 stable") << -0.31 << 1;
    QTest::newRow("0.79 stable") << 0.79 << 1;
    QTest::newRow("0.8 optimal") << 0.8 << 2;
    QTest::newRow("1 optimal") << 1.0 << 2;
    QTest::newRow("-0.9 stable") << -0.9 << 1;
    QTest::newRow("-1 stable") << -1.0 << 1;
}

void TestCore::dayClass()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(DayClass(value), expected);
}

// The start day lies twenty days before the calculation date, counted from birth: 1000 days after
// birth gives 980, and 5 days gives -15, which is before birth. Negative results are valid and are
// not cut off at 0.
void TestCore::startDayNumber_data()
{
    QTest::addColumn<int>("daysAfterBirth");
    QTest::addColumn<int>("expected");
    QTest::newRow("twenty days") << 20 << 0;
    QTest::newRow("five days") << 5 << -15;
    QTest::newRow("birth day") << 0 << -20;
    QTest::newRow("later") << 1000 << 980;
}

void TestCore::startDayNumber()
{
    QFETCH(int, daysAfterBirth);
    QFETCH(int, expected);
    BiorhythmState s;
    s.BirthDate = serial(1981, 12, 25);
    s.CalcDate = s.BirthDate + daysAfterBirth;
    QCOMPARE(ComputeStartDayNumber(s), expected);
    // DayCount takes the later date first here and answers with a negative number. It counts from
    // its first argument to its second, so swapped arguments change the sign.
    QCOMPARE(DayCount(s.CalcDate, s.BirthDate), -daysAfterBirth);
}

// ---------------------------------------------------------------------------
// Dates

void TestCore::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: refused

    QTest::newRow("slashes") << "25/12/1981" << QDate(1981, 12, 25);
    // The day comes before the month: 1/2/1981 is 1 February. Only the form that starts with a
    // four-digit year is read the other way round.
    QTest::newRow("one-digit day and month") << "1/2/1981" << QDate(1981, 2, 1);
    QTest::newRow("dots") << "25.12.1981" << QDate(1981, 12, 25);
    QTest::newRow("blanks") << "25 12 1981" << QDate(1981, 12, 25);
    QTest::newRow("surrounding blanks") << "  25/12/1981 " << QDate(1981, 12, 25);
    QTest::newRow("dashes two-digit year") << "05-06-85" << QDate(1985, 6, 5);
    QTest::newRow("English abbreviation") << "13 Nov 1945" << QDate(1945, 11, 13);
    QTest::newRow("Italian name") << "13 novembre 1945" << QDate(1945, 11, 13);
    QTest::newRow("Italian abbreviation with dot") << "13 dic. 1945" << QDate(1945, 12, 13);
    QTest::newRow("month name two-digit year") << "13-nov-45" << QDate(1945, 11, 13);
    QTest::newRow("ISO leap day") << "2024-02-29" << QDate(2024, 2, 29);
    // Two-digit years turn over between 29 and 30: 00 to 29 belong to the 2000s, and 30 onwards to
    // the 1900s. The two rows stand on either side of that limit.
    QTest::newRow("pivot 29") << "01/01/29" << QDate(2029, 1, 1);
    QTest::newRow("pivot 30") << "01/01/30" << QDate(1930, 1, 1);
    QTest::newRow("pivot 00") << "31/12/00" << QDate(2000, 12, 31);
    // A day that the month does not have is refused and is not carried over into March.
    QTest::newRow("31 February refused") << "31/02/2020" << QDate();
    QTest::newRow("ISO non-leap refused") << "2023-02-29" << QDate();
    QTest::newRow("day 0 refused") << "00/01/2000" << QDate();
    QTest::newRow("month 13 refused") << "01/13/2000" << QDate();
    // Years have two or four digits. With three there is no telling which century is meant, so the
    // text is refused.
    QTest::newRow("three-digit year refused") << "25/12/981" << QDate();
    QTest::newRow("word refused") << "oggi" << QDate();
    QTest::newRow("unknown month refused") << "13 brumaio 1945" << QDate();
    // "no" is the start of both "nov" and "novembre", yet two letters are too few to name a month.
    QTest::newRow("two-letter month refused") << "13 no 1945" << QDate();
    QTest::newRow("empty refused") << "" << QDate();
    QTest::newRow("blank refused") << "   " << QDate();
}

void TestCore::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    const auto parsed = ::parseDate(text);
    if (!expected.isValid()) {
        // The message shows which day a wrongly accepted text was read as. The conditional keeps
        // an empty result from being dereferenced while the message is built.
        QVERIFY2(!parsed, qPrintable(parsed ? dateFromSerial(*parsed).toString(Qt::ISODate) : QString()));
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(dateFromSerial(*parsed), expected);
}

// What shortDate writes must be readable by parseDate as the same day, across the whole range of
// years 1 to 9999. Year 1 is the hard case: written with two digits, it would come back as 2001.
void TestCore::shortFormRoundTrip()
{
    for (DaySerial s : {0, 1, -1, 29945, serial(1900, 2, 28), serial(2000, 2, 29), serial(2029, 12, 31),
                        serial(1930, 1, 1), serial(1, 1, 1), serial(9999, 12, 31)}) {
        const auto back = ::parseDate(shortDate(s));
        QVERIFY2(back, qPrintable(shortDate(s)));
        QCOMPARE(*back, s);
    }
}

void TestCore::dateForms()
{
    const DaySerial christmas = serial(1981, 12, 25);
    // Serials count days from 30 December 1899, which is day 0; the next line pins that origin.
    // Moving it by a day would shift every stored number, although the dates in the files are
    // written as text.
    QCOMPARE(christmas, 29945);
    QCOMPARE(dateFromSerial(0), QDate(1899, 12, 30));
    QCOMPARE(shortDate(christmas), QStringLiteral("25/12/1981"));
    QCOMPARE(shortDate(serial(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(longDate(christmas), QStringLiteral("venerdì 25 dicembre 1981"));
    QCOMPARE(fileDate(christmas), QStringLiteral("#1981-12-25#"));
    QCOMPARE(fileDate(0), QStringLiteral("#1899-12-30#"));
    // The file form pads the year to four digits, so the text between the number signs has a
    // constant length of ten. fileDateFollowsTheCalendar relies on that when it cuts them out.
    QCOMPARE(fileDate(serial(99, 1, 2)), QStringLiteral("#0099-01-02#"));
    // Weekdays run from 1 for Monday to 7 for Sunday. 25 December 1981 was a Friday, so 5, and day
    // 0 was a Saturday, so 6.
    QCOMPARE(weekdayMondayFirst(christmas), 5);
    QCOMPARE(weekdayMondayFirst(0), 6);
    QCOMPARE(weekdayAbbreviation(1), QStringLiteral("lun"));
}

// The function receives the text between the number signs, without them. It wants year, month and
// day with dashes; unlike parseDate it refuses the day-first order.
void TestCore::parseFileDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("plain") << "1981-12-25" << QDate(1981, 12, 25);
    // Serial 0 is a real day and must come back as a value. An empty result, not 0, is what marks
    // a text that cannot be read.
    QTest::newRow("serial 0") << "1899-12-30" << QDate(1899, 12, 30);
    QTest::newRow("blanks inside") << " 1981-12-25 " << QDate(1981, 12, 25);
    QTest::newRow("zeros") << "0000-00-00" << QDate();
    QTest::newRow("nines") << "9999-99-99" << QDate();
    QTest::newRow("30 February") << "1981-02-30" << QDate();
    QTest::newRow("no dashes") << "19811225" << QDate();
    QTest::newRow("day first") << "25-12-1981" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestCore::parseFileDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto parsed = ::parseFileDate(text);
    // Presence is compared first, for both kinds of row; the date itself is looked at only where
    // there is one.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(dateFromSerial(*parsed), expected);
}

// The file form is written by integer arithmetic; it must name the same day
// as the calendar for every day the files can hold, and read back to it.
void TestCore::fileDateFollowsTheCalendar()
{
    const DaySerial first = serial(1, 1, 1), last = serial(9999, 12, 31);
    // Walks day by day between 1890 and 2110 and in steps of 17 days outside, which keeps nearly
    // ten thousand years affordable. The step is chosen from the day just tested. The coarse steps
    // need not land on the last day, so that one is checked after the loop.
    for (DaySerial s = first; s <= last; s += (s > serial(1890, 1, 1) && s < serial(2110, 1, 1)) ? 1 : 17) {
        const QString expected = dateFromSerial(s).toString(QStringLiteral("#yyyy-MM-dd#"));
        const QString written = fileDate(s);
        // A plain comparison with QFAIL builds the message only for a day that fails, which
        // matters in a loop of this length.
        if (written != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(s).arg(written, expected)));
        // Position 1 and length 10 cut "1981-12-25" out of "#1981-12-25#". An empty result is
        // unequal to any serial, so a refused text fails here as well.
        if (::parseFileDate(QStringView(written).sliced(1, 10)) != s)
            QFAIL(qPrintable(written));
    }
    QCOMPARE(fileDate(last), QStringLiteral("#9999-12-31#"));
}

// ---------------------------------------------------------------------------
// Files

void TestCore::init()
{
    // Runs before each test and each data row, which gives every run an empty folder of its own.
    // Tests that list the folder afterwards depend on this.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCore::cleanup()
{
    // Destroying the QTemporaryDir removes the folder with its contents. Qt Test calls this after
    // a failed test too, so files left by an early return disappear as well.
    m_dir.reset();
}

void TestCore::bioRoundTrip_data()
{
    // The index and the days around travel as int, although the state holds them in 8 and 16 bits.
    // The rows must stay within those ranges, because bioRoundTrip() narrows them with a cast.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("calc");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("daysAround");
    QTest::addColumn<QList<int>>("colours");

    const int lowest = std::numeric_limits<int32_t>::min();
    QTest::newRow("defaults") << "Mario Rossi" << serial(1981, 12, 25) << serial(2024, 3, 15) << 2 << 0
                              << defaultColours;
    // Colours are full signed 32-bit numbers in the file. The row includes both ends of that range
    // and negative values, so neither masking to 24 bits nor unsigned parsing would pass.
    QTest::newRow("negative days around, odd colours")
        << "Anna" << serial(1990, 5, 17) << serial(2024, 1, 1) << 0 << -7
        << QList<int>{0x7FFFFFFF, -1, lowest, 0, 0x123456, -16777216, 1};
    // 255 and -32768 are the limits of the 8-bit index and the 16-bit days around; the next row
    // has the upper limit, 32767. The dates 1 and -1 are the neighbours of serial 0.
    QTest::newRow("extremes of the small fields") << "Zed" << 1 << -1 << 255 << -32768
                                                  << defaultColours;
    QTest::newRow("largest days around") << "Zed" << 0 << 0 << 255 << 32767 << defaultColours;
    // A birth date of serial 0 is written as #1899-12-30#, which is a readable date, so the file
    // reads back as Ok. It is a birth date that cannot be read that makes a file NotValid.
    QTest::newRow("no name, no dates") << "" << 0 << 0 << 2 << 0 << defaultColours;
    // These letters and the euro sign all exist in Windows-1252. The Greek and Chinese rows that
    // follow do not fit into it and take the UTF-8 route.
    QTest::newRow("accents") << "Niccolò Bellè €" << serial(1945, 11, 13) << serial(2024, 3, 15) << 1
                             << 3 << defaultColours;
    QTest::newRow("Greek") << "Σωκράτης" << serial(1970, 1, 1) << serial(2024, 3, 15) << 2 << 0
                           << defaultColours;
    QTest::newRow("Chinese and accents") << "李小龙 è" << serial(1940, 11, 27) << serial(2024, 3, 15) << 2
                                         << 0 << defaultColours;
    // Commas, outer blanks and, in the next row, a line break belong to the name when they stand
    // between quotes. Outside quotes they would separate fields or be trimmed.
    QTest::newRow("comma and blanks in name") << "  Rossi, Mario  " << serial(1981, 12, 25)
                                              << serial(2024, 3, 15) << 2 << 0 << defaultColours;
    QTest::newRow("line break in name") << "Anna\r\nMaria" << serial(1981, 12, 25)
                                        << serial(2024, 3, 15) << 2 << 0 << defaultColours;
}

void TestCore::bioRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, birth);
    QFETCH(int, calc);
    QFETCH(int, index);
    QFETCH(int, daysAround);
    QFETCH(QList<int>, colours);

    BiorhythmState saved;
    saved.PersonName = name;
    saved.BirthDate = birth;
    saved.CalcDate = calc;
    saved.IndexPosition = uint8_t(index);
    saved.DaysAround = int16_t(daysAround);
    for (int i = 0; i < 4; ++i)
        saved.CurveColors[i] = colours[i];
    // The week colours follow the four curve colours in the column, so the first of them is at
    // position 4.
    for (int i = 0; i < 3; ++i)
        saved.WeekColors[i] = colours[4 + i];
    // Set so that the check after the save proves something: a successful save clears the flag in
    // the state it was given.
    saved.BioModified = true;

    const QString file = path(QStringLiteral("prova.bio"));
    QVERIFY(SaveBioFile(file, saved));
    QVERIFY(!saved.BioModified);

    // Reads into a state full of other values. A field that was skipped keeps its old value and
    // shows in the comparison.
    BiorhythmState read = poisonedState();
    QCOMPARE(ReadBioFile(file, read), ReadResult::Ok);

    // Starts from the same filled state and replaces what the file carries. Everything else, such
    // as the system entries, must come through the read unchanged.
    BiorhythmState expected = poisonedState();
    expected.PersonName = name;
    expected.BirthDate = birth;
    expected.CalcDate = calc;
    expected.IndexPosition = uint8_t(index);
    expected.DaysAround = int16_t(daysAround);
    expected.CurveColors = saved.CurveColors;
    // The file has no place for this element, so the reader must leave the one it found. The same
    // goes for the fourth week colour below.
    expected.CurveColors[4] = poisonedState().CurveColors[4];
    expected.WeekColors = saved.WeekColors;
    expected.WeekColors[3] = poisonedState().WeekColors[3];
    expected.BioModified = false;
    // ReadBioFile records where the biorhythm came from. ReadBioBytes and ReadSystemFile leave the
    // path alone, as other tests here check.
    expected.BioFilePath = file;
    QCOMPARE(describe(read), describe(expected));
}

void TestCore::defaultBioBytes()
{
    BiorhythmState s;
    s.PersonName = QStringLiteral("Mario Rossi");
    s.BirthDate = serial(1981, 12, 25);
    s.CalcDate = serial(2024, 3, 15);
    const QString file = path(QStringLiteral("default.bio"));
    QVERIFY(SaveBioFile(file, s));
    // The full layout: name and birth date share the first line, then come the calculation date,
    // the index, the days around, four curve colours and three week colours, one per line. Lines
    // end in CR LF, the last one included.
    QCOMPARE(readAll(file), QByteArray("\"Mario Rossi\",#1981-12-25#\r\n"
                                       "#2024-03-15#\r\n"
                                       "2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n"
                                       "255\r\n65280\r\n65535\r\n"));

    // Saving again replaces the file; a closed biorhythm writes serial 0 dates.
    s = BiorhythmState{};
    // A nonzero value makes the second file differ from the defaults and shows the minus sign as
    // it is written.
    s.DaysAround = -3;
    QVERIFY(SaveBioFile(file, s));
    // This text is shorter than the first one, so overwriting the old file in place without
    // cutting it would leave a tail and fail the comparison.
    QCOMPARE(readAll(file), QByteArray("\"\",#1899-12-30#\r\n"
                                       "#1899-12-30#\r\n"
                                       "2\r\n-3\r\n16711680\r\n255\r\n65280\r\n65535\r\n"
                                       "255\r\n65280\r\n65535\r\n"));
}

void TestCore::windows1252Bytes()
{
    BiorhythmState s;
    s.PersonName = QStringLiteral("Niccolò € Œ ÿ");
    s.BirthDate = serial(1981, 12, 25);
    const QString file = path(QStringLiteral("accenti.bio"));
    QVERIFY(SaveBioFile(file, s));
    // In Windows-1252 ò is F2, the euro sign 80, Œ 8C and ÿ FF. The euro sign and Œ lie in the
    // range 80 to 9F, where Latin-1 has control characters, so a Latin-1 writer would fail.
    QVERIFY(readAll(file).startsWith("\"Niccol\xF2 \x80 \x8C \xFF\",#1981-12-25#\r\n"));

    // Bytes of the whole upper half read as Windows-1252 (no byte-order mark).
    BiorhythmState r;
    ReadBioBytes(QByteArray("\"\x80\x8A\x9F\xE0\xE8\xF9\",#1981-12-25#"), r);
    QCOMPARE(r.PersonName, QStringLiteral("€ŠŸàèù"));
    // UTF-8 without a byte-order mark is not recognised: it reads as Windows-1252.
    ReadBioBytes(QByteArray("\"\xC3\xA8\",#1981-12-25#"), r);
    // The two bytes C3 A8 would be a single è in UTF-8. Read one by one, they are Ã and the
    // diaeresis sign.
    QCOMPARE(r.PersonName, QStringLiteral("Ã¨"));
}

void TestCore::utf8WhenNotWindows1252()
{
    BiorhythmState s;
    // The Greek letters have no Windows-1252 byte, but the è at the end has one. It shows that the
    // encoding is chosen for the file and not letter by letter.
    s.PersonName = QStringLiteral("Σωκράτης è");
    s.BirthDate = serial(1970, 1, 1);
    const QString file = path(QStringLiteral("greco.bio"));
    QVERIFY(SaveBioFile(file, s));
    const QByteArray bytes = readAll(file);
    // The whole file is UTF-8, the accent included.
    QVERIFY(bytes.startsWith(QByteArray("\xEF\xBB\xBF\"") + s.PersonName.toUtf8() + "\",#1970-01-01#\r\n"));
    QVERIFY(bytes.endsWith("\r\n255\r\n65280\r\n65535\r\n"));

    // A system with one such name is written as UTF-8 as a whole.
    s.SystemEntries = {{QStringLiteral("Zoë"), 1}, {QStringLiteral("中文"), 2}};
    // The count is set by hand next to the list; the saved file starts with it.
    s.SystemCount = 2;
    QVERIFY(SaveSystemFile(file, s));
    // The literal is split after the byte-order mark because the 2 is a hexadecimal digit and
    // would otherwise be taken into the escape \xBF. Serial 1 is the day after the origin, 31
    // December 1899.
    QVERIFY(readAll(file).startsWith("\xEF\xBB\xBF" "2\r\n\"Zo\xC3\xAB\",#1899-12-31#\r\n"));

    // A byte-order mark inside a name is part of it (found by fuzz_bio):
    // only the one that leads the file marks the encoding.
    s.PersonName = QStringLiteral("\uFEFF\uFEFFAnna");
    // The mark character has no Windows-1252 byte, so this file is UTF-8 and starts with a mark of
    // its own. The two in the name follow after the opening quote, and a reader that stripped
    // marks everywhere would lose them.
    QVERIFY(SaveBioFile(file, s));
    BiorhythmState back;
    QCOMPARE(ReadBioFile(file, back), ReadResult::Ok);
    QCOMPARE(back.PersonName, s.PersonName);
}

void TestCore::systemRoundTrip()
{
    BiorhythmState saved;
    // The third person has an empty name and serial 0. Written as "" between quotes, the name is
    // readable, so the person is kept; readSystem_data has the case of a name that is missing
    // altogether.
    saved.SystemEntries = {{QStringLiteral("Anna"), serial(1990, 5, 17)},
                           {QStringLiteral("Niccolò"), serial(1981, 12, 25)},
                           {QString(), 0}};
    saved.SystemCount = 3;
    saved.CalcDate = serial(2024, 3, 15);
    saved.IndexPosition = 4;
    saved.DaysAround = -12;
    // The fifth curve colour and the fourth week colour are fillers here and do not appear in the
    // bytes compared below.
    saved.CurveColors = {-1, 0x7FFFFFFF, 3, 4, 0};
    saved.WeekColors = {5, 6, std::numeric_limits<int32_t>::min(), 0};
    saved.BioModified = true;

    const QString file = path(QStringLiteral("gruppo.osy"));
    QVERIFY(SaveSystemFile(file, saved));
    QVERIFY(!saved.BioModified);
    // The count comes first, then one line per person, then the same option lines as in a .bio
    // file: calculation date, index, days around and seven colours.
    QCOMPARE(readAll(file), QByteArray("3\r\n"
                                       "\"Anna\",#1990-05-17#\r\n"
                                       "\"Niccol\xF2\",#1981-12-25#\r\n"
                                       "\"\",#1899-12-30#\r\n"
                                       "#2024-03-15#\r\n"
                                       "4\r\n-12\r\n-1\r\n2147483647\r\n3\r\n4\r\n"
                                       "5\r\n6\r\n-2147483648\r\n"));

    // Reading replaces the people held before and leaves the paths alone.
    BiorhythmState read = poisonedState();
    // Five people are in memory and three in the file. A reader that appended, or overwrote only
    // the first places, would leave the wrong number.
    read.SystemEntries.assign(5, {QStringLiteral("altro"), 1});
    read.SystemCount = 5;
    QCOMPARE(ReadSystemFile(file, read), ReadResult::Ok);
    QCOMPARE(read.SystemCount, int16_t(3));
    QVERIFY(read.SystemEntries == saved.SystemEntries);
    QCOMPARE(read.CalcDate, saved.CalcDate);
    QCOMPARE(read.IndexPosition, saved.IndexPosition);
    QCOMPARE(read.DaysAround, saved.DaysAround);
    QCOMPARE(colours(read), colours(saved));
    QVERIFY(!read.BioModified);
    // Unlike ReadBioFile, this function does not store the path it read from. The filled state has
    // no paths either, so both must still be empty.
    QVERIFY(read.SystemFilePath.isEmpty());
    QVERIFY(read.BioFilePath.isEmpty());
    // A system file has no single person, so the name that was loaded before stays.
    QCOMPARE(read.PersonName, poisonedState().PersonName);

    // An empty system: the count, then the options.
    saved.SystemEntries.clear();
    saved.SystemCount = 0;
    QVERIFY(SaveSystemFile(file, saved));
    // With no people the options follow directly after the count.
    QVERIFY(readAll(file).startsWith("0\r\n#2024-03-15#\r\n4\r\n"));
    // Goes back to a state with one person, so that the empty list below can only come from the
    // read.
    read = poisonedState();
    QCOMPARE(ReadSystemFile(file, read), ReadResult::Ok);
    QCOMPARE(read.SystemCount, int16_t(0));
    QVERIFY(read.SystemEntries.empty());
    QCOMPARE(read.DaysAround, int16_t(-12));
}

void TestCore::fixtureFiles()
{
    // Files as another machine wrote them: Windows-1252, CR LF.
    BiorhythmState s;
    // ONDARA_TEST_DATA is a macro that expands to a string literal, which the compiler joins with
    // the file name. The build has to define it as the folder of the fixtures.
    QCOMPARE(ReadBioFile(QStringLiteral(ONDARA_TEST_DATA "/esempio.bio"), s), ReadResult::Ok);
    QCOMPARE(s.PersonName, QStringLiteral("Niccolò Bellè"));
    QCOMPARE(s.BirthDate, serial(1981, 12, 25));
    QCOMPARE(s.CalcDate, serial(2024, 3, 15));
    QCOMPARE(int(s.IndexPosition), 1);
    QCOMPARE(int(s.DaysAround), -5);
    // 8421504 is 0x808080, which differs from the default 0x00FFFF in this place, so a field that
    // was not read would show.
    QCOMPARE(s.CurveColors[3], 8421504);

    // Starts again from defaults; otherwise the calculation date from the .bio file, which is the
    // same day, would hide one that was not read.
    s = BiorhythmState{};
    QCOMPARE(ReadSystemFile(QStringLiteral(ONDARA_TEST_DATA "/esempio.osy"), s), ReadResult::Ok);
    QCOMPARE(s.SystemCount, int16_t(3));
    QCOMPARE(s.SystemEntries[1].Name, QStringLiteral("Niccolò"));
    QCOMPARE(s.SystemEntries[2].Name, QStringLiteral("Zoë"));
    QCOMPARE(s.SystemEntries[2].BirthDate, serial(2001, 1, 1));
    QCOMPARE(s.CalcDate, serial(2024, 3, 15));

    // Written back, both are the same bytes.
    QVERIFY(SaveSystemFile(path(QStringLiteral("copia.osy")), s));
    // The fixture has to stay in exactly the form the writer produces, including CR LF ends and
    // Windows-1252 accents. An editor that saves it as UTF-8 or changes the line ends breaks this
    // check.
    QCOMPARE(readAll(path(QStringLiteral("copia.osy"))), readAll(QStringLiteral(ONDARA_TEST_DATA "/esempio.osy")));
}

void TestCore::readBio_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("calc");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("daysAround");
    QTest::addColumn<QList<int>>("colours");

    const int b = serial(1990, 5, 17);
    const int c = serial(2024, 3, 15);
    // Seven different numbers, matching the lines of tail below, so a reader that slips by one
    // place gives a visibly different list.
    const QList<int> seven{1, 2, 3, 4, 5, 6, 7};
    const QByteArray tail = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";

    // A birth of 0 marks a row whose file must be refused. readBio() then checks that nothing
    // changed and does not use the other columns.
    QTest::newRow("empty file") << QByteArray() << "" << 0 << 0 << 2 << 0 << defaultColours;
    QTest::newRow("only the first line")
        << QByteArray("\"Anna\",#1990-05-17#\r\n") << "Anna" << b << 0 << 2 << 0 << defaultColours;
    QTest::newRow("first line without line end")
        << QByteArray("\"Anna\",#1990-05-17#") << "Anna" << b << 0 << 2 << 0 << defaultColours;
    QTest::newRow("complete")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n9\r\n-4\r\n" + tail)
        << "Anna" << b << c << 9 << -4 << seven;
    // Commas and line ends separate fields alike, and CR LF, LF and a lone CR each end a line.
    // Blank lines between fields are skipped and do not use up a place.
    QTest::newRow("fields across line breaks, blank lines, LF and CR ends")
        << QByteArray("\"Anna\",\n#1990-05-17#\r\n\r\n\n#2024-03-15#,9\r-4\r\n1,2,3\n\n4\r5\r\n6,7")
        << "Anna" << b << c << 9 << -4 << seven;
    QTest::newRow("blanks around fields")
        << QByteArray("  \"Anna\" \t,  #1990-05-17#  \r\n\t#2024-03-15#\r\n  9  \r\n -4\r\n" + tail)
        << "Anna" << b << c << 9 << -4 << seven;
    // Three fields are not decimal integers: "nove", "0x10" and "3.0". Each keeps its earlier
    // value, here the default, while the fields after it still land in their own places. The
    // seventh colour is missing and keeps its default too.
    QTest::newRow("bad fields keep their values and their places")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\nnove\r\n-4\r\n0x10\r\n2\r\n3.0\r\n4\r\n5\r\n6\r\n")
        << "Anna" << b << c << 2 << -4 << QList<int>{0xFF0000, 2, 0x00FF00, 4, 5, 6, 0x00FFFF};
    // Cut down to 8 bits, 300 would turn into 44 and look plausible. The field counts as
    // unreadable instead, and the index stays at 2.
    QTest::newRow("index position 300 is out of range")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n300\r\n-4\r\n" + tail)
        << "Anna" << b << c << 2 << -4 << seven;
    // Cast to 8 bits, -1 would become 255, which is a valid index, so the range has to be checked
    // before narrowing.
    QTest::newRow("index position -1 is out of range")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n-1\r\n-4\r\n" + tail)
        << "Anna" << b << c << 2 << -4 << seven;
    // 32768 is one more than 16 bits hold and would wrap to -32768. The field keeps its default of
    // 0.
    QTest::newRow("days around beyond 16 bits")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n9\r\n32768\r\n" + tail)
        << "Anna" << b << c << 9 << 0 << seven;
    // 2147483648 is one past the largest 32-bit value and is refused, while -2147483648 is the
    // smallest and is accepted. A number of any length, or a lone minus sign, is just another
    // unreadable field.
    QTest::newRow("colours beyond 32 bits")
        << QByteArray("\"\",#1990-05-17#\r\n#2024-03-15#\r\n9\r\n-4\r\n2147483648\r\n-2147483648\r\n"
                      "99999999999999999999999999999\r\n-\r\n5\r\n6\r\n7\r\n")
        << "" << b << c << 9 << -4
        << QList<int>{0xFF0000, std::numeric_limits<int32_t>::min(), 0x00FF00, 0x00FFFF, 5, 6, 7};
    QTest::newRow("impossible dates")
        << QByteArray("\"Anna\",#0000-00-00#\r\n#9999-99-99#\r\n9\r\n-4\r\n" + tail)
        << "Anna" << 0 << 0 << 9 << -4 << seven;
    // An unclosed date stops at the line end and does not swallow the following lines. It still
    // counts as unreadable, so this file has no birth date and is refused.
    QTest::newRow("date without closing sign ends at the line end")
        << QByteArray("\"Anna\",#1990-05-17\r\n#2024-03-15#\r\n9\r\n-4\r\n" + tail)
        << "Anna" << 0 << c << 9 << -4 << seven;
    QTest::newRow("date not between number signs")
        << QByteArray("\"Anna\",1990-05-17\r\n\"2024-03-15\"\r\n9\r\n-4\r\n" + tail)
        << "Anna" << 0 << 0 << 9 << -4 << seven;
    // The kind of a field matters as well as its text: a 9 in quotes and a date do not count as
    // numbers. Both use up their places, so the colours after them are read correctly.
    QTest::newRow("quoted number is not a number")
        << QByteArray("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n\"9\"\r\n#2000-01-01#\r\n" + tail)
        << "Anna" << b << c << 2 << 0 << seven;
    // Two commas in a row do enclose a field, unlike a blank line. Here it stands in the place of
    // the days around, which keep 0, and the 1 that follows is the first colour.
    QTest::newRow("empty fields between commas")
        << QByteArray(",#1990-05-17#\r\n#2024-03-15#\r\n9,,1,2\r\n3,4,5,6,7\r\n")
        << "" << b << c << 9 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // Without quotes the outer blanks are trimmed, but the one inside the name stays.
    QTest::newRow("unquoted name")
        << QByteArray("  Anna Maria  ,#1990-05-17#\r\n") << "Anna Maria" << b << 0 << 2 << 0 << defaultColours;
    QTest::newRow("quoted name across lines")
        << QByteArray("\"Anna\r\nMaria, detta\",#1990-05-17#\r\n#2024-03-15#\r\n9\r\n")
        << "Anna\r\nMaria, detta" << b << c << 9 << 0 << defaultColours;
    QTest::newRow("text after a closing quote is ignored")
        << QByteArray("\"Anna\" Maria,#1990-05-17# ora\r\n#2024-03-15#\r\n9\r\n")
        << "Anna" << b << c << 9 << 0 << defaultColours;
    // An unclosed quote takes everything to the end of the file, date included. With no birth date
    // left, the file is refused, and the name is not taken over either.
    QTest::newRow("name without closing quote takes the rest")
        << QByteArray("\"Anna,#1990-05-17#\r\n#2024-03-15#\r\n9\r\n") << "" << 0 << 0 << 2 << 0 << defaultColours;
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF\"\xCE\xA3\xC3\xA8\",#1990-05-17#\r\n") << "Σè" << b << 0 << 2 << 0
        << defaultColours;
    // The length is given because a NUL would end the text early: six bytes up to the comma and
    // twelve for the date make 18. The literal is split because B is a hexadecimal digit and would
    // join the escape.
    QTest::newRow("NUL bytes stay in the name")
        << QByteArray("\"A\x00" "B\",#1990-05-17#", 18) << QString::fromLatin1("A\0B", 3) << b << 0 << 2 << 0
        << defaultColours;
}

void TestCore::readBio()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, birth);
    QFETCH(int, calc);
    QFETCH(int, index);
    QFETCH(int, daysAround);
    QFETCH(QList<int>, colours);

    // The state after a close: no person, default options.
    BiorhythmState s;
    s.BioModified = true;
    const QString file = path(QStringLiteral("letto.bio"));
    writeAll(file, bytes);
    // A file without a readable birth date holds no biorhythm and changes nothing.
    if (birth == 0) {
        // Refusal applies to the whole file: even a readable name or calculation date must not
        // reach the state. The lambda builds the untouched starting state, with the modified flag
        // still set.
        QCOMPARE(ReadBioFile(file, s), ReadResult::NotValid);
        QCOMPARE(describe(s), describe([] { BiorhythmState e; e.BioModified = true; return e; }()));
        return;
    }
    QCOMPARE(ReadBioFile(file, s), ReadResult::Ok);
    QCOMPARE(s.PersonName, name);
    QCOMPARE(s.BirthDate, birth);
    QCOMPARE(s.CalcDate, calc);
    QCOMPARE(int(s.IndexPosition), index);
    QCOMPARE(int(s.DaysAround), daysAround);
    // The leading :: reaches the helper function, since the fetched column of the same name hides
    // it here.
    QCOMPARE(::colours(s), colours);
    QVERIFY(!s.BioModified);
    QCOMPARE(s.BioFilePath, file);
}

void TestCore::shortFileKeepsPreviousValues()
{
    // Missing and unreadable fields keep whatever the state held, not the defaults.
    BiorhythmState s = poisonedState();
    // The x stands in the place of the index, and the file ends after it. Index 77, days around
    // 777 and the colours of the filled state must all survive, and so must the empty path, as the
    // bytes come from no file.
    ReadBioBytes("\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\nx\r\n", s);
    BiorhythmState expected = poisonedState();
    expected.PersonName = QStringLiteral("Anna");
    expected.BirthDate = serial(1990, 5, 17);
    expected.CalcDate = serial(2024, 3, 15);
    expected.BioModified = false;
    QCOMPARE(describe(s), describe(expected));
}

void TestCore::readBioWithSystemOpen()
{
    BiorhythmState s = poisonedState();
    s.SystemOpen = true;
    const QString file = path(QStringLiteral("membro.bio"));
    // The file is complete and its options can be read; calculation date, index 9 and days around
    // -4 all differ from those in memory. That makes it visible if they were applied.
    writeAll(file, "\"Anna\",#1990-05-17#\r\n#2024-03-15#\r\n9\r\n-4\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    QCOMPARE(ReadBioFile(file, s), ReadResult::Ok);

    // While a system is open, its calculation date and options apply to all members. Reading one
    // member therefore takes over the name, the birth date and the path, and clears the modified
    // flag.
    BiorhythmState expected = poisonedState();
    expected.SystemOpen = true;
    expected.PersonName = QStringLiteral("Anna");
    expected.BirthDate = serial(1990, 5, 17);
    expected.BioModified = false;
    expected.BioFilePath = file;
    QCOMPARE(describe(s), describe(expected));
}

void TestCore::readSystem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("births");
    QTest::addColumn<int>("calc");
    QTest::addColumn<int>("index");

    const int a = serial(1990, 1, 1);
    const int b = serial(1991, 2, 2);
    const int c = serial(2024, 3, 15);
    // The options that follow the people. Index 9 differs from the default 2, so a row shows
    // whether the reader found their place after the list.
    const QByteArray options = "#2024-03-15#\r\n9\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";

    QTest::newRow("no people") << QByteArray("0\r\n" + options) << QStringList() << QList<int>() << c << 9;
    QTest::newRow("negative count reads as empty")
        << QByteArray("-2\r\n" + options) << QStringList() << QList<int>() << c << 9;
    QTest::newRow("two people")
        << QByteArray("2\r\n\"A\",#1990-01-01#\r\n\"B\",#1991-02-02#\r\n" + options)
        << QStringList{"A", "B"} << QList<int>{a, b} << c << 9;
    // The count is an upper limit, not a promise: reading stops where the file ends. The two
    // people found are kept, and the options, which are missing, keep their defaults.
    QTest::newRow("huge count, two lines")
        << QByteArray("32767\r\n\"A\",#1990-01-01#\r\n\"B\",#1991-02-02#\r\n")
        << QStringList{"A", "B"} << QList<int>{a, b} << 0 << 2;
    // A name without a birth date still makes a person, with serial 0 as the date.
    QTest::newRow("file ends after a name")
        << QByteArray("3\r\n\"A\",#1990-01-01#\r\n\"B\"\r\n") << QStringList{"A", "B"} << QList<int>{a, 0}
        << 0 << 2;
    // The first person has an empty unquoted name and is dropped, but the birth date next to it is
    // still consumed. Otherwise B and the options would be read from the wrong places.
    QTest::newRow("unreadable name drops the person, not the places")
        << QByteArray("2\r\n,#1990-01-01#\r\n\"B\",#1991-02-02#\r\n" + options)
        << QStringList{"B"} << QList<int>{b} << c << 9;
    QTest::newRow("unreadable birth date stays 0")
        << QByteArray("1\r\n\"A\",#1990-02-30#\r\n" + options) << QStringList{"A"} << QList<int>{0} << c << 9;
    // This row and the next are recognised by their tags in readSystem(), which expects a refusal
    // and does not compare the remaining columns. 40000 is above 32767, the largest count of 16
    // bits.
    QTest::newRow("count beyond 16 bits is unreadable")
        << QByteArray("40000\r\n\"A\",#1990-01-01#\r\n" + options) << QStringList() << QList<int>() << 0 << 2;
    QTest::newRow("count that is not a number")
        << QByteArray("due\r\n" + options) << QStringList() << QList<int>() << c << 9;
}

void TestCore::readSystem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, births);
    QFETCH(int, calc);
    QFETCH(int, index);

    BiorhythmState s;
    s.BioModified = true;
    const QString file = path(QStringLiteral("letto.osy"));
    writeAll(file, bytes);
    // A file whose count cannot be read holds no system and changes nothing.
    const QByteArray tag(QTest::currentDataTag());
    // Matches the start of the row names, so renaming either row in readSystem_data() means
    // changing the text here as well.
    if (tag.startsWith("count beyond") || tag.startsWith("count that is not")) {
        QCOMPARE(ReadSystemFile(file, s), ReadResult::NotValid);
        QCOMPARE(describe(s), describe([] { BiorhythmState e; e.BioModified = true; return e; }()));
        return;
    }
    QCOMPARE(ReadSystemFile(file, s), ReadResult::Ok);
    QStringList readNames;
    QList<int> readBirths;
    for (const SystemEntry &e : s.SystemEntries) {
        readNames << e.Name;
        readBirths << e.BirthDate;
    }
    QCOMPARE(readNames, names);
    QCOMPARE(readBirths, births);
    // The count in memory is that of the people kept, not the number in the file: with 32767 in
    // the file and two readable lines it is 2.
    QCOMPARE(int(s.SystemCount), int(names.size()));
    QCOMPARE(s.CalcDate, calc);
    QCOMPARE(int(s.IndexPosition), index);
    QVERIFY(!s.BioModified);
    QVERIFY(s.SystemFilePath.isEmpty());
}

void TestCore::missingFileChangesNothing()
{
    const BiorhythmState before = poisonedState();
    BiorhythmState s = before;
    QCOMPARE(ReadBioFile(path(QStringLiteral("assente.bio")), s), ReadResult::CannotOpen);
    QCOMPARE(ReadSystemFile(path(QStringLiteral("assente.osy")), s), ReadResult::CannotOpen);
    // A folder cannot be read as a file either.
    QCOMPARE(ReadBioFile(m_dir->path(), s), ReadResult::CannotOpen);
    QCOMPARE(ReadSystemFile(m_dir->path(), s), ReadResult::CannotOpen);
    // One comparison at the end covers all four failed reads, since they share the same state.
    QCOMPARE(describe(s), describe(before));
}

void TestCore::hostileBytesReadQuickly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const qsizetype size = 10 * 1024 * 1024;
    QByteArray random(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20240315);
    for (char &c : random)
        c = char(generator.bounded(256));
    QTest::newRow("random bytes") << random;
    // This row and those after it repeat one byte or one short pattern. Each would make a reader
    // slow in a different way if it searched to the end of the data again for every field.
    QTest::newRow("one long line") << QByteArray(size, 'x');
    QTest::newRow("quotes") << QByteArray(size, '"');
    QTest::newRow("number signs") << QByteArray(size, '#');
    QTest::newRow("commas") << QByteArray(size, ',');
    QTest::newRow("line ends") << QByteArray(size, '\n');
    QTest::newRow("open date on one line") << QByteArray("1\r\n\"A\",#") + QByteArray(size, '1');
    QTest::newRow("huge count then commas") << QByteArray("32767\r\n") + QByteArray(size, ',');
    // One pattern of an empty name and an empty date is 7 bytes long, so about 1.5 million of them
    // fit. That is far more than the 32767 people announced, and the reader must stop taking
    // people at the count.
    QTest::newRow("huge count then short people")
        << QByteArray("32767\r\n") + QByteArray("\"\",##\r\n").repeated(size / 7);
    // C3 starts a two-byte letter but is followed by another C3 instead of a continuation byte, so
    // decoding meets an error at each byte.
    QTest::newRow("byte-order mark then bad UTF-8") << QByteArray("\xEF\xBB\xBF") + QByteArray(size, '\xC3');
}

void TestCore::hostileBytesReadQuickly()
{
    QFETCH(QByteArray, bytes);
    QElapsedTimer timer;
    timer.start();
    BiorhythmState s;
    ReadBioBytes(bytes, s);
    ReadSystemBytes(bytes, s);
    // The contents read from such data are not specified here. What must hold is that the count is
    // not negative and equals the length of the list.
    QVERIFY(s.SystemCount >= 0);
    QCOMPARE(qsizetype(s.SystemCount), qsizetype(s.SystemEntries.size()));
    // Linear reading takes a fraction of a second; anything worse takes minutes.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void TestCore::failedSaveKeepsOldFile()
{
    const QString file = path(QStringLiteral("esistente.bio"));
    const QByteArray old = "\"Vecchio\",#1990-05-17#\r\n";
    writeAll(file, old);

    BiorhythmState s;
    s.PersonName = QStringLiteral("Nuovo");
    s.SystemEntries = {{QStringLiteral("Nuovo"), 1}};
    s.SystemCount = 1;
    s.BioModified = true;

    // A folder that does not exist, a name that is a folder and a name longer
    // than a file name may be: each save fails at its step and says why.
    const auto failsWith = [](const SaveResult &saved, SaveStep step, const char *reason) {
        // A result converts to false when the save failed. Step and text are both checked, because
        // the same error can arise at different steps.
        return !saved && saved.failedStep == step && SaveReasonText(saved) == QString::fromUtf8(reason);
    };
    QVERIFY(failsWith(SaveBioFile(path(QStringLiteral("manca/nuovo.bio")), s), SaveStep::Create,
                      "La cartella non esiste."));
    QVERIFY(failsWith(SaveSystemFile(path(QStringLiteral("manca/nuovo.osy")), s), SaveStep::Create,
                      "La cartella non esiste."));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("cartella")));
    // The folder in the way is noticed only at the last step: the data first goes into a temporary
    // file beside it, and replacing the target then fails.
    QVERIFY(failsWith(SaveBioFile(path(QStringLiteral("cartella")), s), SaveStep::Replace,
                      "Esiste già una cartella con questo nome."));
    // 256 letters and ".bio" make 260 bytes, over the 255 a name may have. The temporary name is
    // cut to fit, so the error comes when the real name is used.
    QVERIFY(failsWith(SaveBioFile(path(QString(256, u'a') + QStringLiteral(".bio")), s), SaveStep::Replace,
                      "Nome del file troppo lungo."));
    // A writer that gives up without an error of the system.
    QVERIFY(failsWith(SaveFileAtomically(path(QStringLiteral("nuovo.bio")), [](QIODevice &) { return false; }),
                      SaveStep::Write, "Errore di scrittura sul disco."));
    // After failed saves the state still counts as modified. The checks below add that no folder
    // was created for the missing path and that no temporary file remains; QDir::Hidden is needed
    // because those names start with a dot.
    QVERIFY(s.BioModified);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("manca"))));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("esistente.bio")});

    // A disk that fills up while writing (a file size limit, which binds root
    // as well): the old file stays as it was and no temporary file is left.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When the signal is
    // ignored, the write fails with EFBIG and the save can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards without privileges.
    // Eight bytes are fewer than either save writes.
    small.rlim_cur = 8;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Both saves run before any check. A failing check would return from the test with the limit
    // still in force, and later files and logs would hit it too.
    const SaveResult bioSaved = SaveBioFile(file, s);
    const SaveResult systemSaved = SaveSystemFile(file, s);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!bioSaved);
    QVERIFY(!systemSaved);
    QCOMPARE(bioSaved.failedStep, SaveStep::Write);
    QCOMPARE(bioSaved.reason(), SaveReason::FileTooLarge);
    QVERIFY(s.BioModified);
    QCOMPARE(readAll(file), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("esistente.bio")});

    // With room again the same save works.
    QVERIFY(SaveBioFile(file, s));
    QVERIFY(!s.BioModified);
    QVERIFY(readAll(file).startsWith("\"Nuovo\""));
}

// Whichever step of a save fails, the save says why in the words the user
// reads, and leaves the old file and no temporary file behind. The failures
// are simulated at their step, as no test can fill a disk or make one
// read-only everywhere; real ones are above and in fullAndReadOnlyDisks.
void TestCore::saveFailureReasons_data()
{
    // Step and error travel as plain int and are turned back into SaveStep in the test.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason"); // empty: the save works

    const auto row = [](const char *name, SaveStep step, int error, const char *reason) {
        QTest::newRow(name) << int(step) << error << QString::fromUtf8(reason);
    };
    row("no space for the temporary file", SaveStep::Create, ENOSPC, "Spazio su disco esaurito.");
    row("no space while writing", SaveStep::Write, ENOSPC, "Spazio su disco esaurito.");
    row("no space when syncing", SaveStep::Sync, ENOSPC, "Spazio su disco esaurito.");
    row("quota used up", SaveStep::Write, EDQUOT, "Quota di spazio su disco esaurita.");
    row("file size limit", SaveStep::Write, EFBIG, "Il file supera la dimensione massima consentita.");
    row("no permission for the folder", SaveStep::Create, EACCES, "Permesso negato.");
    // EPERM and EACCES share one text, as both mean to the user that permission is missing.
    row("not allowed to replace", SaveStep::Replace, EPERM, "Permesso negato.");
    row("read-only file system", SaveStep::Create, EROFS, "File system di sola lettura.");
    row("folder gone", SaveStep::Replace, ENOENT, "La cartella non esiste.");
    row("name too long", SaveStep::Replace, ENAMETOOLONG, "Nome del file troppo lungo.");
    row("a folder in the way", SaveStep::Replace, EISDIR, "Esiste già una cartella con questo nome.");
    row("file in use", SaveStep::Replace, EBUSY, "Il file è in uso.");
    row("too many open files", SaveStep::Create, EMFILE, "Troppi file aperti.");
    row("disk error while writing", SaveStep::Write, EIO, "Errore di scrittura sul disco.");
    row("disk error when syncing", SaveStep::Sync, EIO, "Errore di scrittura sul disco.");
    // Errors without a text of their own are reported by number; EXDEV is 18 on Linux.
    row("any other error", SaveStep::Replace, EXDEV, "Errore del sistema numero 18.");
    // A file system that cannot sync at all is no reason to fail.
    row("sync not supported", SaveStep::Sync, EINVAL, "");
}

void TestCore::saveFailureReasons()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("anna.bio"));
    const QByteArray old = "\"Vecchio\",#1990-05-17#\r\n";
    writeAll(file, old);
    BiorhythmState s;
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serial(1981, 12, 25);
    s.BioModified = true;

    SaveResult saved;
    {
        // The simulated failure lasts as long as this object. The braces end it before the checks,
        // so that nothing after the save is affected.
        const ScopedSaveFault fault(SaveStep(step), error);
        saved = SaveBioFile(file, s);
    }
    // Checked before the two outcomes part, since neither a failed nor a successful save may leave
    // a temporary file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("anna.bio")});
    if (reason.isEmpty()) {
        QVERIFY(saved.ok());
        QVERIFY(!s.BioModified);
        QVERIFY(readAll(file).startsWith("\"Anna\""));
        return;
    }
    QCOMPARE(saved.failedStep, SaveStep(step));
    QCOMPARE(saved.error, error);
    QCOMPARE(SaveReasonText(saved), reason);
    // The full message names the file as the caller gave it and puts the reason on a line of its
    // own.
    QCOMPARE(SaveFailureMessage(file, saved), QStringLiteral("Impossibile salvare il file ") + file + ".\n" + reason);
    QVERIFY(s.BioModified);
    QCOMPARE(readAll(file), old);
}

// A disk that is really full and one that is really read-only: a small file
// system of the test's own, where mounting one is allowed (as root, which
// the tests run as in CI); skipped elsewhere.
void TestCore::fullAndReadOnlyDisks()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("disco")));
    const QString disk = path(QStringLiteral("disco"));
    const QByteArray point = QFile::encodeName(disk);
    // With 64 KiB the disk is full after a few blocks. A refused mount skips the test instead of
    // failing it, because it says nothing about saving.
    if (::mount("ondara-test", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k,mode=0700") != 0)
        QSKIP("mounting a small file system is not allowed here");
    // Created right after the mount succeeds, so it also runs when a check returns early. The
    // unmount has to come before cleanup() removes the folder. MNT_DETACH works even if a file on
    // the disk is still open.
    const auto unmount = qScopeGuard([&point] { ::umount2(point.constData(), MNT_DETACH); });

    BiorhythmState s;
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serial(1981, 12, 25);
    const QString file = disk + QStringLiteral("/anna.bio");
    // A normal save while there is room gives the old file that the two failures below must leave
    // alone.
    QVERIFY(SaveBioFile(file, s));
    const QByteArray old = readAll(file);

    // Fill the disk to the last byte.
    const int filler = ::open(QFile::encodeName(disk + QStringLiteral("/pieno")).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(filler >= 0);
    const QByteArray block(4096, 'x');
    // Writes until the system refuses; a shorter write at the end still counts as progress. errno
    // is read directly afterwards, before another call can change it.
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    QCOMPARE(errno, ENOSPC);
    ::close(filler);

    s.PersonName = QStringLiteral("Bruno");
    s.BioModified = true;
    SaveResult saved = SaveBioFile(file, s);
    // On tmpfs an empty file needs no data block, so the temporary file can still be created and
    // the shortage appears when its contents are written.
    QCOMPARE(saved.failedStep, SaveStep::Write);
    QCOMPARE(SaveReasonText(saved), QStringLiteral("Spazio su disco esaurito."));
    QVERIFY(s.BioModified);
    QCOMPARE(readAll(file), old);
    // The filler and the old file are all that remains, so the temporary file of the failed save
    // was removed even on a full disk.
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("anna.bio"), QStringLiteral("pieno")}));

    // Remounting read-only is refused while a file is open for writing, which is why the filler
    // was closed before.
    QCOMPARE(::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    saved = SaveBioFile(file, s);
    // On a read-only disk the temporary file itself cannot be made, so the save stops one step
    // earlier than on the full disk.
    QCOMPARE(saved.failedStep, SaveStep::Create);
    QCOMPARE(SaveReasonText(saved), QStringLiteral("File system di sola lettura."));
    QCOMPARE(readAll(file), old);
}

// A pipe would block the reader until something writes to it, a device such
// as /dev/zero never ends: neither is opened, and both answer at once.
void TestCore::onlyRegularFilesAreRead()
{
    const QString fifo = path(QStringLiteral("x.bio"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("zero.bio"));
    // The device is reached through a symbolic link with a .bio name, so neither the name nor the
    // link reveals what it is. The type of the target has to be checked.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = path(QStringLiteral("cartella.osy"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("cartella.osy")));
    const QString good = path(QStringLiteral("buono.bio"));
    writeAll(good, "\"Anna\",#1981-12-25#\r\n");
    const QString linkToGood = path(QStringLiteral("collegamento.bio"));
    QVERIFY(QFile::link(good, linkToGood));

    const BiorhythmState before = poisonedState();
    for (const QString &file : {fifo, zero, folder}) {
        // A fresh copy for each file, so that a change made by one read is not blamed on the next.
        BiorhythmState s = before;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ReadBioFile(file, s), ReadResult::CannotOpen);
        QCOMPARE(ReadSystemFile(file, s), ReadResult::CannotOpen);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(file));
        QCOMPARE(describe(s), describe(before));
    }
    // A link to a regular file is read like the file.
    BiorhythmState s = before;
    QCOMPARE(ReadBioFile(linkToGood, s), ReadResult::Ok);
    QCOMPARE(s.PersonName, QStringLiteral("Anna"));
}

void TestCore::oversizedFilesAreRefused()
{
    // 64 MiB, or 67108864 bytes. It has to agree with the limit in the reader; the two files below
    // are exactly at it and one byte over.
    const qint64 limit = qint64(64) * 1024 * 1024;
    const QByteArray head = "1\r\n\"Anna\",#1981-12-25#\r\n#2024-03-15#\r\n";
    // Sparse files: their size costs no disk space.
    const auto sized = [&](const QString &name, qint64 size) {
        const QString file = path(name);
        QFile f(file);
        // Writes the readable head first and then extends the file, which fills the rest with
        // zeros. A failed step yields an empty name, which the check after the two calls catches.
        if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(size))
            return QString();
        return file;
    };
    const QString atLimit = sized(QStringLiteral("limite.osy"), limit);
    const QString over = sized(QStringLiteral("oltre.osy"), limit + 1);
    QVERIFY(!atLimit.isEmpty() && !over.isEmpty());

    const BiorhythmState before = poisonedState();
    BiorhythmState s = before;
    QCOMPARE(ReadSystemFile(over, s), ReadResult::TooLarge);
    QCOMPARE(ReadBioFile(over, s), ReadResult::TooLarge);
    QCOMPARE(describe(s), describe(before));
    // The largest file allowed is read (its NUL bytes are one unreadable
    // field after the options).
    QCOMPARE(ReadSystemFile(atLimit, s), ReadResult::Ok);
    // The person and the date in the head were read although the rest of the file is zeros.
    QCOMPARE(s.SystemCount, int16_t(1));
    QCOMPARE(s.CalcDate, serial(2024, 3, 15));
}

// Saves killed in the middle leave their temporary files; the next save
// into the folder removes those that are old, and nothing else.
void TestCore::savesClearOldLeftovers()
{
    QDir dir(m_dir->path());
    // One minute beyond the age limit, so that the time the test takes and coarse file times do
    // not matter.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-LeftoverAgeSeconds - 60);
    const auto plant = [&](const QString &name, bool stale) {
        writeAll(path(name), "resto");
        QFile f(path(name));
        // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
        // Writing the contents first matters too, as a later write would renew the time.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stale ? old : QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    };
    plant(QStringLiteral(".anna.bio.ondara-Ab12Cd.tmp"), true);   // stale: removed
    plant(QStringLiteral(".altro.osy.ondara-zzzzzz.tmp"), true);  // stale, another file's: removed
    plant(QStringLiteral(".anna.bio.ondara-Xy34Zw.tmp"), false);  // fresh: a save may be running
    plant(QStringLiteral(".anna.bio.ondara-abc.tmp"), true);      // not our form
    plant(QStringLiteral("anna.bio.ondara-Ab12Cd.tmp"), true);    // not hidden: not ours
    plant(QStringLiteral(".anna.bio.swp"), true);
    plant(QStringLiteral("note.tmp"), true);
    // The folder and the link have names of the right form but are not regular files. Both are
    // expected to remain in the list below.
    QVERIFY(dir.mkdir(QStringLiteral(".cartella.ondara-Qw12Er.tmp")));
    QVERIFY(QFile::link(path(QStringLiteral("note.tmp")), path(QStringLiteral(".link.ondara-Lk12Lk.tmp"))));

    BiorhythmState s;
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serial(1981, 12, 25);
    QVERIFY(SaveBioFile(path(QStringLiteral("anna.bio")), s));

    const QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name);
    // Of everything planted, two files are gone: the stale ones of the right form, including the
    // one that belongs to another target in the folder.
    QCOMPARE(left, (QStringList{QStringLiteral(".anna.bio.ondara-Xy34Zw.tmp"), QStringLiteral(".anna.bio.ondara-abc.tmp"),
                                QStringLiteral(".anna.bio.swp"), QStringLiteral(".cartella.ondara-Qw12Er.tmp"),
                                QStringLiteral(".link.ondara-Lk12Lk.tmp"), QStringLiteral("anna.bio"),
                                QStringLiteral("anna.bio.ondara-Ab12Cd.tmp"), QStringLiteral("note.tmp")}));
    // The link with a matching name points to this file, so its contents show that nothing was
    // removed or written through the link.
    QCOMPARE(readAll(path(QStringLiteral("note.tmp"))), QByteArray("resto"));
    BiorhythmState back;
    QCOMPARE(ReadBioFile(path(QStringLiteral("anna.bio")), back), ReadResult::Ok);
    QCOMPARE(back.PersonName, QStringLiteral("Anna"));
}

// Replacing a file keeps its permissions; saving through a link replaces
// the file it names and keeps the link.
void TestCore::saveKeepsPermissionsAndLinks()
{
    BiorhythmState s;
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serial(1981, 12, 25);
    const QString file = path(QStringLiteral("anna.bio"));
    writeAll(file, "vecchio");
    // 0640 differs from the 0600 that temporary files usually have and from the common default
    // 0644, so it survives only if the save copies it on purpose.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    QVERIFY(SaveBioFile(file, s));
    struct stat info{};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The mask keeps the permission bits, including setuid, setgid and sticky, and drops the file
    // type that st_mode also holds.
    QCOMPARE(int(info.st_mode & 07777), 0640);

    const QString link = path(QStringLiteral("link.bio"));
    QVERIFY(QFile::link(file, link));
    s.PersonName = QStringLiteral("Bruno");
    QVERIFY(SaveBioFile(link, s));
    // Renaming the temporary file over the link itself would turn the link into a regular file and
    // leave the target with the old contents.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readAll(file).startsWith("\"Bruno\""));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("anna.bio"), QStringLiteral("link.bio")}));
}

void TestCore::systemMeanSumsInIndexOrder()
{
    BiorhythmState s;
    s.CalcDate = serialFromDate(QDate(2024, 3, 15));
    // The people were born 100 and 7 days before the calculation date and 5 days after it. With
    // the offset 2 passed below, the function must be called with 102, 9 and -3.
    s.SystemEntries = {{QStringLiteral("A"), s.CalcDate - 100}, {QStringLiteral("B"), s.CalcDate - 7},
                       {QStringLiteral("C"), s.CalcDate + 5}};
    s.SystemCount = 3;
    QList<int32_t> seen;
    // The callback notes the day numbers as they arrive, which shows both the values and the order
    // of the calls.
    const double mean = SystemMean(s, 2, [&](int32_t d) {
        seen << d;
        return CycleAverage(d);
    });
    QCOMPARE(seen, (QList<int32_t>{102, 9, -3}));
    // Adding doubles in another order can change the last bits, so the expected sum is written out
    // from 0.0 in index order and divided once at the end.
    QCOMPARE(mean, ((0.0 + CycleAverage(102)) + CycleAverage(9) + CycleAverage(-3)) / 3);
}

// Every name the file system takes can be saved: the temporary twin of a
// 255-byte name (here with two-byte letters, and one cut inside a letter
// pair) is cut to fit instead of failing the save.
void TestCore::longestFileNamesSave()
{
    BiorhythmState s;
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serial(1981, 12, 25);
    // All three names are 255 bytes in UTF-8: 251 + 4, 125 * 2 + 5 and 62 * 4 + 7. The third is
    // built by replacing 62 placeholder units with an emoji, which takes two units in QString and
    // four bytes in UTF-8.
    for (const QString &name : {QString(251, u'a') + QStringLiteral(".bio"),
                                QString(125, u'\u00e8') + QStringLiteral("a.bio"),
                                QString(62, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F600"))
                                    + QStringLiteral("abc.bio")}) {
        // Guards the test itself: a name over 255 bytes would be refused by the file system,
        // whatever the save does.
        QVERIFY2(QFile::encodeName(name).size() <= 255, qPrintable(QString::number(QFile::encodeName(name).size())));
        const QString file = path(name);
        QVERIFY(SaveBioFile(file, s));
        BiorhythmState back;
        QCOMPARE(ReadBioFile(file, back), ReadResult::Ok);
        QCOMPARE(back.PersonName, QStringLiteral("Anna"));
        // Removes the saved file, so that the list after the loop is empty unless a temporary file
        // was left behind.
        QVERIFY(QFile::remove(file));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

// Supplies a main() with a QCoreApplication, so the tests run without a display. The .moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
