// The arithmetic the windows share: the phases the drawings step through,
// the state of a day with its trend, and the forecast searches over a mean
// given as a function (one person, or any mean a system window builds).

#include "core/cycles.h"

#include <QtTest>

#include <cmath>

class TestCycles : public QObject
{
    Q_OBJECT

private slots:
    void phasesFollowTheCycles_data();
    void phasesFollowTheCycles();
    void halfDays();

    void stateOfDay_data();
    void stateOfDay();
    void meanStateOfDay();
    void secondaryCycles_data();
    void secondaryCycles();


    void forecast_data();
    void forecast();
    void searchLimit_data();
    void searchLimit();
};

void TestCycles::phasesFollowTheCycles_data()
{
    QTest::addColumn<int>("firstDay");
    QTest::newRow("birth") << 0;
    QTest::newRow("adult") << 15322;
    QTest::newRow("before birth") << -100;
    QTest::newRow("one day before birth") << -1;
}

// Stepping from the first day's phase gives each day's own cycle value (the
// remainder differs, so the last bits may too), and the mean adds the three
// in the documented order.
void TestCycles::phasesFollowTheCycles()
{
    QFETCH(int, firstDay);
    const CyclePhases phases(firstDay);
    for (int c = 0; c < 3; ++c) {
        const int period = CyclePhases::Periods[c];
        QCOMPARE(phases.phase[c], firstDay % period);
        for (int i = 0; i < 3 * period; ++i) {
            const double own = CycleValue(period, firstDay + i);
            QVERIFY2(std::abs(phases.value(c, i) - own) < 1e-12, qPrintable(QString::number(i)));
            // While no period is crossed the two are the same computation.
            if (firstDay >= 0 && phases.phase[c] + i < period)
                QCOMPARE(phases.value(c, i), own);
        }
    }
    for (int i = 0; i < 40; ++i)
        QCOMPARE(phases.mean(i), ((phases.value(0, i) + phases.value(1, i)) + phases.value(2, i)) / 3);
}

void TestCycles::halfDays()
{
    // Day 7 of the 28-day cycle is its top; half a day either side is lower
    // by the same amount, as the continuous sine is.
    const CyclePhases birth(0);
    QVERIFY(birth.value(1, 7) > 0.9999);
    QVERIFY(std::abs(birth.value(1, 6, 0.5) - birth.value(1, 7, 0.5)) < 1e-12);
    QVERIFY(birth.value(1, 6, 0.5) < birth.value(1, 7));
    QCOMPARE(birth.value(0, 0, 0.5), std::sin(CycleConstant / 23 * 0.5));
    QCOMPARE(birth.mean(3, 0.5),
             ((birth.value(0, 3, 0.5) + birth.value(1, 3, 0.5)) + birth.value(2, 3, 0.5)) / 3);
}

void TestCycles::stateOfDay_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<bool>>("rising");
    // 23 days: the physical cycle is back at 0 and rose from the day before;
    // the intellectual one is still falling.
    QTest::newRow("23 days") << 23 << QList<int>{0, -9, -9, -6} << QList<bool>{true, true, false, true};
    QTest::newRow("10 days before birth") << -10 << QList<int>{-4, -8, -9, -7}
                                          << QList<bool>{false, false, false, false};
    QTest::newRow("birth") << 0 << QList<int>{0, 0, 0, 0} << QList<bool>{true, true, true, true};
}

void TestCycles::stateOfDay()
{
    QFETCH(int, day);
    QFETCH(QList<int>, shown);
    QFETCH(QList<bool>, rising);
    const DayState s = StateOfDay(day);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(RoundHalfEven(s.today[k]), shown[k]);
        QCOMPARE(s.rising(k), rising[k]);
    }
    QCOMPARE(s.today[0], 10 * CycleValue(23, day));
    QCOMPARE(s.today[3], 10 * CycleAverage(day));
    QCOMPARE(s.previous[2], 10 * CycleValue(33, day - 1));
}

void TestCycles::meanStateOfDay()
{
    // One person is that person's state.
    const DayState one = MeanStateOfDay({4321});
    const DayState single = StateOfDay(4321);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(one.today[k], single.today[k]);
        QCOMPARE(one.previous[k], single.previous[k]);
    }
    // Day counts d and -d have opposite values: their mean is 0 throughout.
    const DayState opposite = MeanStateOfDay({1000, -1000});
    for (int k = 0; k < 4; ++k)
        QCOMPARE(opposite.today[k], 0.0);
    // The shown mean is the mean of the people's means, not of the shown integers.
    const DayState three = MeanStateOfDay({7, 100, 2000});
    const double means = ((10 * CycleAverage(7) + 10 * CycleAverage(100)) + 10 * CycleAverage(2000)) / 3;
    QCOMPARE(three.today[3], means);
    QCOMPARE(three.previous[0],
             ((10 * CycleValue(23, 6) + 10 * CycleValue(23, 99)) + 10 * CycleValue(23, 1999)) / 3);
}

void TestCycles::secondaryCycles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("expected"); // NaN: sin(2 pi t / P) itself
    const double sine = std::nan("");
    const struct
    {
        const char *name;
        int period;
    } cycles[] = {{"intuitive", 38}, {"aesthetic", 43}, {"awareness", 48}, {"spiritual", 53}};
    for (int i = 0; i < 4; ++i) {
        const int p = cycles[i].period;
        const auto row = [&](const char *what, int day, double expected) {
            QTest::addRow("%s %s", cycles[i].name, what) << i << p << day << expected;
        };
        row("birth", 0, 0.0);
        row("one period", p, 0.0);
        row("day 1", 1, sine);
        row("half a period", p / 2, sine);
        row("adult", 15421, sine);
        row("one day before birth", -1, sine);
        row("long before birth", -40000, sine);
        row("far future", 2900000, sine);
    }
    // Where the sine is known exactly: a quarter of 48 days is the top, three
    // quarters the bottom.
    QTest::newRow("awareness top") << 2 << 48 << 12 << 1.0;
    QTest::newRow("awareness bottom") << 2 << 48 << 36 << -1.0;
    QTest::newRow("awareness top before birth") << 2 << 48 << -36 << 1.0;
}

// The four secondary cycles follow sin(2 pi t / P) with their own periods,
// by the formula of the documented ones (the same constant and truncating
// remainder: bit for bit CycleValue with the period), and their state is
// ten times the values as the state window's.
void TestCycles::secondaryCycles()
{
    QFETCH(int, index);
    QFETCH(int, period);
    QFETCH(int, day);
    QFETCH(double, expected);
    QCOMPARE(SecondaryPeriods[size_t(index)], period);
    const double value = SecondaryCycleValue(index, day);
    const double reference = std::isnan(expected) ? std::sin(2 * M_PI * double(day % period) / period) : expected;
    QVERIFY2(std::abs(value - reference) < 1e-13,
             qPrintable(QStringLiteral("%1 against %2").arg(value, 0, 'g', 17).arg(reference, 0, 'g', 17)));
    QCOMPARE(value, std::sin((day % period) * (6.28318530717958 / period)));
    QCOMPARE(value, CycleValue(period, day));
    if (std::isnan(expected))
        QVERIFY(std::abs(value - std::sin(2 * M_PI * day / period)) < 1e-9);

    const DayState s = SecondaryStateOfDay(day);
    QCOMPARE(s.today[size_t(index)], 10 * value);
    QCOMPARE(s.previous[size_t(index)], 10 * SecondaryCycleValue(index, day - 1));
}

void TestCycles::forecast_data()
{
    QTest::addColumn<int>("calcDay");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("inversion");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("minimum");
    // The single forecast starts the day after: the calculation day itself
    // is never reported, the next occurrence is.
    QTest::newRow("birth date, mean 0") << 0 << 1 << 1 << 6 << 385;
    QTest::newRow("maximum on the day") << 7 << 1 << 7 << 365 << 378;
    QTest::newRow("inversion on the day") << 14 << 1 << 14 << 358 << 371;
    QTest::newRow("minimum on the day") << 386 << 1 << 7 << 908 << 529;
    QTest::newRow("0.95 is a maximum") << 371 << 1 << 9 << 1 << 14;
    QTest::newRow("just below 0.95 is not") << 15322 << 1 << 8 << 392 << 14;
    QTest::newRow("before birth") << -100 << 1 << 9 << 106 << 93;
    // From offset 0 the calculation day counts.
    QTest::newRow("from 0: maximum on the day") << 7 << 0 << 7 << 0 << 378;
    QTest::newRow("from 0: inversion on the day") << 14 << 0 << 0 << 358 << 371;
}

void TestCycles::forecast()
{
    QFETCH(int, calcDay);
    QFETCH(int, start);
    QFETCH(int, inversion);
    QFETCH(int, maximum);
    QFETCH(int, minimum);
    const ForecastRule rule{start, 10, -10, 0};
    const Forecast f = SearchForecast(PersonMean(calcDay), rule);
    QCOMPARE(f.inversion, inversion);
    QCOMPARE(f.maximum, std::optional<int32_t>(maximum));
    QCOMPARE(f.minimum, std::optional<int32_t>(minimum));
    if (start == 1) {
        const ForecastDays days = searchForecast(calcDay);
        QCOMPARE(days.inversion, inversion);
        QCOMPARE(days.maximum, maximum);
        QCOMPARE(days.minimum, minimum);
    }
}

void TestCycles::searchLimit_data()
{
    QTest::addColumn<int>("found");    // the only offset whose mean shows 9 (or -9)
    QTest::addColumn<int>("expected"); // -1: not found ("Mai")
    QTest::newRow("at 0") << 0 << 0;
    QTest::newRow("last searched") << 21999 << 21999;
    QTest::newRow("first beyond") << 22000 << -1;
    QTest::newRow("far beyond") << 30000 << -1;
}

void TestCycles::searchLimit()
{
    QFETCH(int, found);
    QFETCH(int, expected);
    // A system mean that changes sign between the day before and the
    // calculation date, shows 9 on one day and -9 on one day.
    const MeanOfDay mean = [found](int32_t k) {
        if (k == found)
            return 0.9;
        if (k == found + 1)
            return -0.9;
        return k < 0 ? -0.2 : 0.2;
    };
    const Forecast f = SearchForecast(mean, SystemForecast);
    QCOMPARE(f.inversion, 0);
    const std::optional<int32_t> max = expected < 0 ? std::nullopt : std::optional<int32_t>(expected);
    const std::optional<int32_t> min = expected < 0 || found + 1 >= 22000 ? std::nullopt
                                                                          : std::optional<int32_t>(found + 1);
    QCOMPARE(f.maximum, max);
    QCOMPARE(f.minimum, min);
    // 0.85 shows 8 and 0.95 shows 10: neither is a system maximum.
    const MeanOfDay edges = [](int32_t k) { return k == 3 ? 0.85 : k == 5 ? 0.95 : 0.1; };
    QCOMPARE(NextShown(edges, 0, 9, 22000), std::nullopt);
}

QTEST_APPLESS_MAIN(TestCycles)
#include "test_cycles.moc"
