// The system arithmetic: day counts, mean series, statistics, the forecast
// searches and their limits, compatibility; and the fast evaluations against
// the straightforward ones, bit for bit, on random systems.

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/cycles.h"
#include "core/dates.h"
#include "core/systemmath.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// Same order as series 0 to 2 of a SystemSeries; index 3 there is the mean. Stored as double so
// that the expected percentages divide in floating point, and cast back to int wherever a
// remainder or CycleValue needs a whole period.
const double PeriodOf[3] = {PeriodPhysical, PeriodEmotional, PeriodIntellectual};

// Bit-for-bit equality of doubles (QCOMPARE on doubles is fuzzy).
bool sameBits(double a, double b)
{
    // Comparing the bytes also tells 0.0 from -0.0, which == would not, and accepts no rounding
    // difference at all.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An empty string means that all four series agree in length and in every bit. The first argument
// is the one printed before "against", so callers pass the fast result first and the plain one
// second.
QString firstDifference(const SystemSeries &a, const SystemSeries &b)
{
    for (size_t c = 0; c < 4; ++c) {
        if (a.values[c].size() != b.values[c].size())
            return QStringLiteral("series %1: %2 days against %3").arg(c).arg(a.values[c].size()).arg(b.values[c].size());
        // Reached once the lengths are known to match, so one index serves both vectors. The 17
        // significant digits in the message are enough to tell any two different doubles apart.
        for (size_t i = 0; i < a.values[c].size(); ++i) {
            if (!sameBits(a.values[c][i], b.values[c][i]))
                return QStringLiteral("series %1, day %2: %3 against %4")
                    .arg(c)
                    .arg(i)
                    .arg(a.values[c][i], 0, 'g', 17)
                    .arg(b.values[c][i], 0, 'g', 17);
        }
    }
    return {};
}

QString describe(const SystemForecastDays &f)
{
    // The optional itself is tested, not its number: offset 0 is a real answer, the calculation
    // date, and prints as "0", while an empty optional prints as "Mai".
    const auto one = [](const std::optional<int32_t> &k) { return k ? QString::number(*k) : QStringLiteral("Mai"); };
    return one(f.inversion) + QLatin1Char('/') + one(f.maximum) + QLatin1Char('/') + one(f.minimum);
}

// A one-person day count whose own mean meets `test` (searched over one
// common period).
template<typename Test>
int32_t firstDay(Test test)
{
    // After CommonPeriod days all three cycles are back at the same phase, so a longer search
    // would meet the same values again. Without a hit the result is -1, which the caller has to
    // reject.
    for (int32_t d = 1; d < CommonPeriod; ++d) {
        if (test(d))
            return d;
    }
    return -1;
}

// Day counts from low up to, but not including, high, which must be the larger. The range is taken
// as an unsigned width, so a negative low works: -600 and 600 give a draw of 0 to 1199 and days
// from -600 to 599.
std::vector<int32_t> randomDays(QRandomGenerator &random, int members, int32_t low, int32_t high)
{
    std::vector<int32_t> days(static_cast<size_t>(members));
    for (int32_t &d : days)
        d = low + int32_t(random.bounded(uint32_t(high - low)));
    return days;
}

} // namespace

// Each private slot is one test, run in the order declared. A slot ending in _data fills the table
// for the test of the same name, which then runs once per row and reads its row with QFETCH.
class TestSystemMath : public QObject
{
    Q_OBJECT

private slots:
    void dayCountsInIndexOrder();
    void compatibility_data();
    void compatibility();
    void secondPersonColor_data();
    void secondPersonColor();
    void compatBands_data();
    void compatBands();
    void oneMemberIsThePerson_data();
    void oneMemberIsThePerson();
    void opposedMembersCancel();
    void statisticsAverageThePeoplesMeans();
    void forecastRules_data();
    void forecastRules();
    void forecastOfRealSystems_data();
    void forecastOfRealSystems();
    void fastEqualsPlainOnRandomSystems_data();
    void fastEqualsPlainOnRandomSystems();
    void emptySystem();
};

void TestSystemMath::dayCountsInIndexOrder()
{
    BiorhythmState s;
    // Entries hold a name and a birth serial, so a day count is CalcDate minus birth. The births
    // are written relative to CalcDate to make the counts readable: 100 and 7 days old, and one
    // member born 5 days later, who counts as -5.
    s.CalcDate = serial(2024, 3, 15);
    s.SystemEntries = {{QStringLiteral("A"), s.CalcDate - 100}, {QStringLiteral("B"), s.CalcDate - 7},
                       {QStringLiteral("C"), s.CalcDate + 5}};
    s.SystemCount = 3;
    QCOMPARE(SystemDayCounts(s), (std::vector<int32_t>{100, 7, -5}));
    // The offset is added to each member's count, so -20 turns 100, 7 and -5 into 80, -13 and -25.
    // The order of the entries is kept, which matters because the means add the members in that
    // order.
    QCOMPARE(SystemDayCounts(s, -20), (std::vector<int32_t>{80, -13, -25}));

    // The means are SystemMean's, bit for bit.
    const std::vector<int32_t> days = SystemDayCounts(s);
    // The offsets cover the day before, the date itself and days near and far ahead. At -1 the
    // members have counts 99, 6 and -6.
    for (int32_t k : {-1, 0, 2, 400}) {
        const double expected = SystemMean(s, k, [](int32_t d) { return CycleAverage(d); });
        QVERIFY(sameBits(SystemMeanAt(days, k), expected));
        // A second way to the same day: here the offset goes into the day counts and the series
        // starts there with one day, while the line above keeps the counts of the calculation date
        // and passes the offset on.
        QVERIFY(sameBits(SystemMeanSeries(SystemDayCounts(s, k), 1).values[3][0], expected));
    }

    // A count larger than the entries held reads only the entries.
    s.SystemCount = 5;
    QCOMPARE(SystemDayCounts(s).size(), size_t(3));
}

void TestSystemMath::compatibility_data()
{
    QTest::addColumn<int>("apart");
    QTest::addColumn<QStringList>("texts"); // physical, emotional, intellectual, overall

    // The expected texts use a decimal comma and two decimals, so a change in formatting fails
    // here as well as a change in the formula.
    const auto texts = [](const char *p, const char *e, const char *i, const char *o) {
        return QStringList{QString::fromUtf8(p), QString::fromUtf8(e), QString::fromUtf8(i), QString::fromUtf8(o)};
    };
    QTest::newRow("same person") << 0 << texts("100,00%", "100,00%", "100,00%", "100,00%");
    // One day apart: 200 / 23 = 8.70 off 100 gives 91,30%, 200 / 28 = 7.14 gives 92,86% and 200 /
    // 33 = 6.06 gives 93,94%. Their mean is 92,70%.
    QTest::newRow("1 day") << 1 << texts("91,30%", "92,86%", "93,94%", "92,70%");
    QTest::newRow("1 day, second born first") << -1 << texts("91,30%", "92,86%", "93,94%", "92,70%");
    QTest::newRow("7 days") << 7 << texts("39,13%", "50,00%", "57,58%", "48,90%");
    // Half of the 28-day cycle, so the emotional value is exactly 0. The physical one shows why
    // the absolute value is needed: -200 * 14 / 23 + 100 is -21.74 and is shown as 21,74%.
    QTest::newRow("14 days") << 14 << texts("21,74%", "0,00%", "15,15%", "12,30%");
    // CommonPeriod is a multiple of 23, 28 and 33, so each remainder is 0 and the two people agree
    // as if born on the same day.
    QTest::newRow("one common period") << CommonPeriod << texts("100,00%", "100,00%", "100,00%", "100,00%");
    // Beyond a 16-bit difference the formula simply goes on.
    QTest::newRow("40000 days") << 40000 << texts("73,91%", "14,29%", "75,76%", "54,65%");
}

void TestSystemMath::compatibility()
{
    QFETCH(int, apart);
    QFETCH(QStringList, texts);
    const DaySerial first = serial(1950, 1, 1);
    const Compatibility c = CompatibilityOf(first, first + apart);
    QCOMPARE((QStringList{CompatibilityText(c.physical), CompatibilityText(c.emotional),
                          CompatibilityText(c.intellectual), CompatibilityText(c.overall)}),
             texts);

    // The values themselves: |(-200 r) / P + 100|, and the overall one in
    // single precision.
    const double percents[3] = {c.physical, c.emotional, c.intellectual};
    for (int p = 0; p < 3; ++p) {
        // The sign of the difference is dropped before the remainder is taken, so the order of the
        // two births has no effect: 1 and -1 both leave r = 1.
        const int r = std::abs(apart) % int(PeriodOf[p]);
        // The steps are multiply, divide, add, in that order. A rearranged formula with the same
        // mathematical value could round differently and fail the bit comparison.
        QVERIFY(sameBits(percents[p], std::fabs(-200.0 * r / PeriodOf[p] + 100)));
    }
    // The sum and the division are done before the result is narrowed to float. QCOMPARE on floats
    // allows a tiny relative difference, unlike the check on the three percentages.
    QCOMPARE(c.overall, float(((c.physical + c.emotional) + c.intellectual) / 3));
}

void TestSystemMath::secondPersonColor_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // 50 is subtracted from the whole colour number, not from one channel, so it borrows from the
    // higher bytes: 0xFF0000 - 0x32 = 0xFEFFCE.
    QTest::newRow("physical blue") << 0xFF0000 << 0xFEFFCE;
    QTest::newRow("emotional red") << 0x0000FF << 0x0000CD;
    QTest::newRow("intellectual green") << 0x00FF00 << 0x00FECE;
    QTest::newRow("mean yellow") << 0x00FFFF << 0x00FFCD;
    QTest::newRow("exactly 50") << 50 << 0;
    // 0x20 is 32, less than 50, so the result stops at 0 instead of going negative.
    QTest::newRow("below 50 clamps") << 0x000020 << 0;
    QTest::newRow("black") << 0 << 0;
}

void TestSystemMath::secondPersonColor()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QCOMPARE(SecondPersonColor(first), second);
}

// The background bands take the sine rounded to -1, 0 or +1 first: the
// channel is 115, 128 or 140 and nothing in between.
void TestSystemMath::compatBands_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("channel");
    QTest::newRow("zero") << 23 << 0.0 << 0 << 128;
    // The phase x and the day d are added: day 7 of 28 is a quarter turn, sine 1, hence 140. In
    // the next row 14 + 7 = 21 is three quarters, sine -1, hence 115.
    QTest::newRow("peak of the 28-day cycle") << 28 << 0.0 << 7 << 140;
    QTest::newRow("trough, from the phase") << 28 << 14.0 << 7 << 115;
    // One day of 33 has a sine of about 0.19, which rounds to 0 and so gives the middle channel.
    // In the row after it, 5.5 days of 23 give about 0.998, which rounds to 1.
    QTest::newRow("a small sine rounds to 0") << 33 << 0.0 << 1 << 128;
    QTest::newRow("mean phase of picture 0") << 23 << 0.5 << 5 << 140;
    QTest::newRow("negative phase") << 33 << -8.0 << 0 << 115;
}

void TestSystemMath::compatBands()
{
    QFETCH(int, period);
    QFETCH(double, x);
    QFETCH(int, d);
    QFETCH(int, channel);
    QCOMPARE(CompatBandChannel(period, x, d), channel);
}

void TestSystemMath::oneMemberIsThePerson_data()
{
    QTest::addColumn<int>("days");
    QTest::newRow("born on the day") << 0;
    QTest::newRow("one week") << 7;
    QTest::newRow("grown up") << 15713;
    QTest::newRow("born later") << -5;
    QTest::newRow("born much later") << -1000;
}

void TestSystemMath::oneMemberIsThePerson()
{
    QFETCH(int, days);
    // The braces make a vector with one element holding this day count. Parentheses would make a
    // vector of that many zeros instead.
    const std::vector<int32_t> one{days};
    constexpr int Days = 41;

    // Graph: the person's own cycle values and mean, day by day.
    const SystemSeries series = SystemMeanSeries(one, Days);
    // With one member the mean divides by 1, which is exact, so the system's series has to carry
    // the person's own bits. A negative count simply runs through birth: from -5, index 5 is the
    // day of birth.
    for (int i = 0; i < Days; ++i) {
        for (int p = 0; p < 3; ++p)
            QVERIFY(sameBits(series.values[size_t(p)][size_t(i)], CycleValue(int(PeriodOf[p]), days + i)));
        QVERIFY(sameBits(series.values[3][size_t(i)], CycleAverage(days + i)));
    }

    // Statistics: the state-of-the-day values, ten times the cycle values.
    const SystemStatValues stat = SystemStatistics(one);
    for (int p = 0; p < 3; ++p) {
        QVERIFY(sameBits(stat.today[size_t(p)], 10 * CycleValue(int(PeriodOf[p]), days)));
        QVERIFY(sameBits(stat.previous[size_t(p)], 10 * CycleValue(int(PeriodOf[p]), days - 1)));
    }
    QVERIFY(sameBits(stat.today[3], 10 * CycleAverage(days)));
    QVERIFY(sameBits(stat.previous[3], 10 * CycleAverage(days - 1)));
}

void TestSystemMath::opposedMembersCancel()
{
    // Born d days before and d days after the calculation date: every value
    // of one is the negated value of the other, so the statistics show 0
    // with bars of height 0.
    const std::vector<int32_t> days{2, -2};
    // Shows that the single values are far from 0 at this day count, so the zeros below come from
    // cancelling and not from a day on which the cycles are flat.
    QVERIFY(CycleValue(PeriodPhysical, 2) > 0.5);
    // Just today's values are compared with 0. The day before has counts 1 and -3, which are not
    // opposite and do not cancel.
    const SystemStatValues stat = SystemStatistics(days);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(stat.today[size_t(k)], 0.0);
        QCOMPARE(RoundHalfEven(stat.today[size_t(k)]), 0);
    }

    // Two members 14 days apart: the emotional mean is 0 to within the
    // constant's inexactness on every day, the others are not.
    const SystemSeries series = SystemMeanSeries(std::vector<int32_t>{9000, 9014}, 60);
    double largestPhysical = 0;
    for (size_t i = 0; i < 60; ++i) {
        // A bound instead of an exact 0, because the sines of two phases half a period apart are
        // rounded separately and may leave a residue in the last places.
        QVERIFY2(std::fabs(series.values[1][i]) < 1e-14, qPrintable(QString::number(series.values[1][i])));
        largestPhysical = std::max(largestPhysical, std::fabs(series.values[0][i]));
    }
    // 14 days are 14/23 of the physical period, so the mean of the pair still swings by |cos(14 pi
    // / 23)|, about 0.33. This rules out a series that is 0 for every cycle.
    QVERIFY(largestPhysical > 0.3);
}

void TestSystemMath::statisticsAverageThePeoplesMeans()
{
    // The shown mean comes from the members' CycleAverage values, not from
    // the shown physical, emotional and intellectual numbers.
    const std::vector<int32_t> days{100, 237, 5000};
    const SystemStatValues stat = SystemStatistics(days);
    double sum = 0;
    // Each value is multiplied by 10 before it is added, and the members are added in vector
    // order. Scaling the finished mean instead could change the last bits.
    for (int32_t d : days)
        sum += 10 * CycleAverage(d);
    QVERIFY(sameBits(stat.today[3], sum / 3));
    sum = 0;
    for (int32_t d : days)
        sum += 10 * CycleAverage(d - 1);
    QVERIFY(sameBits(stat.previous[3], sum / 3));

    // MeanStateOfDay must give the same eight numbers as the statistics, so the two ways to a
    // system's state of the day cannot drift apart.
    const DayState shared = MeanStateOfDay(days);
    for (size_t k = 0; k < 4; ++k)
        QVERIFY(sameBits(stat.today[k], shared.today[k]) && sameBits(stat.previous[k], shared.previous[k]));
}

void TestSystemMath::forecastRules_data()
{
    // Synthetic means of the offset, to reach every rule and limit.
    QTest::addColumn<SystemMeanFunction>("mean");
    // A number is the first offset from the calculation date that meets the rule and "Mai" means
    // no hit. Inversion looks at the product of the day's mean and the previous day's, maximum and
    // minimum at a shown value of 9 or -9.
    QTest::addColumn<QString>("expected"); // inversion/maximum/minimum

    QTest::newRow("sign change into the calculation date") << SystemMeanFunction([](int32_t k) { return k < 0 ? -0.2 : 0.3; })
                                                          << QStringLiteral("0/Mai/Mai");
    QTest::newRow("mean 0 on the calculation date") << SystemMeanFunction([](int32_t k) { return k == 0 ? 0.0 : 0.3; })
                                                   << QStringLiteral("0/Mai/Mai");
    // A mean of exactly 0 counts on either side of the step: 0.0 the day before times 0.3 is 0,
    // which is enough for an inversion at offset 0. The search therefore needs the mean at offset
    // -1.
    QTest::newRow("mean 0 the day before") << SystemMeanFunction([](int32_t k) { return k == -1 ? 0.0 : 0.3; })
                                          << QStringLiteral("0/Mai/Mai");
    QTest::newRow("9 on the calculation date") << SystemMeanFunction([](int32_t k) { return k == 0 ? 0.9 : 0.3; })
                                              << QStringLiteral("Mai/0/Mai");
    // From 0.9 to -0.9 is an inversion at 0 and -9 is shown at 0. The 9 of the day before lies
    // outside the search, so the maximum is found at 1.
    QTest::newRow("-9 on the calculation date, 9 the day before")
        << SystemMeanFunction([](int32_t k) { return k == 0 ? -0.9 : 0.9; }) << QStringLiteral("0/1/0");
    // The shown value must be exactly 9. Ten times 0.85 shows as 8 and ten times 0.95 as 10, so
    // alternating between them passes 9 by on both sides.
    QTest::newRow("0.85 shows 8, 0.95 shows 10")
        << SystemMeanFunction([](int32_t k) { return k < 100 ? (k % 2 ? 0.95 : 0.85) : 0.3; })
        << QStringLiteral("Mai/Mai/Mai");
    QTest::newRow("-0.85 shows -8, -0.95 shows -10")
        << SystemMeanFunction([](int32_t k) { return k < 100 ? (k % 2 ? -0.95 : -0.85) : -0.3; })
        << QStringLiteral("Mai/Mai/Mai");
    QTest::newRow("9 at the last searched offset") << SystemMeanFunction([](int32_t k) { return k == 21999 ? 0.9 : 0.3; })
                                                  << QStringLiteral("Mai/21999/Mai");
    QTest::newRow("9 one past the last") << SystemMeanFunction([](int32_t k) { return k == 22000 ? 0.9 : 0.3; })
                                        << QStringLiteral("Mai/Mai/Mai");
    QTest::newRow("-9 at the last searched offset")
        << SystemMeanFunction([](int32_t k) { return k == 21999 ? -0.9 : -0.3; }) << QStringLiteral("Mai/Mai/21999");
    // At 512 the inversion depends on the mean at 511. A chunk that starts at 512 must look one
    // day back, or it would miss the sign change from 0.9 to -0.9.
    QTest::newRow("answers on both sides of a chunk edge")
        << SystemMeanFunction([](int32_t k) { return k == 511 ? 0.9 : k == 512 ? -0.9 : k >= 513 ? -0.3 : 0.3; })
        << QStringLiteral("512/511/512");
    // Two common periods are 2 * 21252 = 42504 days, so 42503 is the last offset tried for an
    // inversion. The maximum and minimum searches end much earlier, at 21999.
    QTest::newRow("sign change at the last inversion offset")
        << SystemMeanFunction([](int32_t k) { return k >= 42503 ? -0.3 : 0.3; }) << QStringLiteral("42503/Mai/Mai");
    QTest::newRow("sign change after two common periods")
        << SystemMeanFunction([](int32_t k) { return k >= 42504 ? -0.3 : 0.3; }) << QStringLiteral("Mai/Mai/Mai");
    // The hits repeat every 3000, 5000 and 700 days. Threads may reach a later hit before the
    // first one, and the answer must still be the smallest offset.
    QTest::newRow("first of several hits") << SystemMeanFunction([](int32_t k) {
        return k % 3000 == 2999 ? 0.9 : k % 5000 == 4999 ? -0.9 : k % 700 == 699 ? -0.3 : 0.3;
    }) << QStringLiteral("699/2999/4999");
}

void TestSystemMath::forecastRules()
{
    QFETCH(SystemMeanFunction, mean);
    QFETCH(QString, expected);
    QCOMPARE(describe(SearchSystemForecast(mean)), expected);
    // The split among threads must not show in the result, whether the work divides evenly or not.
    for (int threads : {1, 2, 5, 16})
        QCOMPARE(describe(SearchSystemForecastChunked(mean, threads)), expected);
}

void TestSystemMath::forecastOfRealSystems_data()
{
    QTest::addColumn<std::vector<int32_t>>("days");
    QTest::addColumn<QString>("expected");

    // The day counts are searched for instead of written down, so they stay right by construction:
    // each one meets its rule at offset 0.
    const int32_t nine = firstDay([](int32_t d) { return ScaledValue(CycleAverage(d)) == 9; });
    const int32_t minusNine = firstDay([](int32_t d) { return ScaledValue(CycleAverage(d)) == -9; });
    // The same product rule as the forecast's inversion, applied to the day itself and the day
    // before it.
    const int32_t crossing = firstDay([](int32_t d) { return CycleAverage(d - 1) * CycleAverage(d) <= 0; });
    // firstDay answers -1 when nothing is found. Such a row would test an unrelated person, so the
    // table is given up before any row is added.
    QVERIFY(nine > 0 && minusNine > 0 && crossing > 0);

    // One person whose own mean shows 9 (or -9, or changes sign) on the
    // calculation date: the calculation date itself counts. "*" is any answer.
    QTest::newRow("9 today") << std::vector<int32_t>{nine} << QStringLiteral("*/0/*");
    QTest::newRow("-9 today") << std::vector<int32_t>{minusNine} << QStringLiteral("*/*/0");
    QTest::newRow("sign change today") << std::vector<int32_t>{crossing} << QStringLiteral("0/*/*");
    // Pairs born 14 days apart never reach 9 or -9.
    QTest::newRow("cancelling pairs") << std::vector<int32_t>{3000, 3014, 12345, 12359, -200, -186}
                                      << QStringLiteral("*/Mai/Mai");
}

void TestSystemMath::forecastOfRealSystems()
{
    QFETCH(std::vector<int32_t>, days);
    QFETCH(QString, expected);
    // The plain forecast is the reference. The fast one and the shared search are each compared
    // with it, and it is then compared with the expected text.
    const SystemForecastDays found = ForecastOfSystemPlain(days);
    const QString plain = describe(found);
    QCOMPARE(describe(ForecastOfSystem(days)), plain);

    // The shared forecast search with the system's rule finds the same days.
    const Forecast shared = SearchForecast([&](int32_t k) { return SystemMeanAt(days, k); }, SystemForecast);
    QCOMPARE(shared.maximum, found.maximum);
    QCOMPARE(shared.minimum, found.minimum);
    // The explicit optional gives both sides of QCOMPARE the same type.
    QCOMPARE(std::optional<int32_t>(shared.inversion), found.inversion);
    const QStringList want = expected.split(QLatin1Char('/'));
    const QStringList got = plain.split(QLatin1Char('/'));
    // For the pairs the emotional part cancels, which keeps the mean within 2/3 and the shown
    // value at 7 or less, hence "Mai" for both extremes.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(want[i] == QLatin1String("*") || want[i] == got[i], qPrintable(plain));
}

void TestSystemMath::fastEqualsPlainOnRandomSystems_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("low");  // day counts from low ...
    QTest::addColumn<int>("high"); // ... to below high
    QTest::addColumn<int>("days"); // length of the mean series

    QTest::newRow("one person") << 1 << 0 << 30000 << 41;
    // Series of 1300 days from counts between -600 and 599: every member is past birth before the
    // end, so negative and positive counts are met in one series.
    QTest::newRow("three people, some not born") << 3 << -600 << 600 << 1300;
    QTest::newRow("all born later") << 5 << -50000 << -1 << 2041;
    QTest::newRow("fifty across birth") << 50 << -2000 << 40000 << 700;
    QTest::newRow("two hundred") << 200 << -30000 << 30000 << 1025;
}

void TestSystemMath::fastEqualsPlainOnRandomSystems()
{
    QFETCH(int, members);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, days);
    // The seed depends on the row alone, for example 1 * 7919 + 41 = 7960 for one person, so a
    // failing system comes back unchanged on the next run.
    QRandomGenerator random(quint32(members * 7919 + days));
    const int rounds = members >= 100 ? 1 : 3; // the plain forecast of a large system takes a while
    for (int round = 0; round < rounds; ++round) {
        const std::vector<int32_t> system = randomDays(random, members, low, high);

        const SystemSeries plainSeries = SystemMeanSeriesPlain(system, days);
        // The same plain series is used for all thread settings, so this also proves that they
        // agree with one another.
        for (int threads : {1, 3, 0}) {
            const QString difference = firstDifference(SystemMeanSeries(system, days, threads), plainSeries);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }

        const SystemForecastDays plain = ForecastOfSystemPlain(system);
        for (int threads : {1, 4, 0})
            QCOMPARE(describe(ForecastOfSystem(system, threads)), describe(plain));

        // The fast means at any offset are the plain ones, here through the
        // chunked search over the plain mean.
        QCOMPARE(describe(SearchSystemForecastChunked([&](int32_t k) { return SystemMeanAt(system, k); }, 3)),
                 describe(plain));
    }
}

void TestSystemMath::emptySystem()
{
    const std::vector<int32_t> none;
    // A mean of 0 on all days would count as an inversion at offset 0, so an empty system has to
    // be answered before the rules are applied.
    QCOMPARE(describe(ForecastOfSystem(none)), QStringLiteral("Mai/Mai/Mai"));
    QCOMPARE(describe(ForecastOfSystemPlain(none)), QStringLiteral("Mai/Mai/Mai"));
    // The series keeps its requested length and holds zeros. A division by zero members would give
    // NaN, which equals nothing and would fail here.
    QCOMPARE(SystemMeanSeries(none, 5).values[3], std::vector<double>(5, 0.0));
    QCOMPARE(SystemMeanSeriesPlain(none, 5).values[0], std::vector<double>(5, 0.0));
    QCOMPARE(SystemStatistics(none).today[3], 0.0);
}

// Starts the tests with a QCoreApplication, which is enough for pure arithmetic. The moc file is
// included after the class because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSystemMath)
#include "test_systemmath.moc"
