// The day-finder against a day-by-day scan of the cycle formulas written
// here on their own: the sine of each cycle, the mean, the sign changes that
// make a critical day, the conditions and the ranking. The lists must be
// identical, bit for bit: the scan reduces the day count to one period before
// the sine, as the cycles are defined, so its values are the program's.

#include "core/biostate.h"
#include "core/dates.h"
#include "core/dayfinder.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// sin(2 pi t / P) with the program's constant, t first reduced to the
// remainder of its sign (the cycles run on backwards before birth).
double wave(int period, int64_t t)
{
    const double r = std::fmod(double(t), double(period));
    return std::sin(r * (6.28318530717958 / period));
}

const int Periods[3] = {23, 28, 33};

// A cycle crosses zero on day t when it is zero at the start of the day or
// has another sign at the start of the next day. Zero is within 1e-9: at
// half a period the sine of the decimal constant is about 1e-15, not 0.
bool crossesZero(int period, int64_t t)
{
    const double now = wave(period, t);
    const double next = wave(period, t + 1);
    if (std::fabs(now) < 1e-9)
        return true;
    return std::fabs(next) >= 1e-9 && (now < 0) != (next < 0);
}

// The straightforward search: every day, every member, the three sines.
QList<FoundDay> scan(const DayFinderQuery &q)
{
    QList<FoundDay> found;
    for (DaySerial day = q.first; day <= q.last; ++day) {
        bool ok = true;
        double sum = 0;
        for (const DaySerial birth : q.births) {
            const int64_t t = int64_t(day) - birth;
            const double mean = 10 * (((wave(23, t) + wave(28, t)) + wave(33, t)) / 3);
            sum += mean;
            if (q.minimum && mean < *q.minimum)
                ok = false;
            if (q.noCritical && (crossesZero(23, t) || crossesZero(28, t) || crossesZero(33, t)))
                ok = false;
        }
        if (ok)
            found.append({day, sum / double(q.births.size())});
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundDay &a, const FoundDay &b) { return a.mean > b.mean; });
    return found;
}

QList<FoundDay> listOf(const DayFinderResult &r)
{
    return QList<FoundDay>(r.days.begin(), r.days.end());
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString firstDifference(const QList<FoundDay> &a, const QList<FoundDay> &b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i].day != b[i].day || !sameBits(a[i].mean, b[i].mean))
            return QStringLiteral("rank %1: %2 %3 against %4 %5")
                .arg(i)
                .arg(shortDate(a[i].day))
                .arg(a[i].mean, 0, 'g', 17)
                .arg(shortDate(b[i].day))
                .arg(b[i].mean, 0, 'g', 17);
    }
    if (a.size() != b.size())
        return QStringLiteral("%1 days against %2").arg(a.size()).arg(b.size());
    return {};
}

// Three people; the third is born in the middle of the period, so the
// first half of the period lies before birth.
DayFinderQuery threeMembers()
{
    DayFinderQuery q;
    q.first = serial(2024, 1, 1);
    q.last = serial(2025, 12, 31);
    q.births = {serial(1981, 12, 25), serial(1990, 6, 15), serial(2024, 9, 10)};
    return q;
}

DayFinderQuery oneDay(int32_t dayCount)
{
    DayFinderQuery q;
    q.births = {serial(2000, 1, 1)};
    q.first = q.last = q.births[0] + dayCount;
    return q;
}

} // namespace

class TestDayFinder : public QObject
{
    Q_OBJECT

private slots:
    void againstScan_data();
    void againstScan();
    void memberValues();
    void criticalHalves_data();
    void criticalHalves();
    void minimumExactlyMet();
    void tiesEarlierFirst();
    void refusedQueries_data();
    void refusedQueries();
    void tenYearsLargeSystem();
    void chooseMembers();
};

void TestDayFinder::againstScan_data()
{
    QTest::addColumn<bool>("noCritical");
    QTest::addColumn<double>("minimum"); // NaN: none
    QTest::addColumn<int>("members");    // the first n of the three

    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no conditions") << false << none << 3;
    QTest::newRow("no critical day") << true << none << 3;
    QTest::newRow("minimum 0") << false << 0.0 << 3;
    QTest::newRow("minimum -2.5") << false << -2.5 << 3;
    QTest::newRow("both") << true << -3.0 << 3;
    QTest::newRow("one member, both") << true << 4.0 << 1;
    QTest::newRow("unborn member alone, no critical") << true << none << -1;
}

void TestDayFinder::againstScan()
{
    QFETCH(bool, noCritical);
    QFETCH(double, minimum);
    QFETCH(int, members);

    DayFinderQuery q = threeMembers();
    if (members > 0)
        q.births.resize(size_t(members));
    else
        q.births = {q.births.back()};
    q.noCritical = noCritical;
    if (!std::isnan(minimum))
        q.minimum = minimum;

    const QList<FoundDay> expected = scan(q);
    QVERIFY(!expected.isEmpty());
    if (noCritical || q.minimum)
        QVERIFY(expected.size() < 731);
    else
        QCOMPARE(expected.size(), 731);

    for (int threads : {1, 3, 0}) {
        const DayFinderResult fast = FindDays(q, threads);
        QCOMPARE(fast.error, DayFinderError::None);
        QCOMPARE(fast.periodDays, 731);
        QCOMPARE(firstDifference(listOf(fast), expected), QString());
    }
    QCOMPARE(firstDifference(listOf(FindDaysPlain(q)), expected), QString());

    // The best few are the first few of the whole list.
    const DayFinderResult top = FindDays(q, 0, 7);
    QCOMPARE(firstDifference(listOf(top), expected.first(std::min<qsizetype>(7, expected.size()))), QString());
}

void TestDayFinder::memberValues()
{
    // Each member's four values of the best days: ten times the sines and
    // the mean, and those rounded half to even as the state window shows them.
    DayFinderQuery q = threeMembers();
    const DayFinderResult r = FindDays(q, 0, 5);
    QCOMPARE(r.days.size(), size_t(5));
    for (const FoundDay &found : r.days) {
        const std::vector<MemberDayValues> values = r.membersOn(found.day);
        QCOMPARE(values.size(), size_t(3));
        double sum = 0;
        for (size_t j = 0; j < 3; ++j) {
            const int64_t t = int64_t(found.day) - q.births[j];
            const double w[3] = {wave(23, t), wave(28, t), wave(33, t)};
            const double exact[4] = {10 * w[0], 10 * w[1], 10 * w[2], 10 * (((w[0] + w[1]) + w[2]) / 3)};
            for (size_t k = 0; k < 4; ++k) {
                QVERIFY2(sameBits(values[j].exact[k], exact[k]), qPrintable(QString::number(k)));
                QCOMPARE(values[j].shown[k], int(std::nearbyint(exact[k])));
            }
            sum += exact[3];
        }
        QVERIFY(sameBits(found.mean, sum / 3));
    }
}

void TestDayFinder::criticalHalves_data()
{
    QTest::addColumn<int>("dayCount");
    QTest::addColumn<bool>("critical");

    QTest::newRow("birth day") << 0 << true;
    QTest::newRow("physical at 11.5, second half") << 11 << true;
    QTest::newRow("day after the physical half") << 12 << false;
    QTest::newRow("emotional at 14, first half") << 14 << true;
    QTest::newRow("intellectual at 16.5, second half") << 16 << true;
    QTest::newRow("no cycle") << 17 << false;
    QTest::newRow("before birth, physical at -11.5") << -12 << true;
    QTest::newRow("before birth, none") << -11 << false;
    QTest::newRow("before birth, emotional at -14") << -14 << true;
    QTest::newRow("far from birth, second half") << 21252 + 11 << true;
}

void TestDayFinder::criticalHalves()
{
    QFETCH(int, dayCount);
    QFETCH(bool, critical);

    DayFinderQuery q = oneDay(dayCount);
    q.noCritical = true;
    const bool scanned = scan(q).isEmpty();
    QCOMPARE(scanned, critical);
    QCOMPARE(FindDays(q).days.empty(), critical);
    QCOMPARE(FindDaysPlain(q).days.empty(), critical);
    // Without the condition the one day is always there.
    q.noCritical = false;
    QCOMPARE(FindDays(q).days.size(), size_t(1));
}

void TestDayFinder::minimumExactlyMet()
{
    // A minimum equal to the member's exact mean keeps the day; the next
    // double above it drops it.
    DayFinderQuery q = oneDay(1234);
    const double mean = MemberValuesOn(q.births[0], q.first).exact[3];
    q.minimum = mean;
    QCOMPARE(FindDays(q).days.size(), size_t(1));
    QCOMPARE(FindDays(q).days[0].mean, mean);
    q.minimum = std::nextafter(mean, 100.0);
    QVERIFY(FindDays(q).days.empty());
    QVERIFY(FindDaysPlain(q).days.empty());
    // The minimum is not rounded: a mean shown as 4 fails a minimum of 4
    // when it is below 4 (and the other way round).
    q = oneDay(0);
    for (int32_t d = 0; d < 400; ++d) {
        q.first = q.last = q.births[0] + d;
        const MemberDayValues v = MemberValuesOn(q.births[0], q.first);
        if (v.shown[3] != 4)
            continue;
        q.minimum = 4;
        QCOMPARE(FindDays(q).days.size(), size_t(v.exact[3] >= 4 ? 1 : 0));
    }
}

void TestDayFinder::tiesEarlierFirst()
{
    // One person's mean is the same double 1049 days before birth and 1987
    // days after it (the sines of the three remainders add up alike). Over
    // the period between them both days are listed, the earlier one first,
    // next to each other.
    DayFinderQuery q;
    q.births = {serial(2020, 6, 1)};
    q.first = q.births[0] - 1049;
    q.last = q.births[0] + 1987;
    const double tied = MemberValuesOn(q.births[0], q.first).exact[3];
    QVERIFY(sameBits(tied, MemberValuesOn(q.births[0], q.last).exact[3]));
    q.minimum = tied;
    const DayFinderResult r = FindDays(q);
    QCOMPARE(r.days.back(), (FoundDay{q.last, tied}));
    QCOMPARE(r.days[r.days.size() - 2], (FoundDay{q.first, tied}));
    QCOMPARE(firstDifference(listOf(r), scan(q)), QString());
}

void TestDayFinder::refusedQueries_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("members");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<int>("error");

    const int y2025 = serial(2025, 1, 1);
    const int none = int(DayFinderError::None);
    QTest::newRow("one day") << y2025 << y2025 << 2 << -10.0 << none;
    QTest::newRow("ten years") << y2025 << serial(2034, 12, 31) << 2 << -10.0 << none;
    QTest::newRow("ten years from a leap day") << serial(2024, 2, 29) << serial(2034, 2, 27) << 2 << -10.0
                                               << none;
    QTest::newRow("a day more than ten years")
        << y2025 << serial(2035, 1, 1) << 2 << -10.0 << int(DayFinderError::PeriodTooLong);
    QTest::newRow("leap day plus ten years")
        << serial(2024, 2, 29) << serial(2034, 2, 28) << 2 << -10.0 << int(DayFinderError::PeriodTooLong);
    QTest::newRow("backwards") << y2025 << y2025 - 1 << 2 << -10.0 << int(DayFinderError::EmptyPeriod);
    QTest::newRow("nobody") << y2025 << y2025 << 0 << -10.0 << int(DayFinderError::NoMembers);
    QTest::newRow("minimum not a number")
        << y2025 << y2025 << 2 << std::numeric_limits<double>::quiet_NaN() << int(DayFinderError::InvalidMinimum);
}

void TestDayFinder::refusedQueries()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, members);
    QFETCH(double, minimum);
    QFETCH(int, error);

    DayFinderQuery q;
    q.first = first;
    q.last = last;
    q.births.assign(size_t(members), serial(1970, 5, 5));
    q.minimum = minimum; // -10: every day meets it
    const int days = error == int(DayFinderError::None) ? last - first + 1 : 0;
    for (const DayFinderResult &r : {FindDays(q), FindDaysPlain(q)}) {
        QCOMPARE(int(r.error), error);
        QCOMPARE(r.periodDays, days);
        QCOMPARE(r.days.size(), size_t(days));
    }
}

void TestDayFinder::tenYearsLargeSystem()
{
    // Many members over ten years: the fast search on any number of threads
    // gives the straightforward one's list, with and without conditions.
    DayFinderQuery q;
    q.first = serial(2025, 1, 1);
    q.last = serial(2034, 12, 31);
    for (int i = 0; i < 2000; ++i)
        q.births.push_back(serial(1930, 1, 1) + (i * 7919) % (95 * 365));
    const QList<FoundDay> plain = listOf(FindDaysPlain(q));
    QCOMPARE(plain.size(), 3652);
    QCOMPARE(firstDifference(listOf(FindDays(q, 1)), plain), QString());
    QCOMPARE(firstDifference(listOf(FindDays(q, 5)), plain), QString());

    // Members born within a week of each other: many days pass both
    // conditions, so the fast search's early stop must not drop any.
    q.births.clear();
    for (int i = 0; i < 300; ++i)
        q.births.push_back(serial(1985, 3, 1) + i % 3);
    q.noCritical = true;
    q.minimum = 1.0;
    const QList<FoundDay> alike = listOf(FindDaysPlain(q));
    QVERIFY(alike.size() > 100);
    QCOMPARE(firstDifference(listOf(FindDays(q, 4)), alike), QString());
    QCOMPARE(firstDifference(alike, scan(q)), QString());
}

void TestDayFinder::chooseMembers()
{
    BiorhythmState s;
    s.SystemEntries = {{QStringLiteral("Anna"), 100}, {QStringLiteral("Bruno"), 200}, {QStringLiteral("Anna"), 300},
                       {QStringLiteral("Carla"), 400}, {QStringLiteral("Dario"), 500}};
    s.SystemCount = 4; // Dario is beyond the count

    ChosenMembers all = ChooseMembers(s);
    QCOMPARE(all.indices, (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(all.births, (std::vector<DaySerial>{100, 200, 300, 400}));

    // Index order whatever the names' order; a name picks its first member,
    // once; exact names only.
    ChosenMembers some = ChooseMembers(s, {QStringLiteral("Carla"), QStringLiteral("Anna"), QStringLiteral("Carla"),
                                           QStringLiteral("anna"), QStringLiteral("Dario")});
    QCOMPARE(some.indices, (std::vector<int>{0, 3}));
    QCOMPARE(some.births, (std::vector<DaySerial>{100, 400}));
    QCOMPARE(some.unknown, (QStringList{QStringLiteral("anna"), QStringLiteral("Dario")}));
}

QTEST_GUILESS_MAIN(TestDayFinder)
#include "test_dayfinder.moc"
