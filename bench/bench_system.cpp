// The system forecast and the average graph's mean series for 10, 1,000 and
// 10,000 members, the fast evaluation next to two references in the same
// run. The fair reference ("Tables") is what a straightforward program does:
// the per-period tables of sines built once (a cycle value depends only on
// the day count's remainder and sign), each member's mean read from them,
// every system mean evaluated once, on one thread: the series day by day,
// the three searches in one pass over the offsets. The old reference
// ("Plain", ForecastOfSystemPlain and SystemMeanSeriesPlain) computes six
// sines per member and offset and each mean up to four times (three
// searches one after another); it is kept only beside the fair one for
// comparison. Three kinds of system: a typical one (birth dates spread over
// ninety years, some members born after the calculation date), the worst
// case for the forecast, where no day shows 9 or -9 and all 22,000 offsets
// are scanned, and members born within a week, whose 9 and -9 come early.
// Before timing, every case checks that all evaluations give identical
// results; a summary of the ratios follows the benchmark table.

#include "bench/summaryreporter.h"
#include "core/systemmath.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Day counts at the calculation date: birth dates from ninety years before
// it to a few years after it.
std::vector<int32_t> typicalSystem(int members, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> days(-3 * 365, 90 * 365);
    std::vector<int32_t> counts(static_cast<size_t>(members));
    for (int32_t &d : counts)
        d = days(random);
    return counts;
}

// Pairs of members born 14 days apart: their emotional cycles cancel and the
// other two nearly do, so the pair's mean stays within 0.19 of 0 and no day
// of the system can show 9 or -9.
std::vector<int32_t> worstSystem(int members, unsigned seed)
{
    std::vector<int32_t> counts = typicalSystem(members, seed);
    for (size_t i = 1; i < counts.size(); i += 2)
        counts[i] = counts[i - 1] + 14;
    return counts;
}

// Members born within a week of each other: the mean swings almost as far as
// one person's, so the forecast finds its 9 and -9 early and stops there.
std::vector<int32_t> alikeSystem(int members, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> days(0, 6);
    std::vector<int32_t> counts(static_cast<size_t>(members));
    for (int32_t &d : counts)
        d = 12000 + days(random);
    return counts;
}

// CycleValue of each period for the remainders -(P - 1) to P - 1: entry
// r + P - 1 holds CycleValue(P, r), which equals CycleValue(P, d) for every
// d with d % P == r.
struct CycleTables
{
    static constexpr int Periods[3] = {PeriodPhysical, PeriodEmotional, PeriodIntellectual};
    std::array<std::vector<double>, 3> value;

    CycleTables()
    {
        for (int c = 0; c < 3; ++c) {
            const int p = Periods[c];
            for (int r = -(p - 1); r <= p - 1; ++r)
                value[size_t(c)].push_back(CycleValue(p, r));
        }
    }
    double at(int c, int32_t d) const { return value[size_t(c)][size_t(d % Periods[c] + Periods[c] - 1)]; }
    double mean(int32_t d) const { return ((at(0, d) + at(1, d)) + at(2, d)) / 3; }
};

// The average graph's series from the tables, each value read once and
// summed over the members in index order.
SystemSeries seriesByTables(const std::vector<int32_t> &members, int days)
{
    const CycleTables t;
    SystemSeries series;
    for (auto &v : series.values)
        v.resize(size_t(days));
    const double count = double(members.size());
    for (int i = 0; i < days; ++i) {
        double sums[4] = {0, 0, 0, 0};
        for (const int32_t m : members) {
            const int32_t d = m + i;
            const double a = t.at(0, d), b = t.at(1, d), c = t.at(2, d);
            sums[0] += a;
            sums[1] += b;
            sums[2] += c;
            sums[3] += ((a + b) + c) / 3;
        }
        for (size_t k = 0; k < 4; ++k)
            series.values[k][size_t(i)] = sums[k] / count;
    }
    return series;
}

// The three forecast searches in one pass over the offsets, each system mean
// evaluated once from the tables; the pass ends when no search can change.
SystemForecastDays forecastByTables(const std::vector<int32_t> &members)
{
    SystemForecastDays result;
    if (members.empty())
        return result;
    const CycleTables t;
    const auto mean = [&](int32_t k) {
        double sum = 0;
        for (const int32_t m : members)
            sum += t.mean(m + k);
        return sum / double(members.size());
    };
    double previous = mean(-1);
    for (int32_t k = 0; k < SystemInversionLimit; ++k) {
        const double m = mean(k);
        if (!result.inversion && !(previous * m > 0))
            result.inversion = k;
        if (k < SystemForecastLimit) {
            const int16_t shown = ScaledValue(m);
            if (!result.maximum && shown == SystemForecast.maximum)
                result.maximum = k;
            if (!result.minimum && shown == SystemForecast.minimum)
                result.minimum = k;
        }
        const bool extremesDone = (result.maximum && result.minimum) || k + 1 >= SystemForecastLimit;
        if (result.inversion && extremesDone)
            break;
        previous = m;
    }
    return result;
}

bool sameSeries(const SystemSeries &a, const SystemSeries &b)
{
    for (size_t c = 0; c < 4; ++c) {
        if (a.values[c].size() != b.values[c].size()
            || std::memcmp(a.values[c].data(), b.values[c].data(), a.values[c].size() * sizeof(double)) != 0)
            return false;
    }
    return true;
}

std::string describe(const SystemForecastDays &f)
{
    const auto one = [](const std::optional<int32_t> &k) { return k ? std::to_string(*k) : std::string("Mai"); };
    return one(f.inversion) + "/" + one(f.maximum) + "/" + one(f.minimum);
}

struct Case
{
    std::string name;
    std::vector<int32_t> days;
    std::string forecast; // the answers, as the check found them
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    // The graph of the widest option span: N = 20 + 1000 days on each side.
    constexpr int SeriesDays = 2 * 1020 + 1;
    std::vector<Case> cases;
    for (int members : {10, 1000, 10000}) {
        cases.push_back({"typical/" + std::to_string(members), typicalSystem(members, 7u + unsigned(members)), {}});
        cases.push_back({"worst/" + std::to_string(members), worstSystem(members, 11u + unsigned(members)), {}});
        cases.push_back({"alike/" + std::to_string(members), alikeSystem(members, 13u + unsigned(members)), {}});
    }

    bool identical = true;
    for (Case &c : cases) {
        const SystemForecastDays plain = ForecastOfSystemPlain(c.days);
        const SystemForecastDays tables = forecastByTables(c.days);
        const SystemForecastDays fast = ForecastOfSystem(c.days);
        const SystemForecastDays oneThread = ForecastOfSystem(c.days, 1);
        const bool forecastSame = plain == fast && plain == oneThread && plain == tables;
        const SystemSeries fastSeries = SystemMeanSeries(c.days, SeriesDays);
        const bool seriesSame = sameSeries(SystemMeanSeriesPlain(c.days, SeriesDays), fastSeries)
                                && sameSeries(seriesByTables(c.days, SeriesDays), fastSeries);
        const bool worstHolds = c.name.rfind("worst", 0) != 0 || (!plain.maximum && !plain.minimum);
        c.forecast = describe(plain);
        std::printf("check %-14s forecast %s (%s), series %s%s\n", c.name.c_str(), forecastSame ? "identical" : "DIFFERENT",
                    c.forecast.c_str(), seriesSame ? "identical" : "DIFFERENT",
                    worstHolds ? "" : ", but a 9 or -9 exists");
        identical = identical && forecastSame && seriesSame && worstHolds;
    }

    for (const Case &c : cases) {
        const std::vector<int32_t> *days = &c.days;
        benchmark::RegisterBenchmark(("Forecast/Plain/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(ForecastOfSystemPlain(*days));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Forecast/Tables/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(forecastByTables(*days));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Forecast/Fast/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(ForecastOfSystem(*days));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Forecast/Fast1/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(ForecastOfSystem(*days, 1));
        })->Unit(benchmark::kMillisecond);
    }
    for (const Case &c : cases) {
        if (c.name.rfind("typical", 0) != 0)
            continue;
        const std::vector<int32_t> *days = &c.days;
        benchmark::RegisterBenchmark(("Series/Plain/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(SystemMeanSeriesPlain(*days, SeriesDays));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Series/Tables/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(seriesByTables(*days, SeriesDays));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Series/Fast/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(SystemMeanSeries(*days, SeriesDays));
        })->Unit(benchmark::kMillisecond);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nthreads: %d; identical results: %s\n", SystemThreadCount(0), identical ? "yes" : "NO");
    std::printf("ratios are Ondara's time / the reference's; \"tables\" is the fair reference, \"old plain\" the\n"
                "old one (six sines per member and offset, each mean up to four times)\n");
    std::printf("%-24s %11s %11s %11s %11s %9s %9s %10s %s\n", "case", "tables ms", "fast ms", "1 thread ms",
                "old plain", "fast/tab", "1t/tab", "fast/plain", "answers");
    const auto row = [&](const std::string &group, const Case &c) {
        // Every run is in milliseconds.
        const double tables = reporter.time(group + "/Tables/" + c.name);
        const double plain = reporter.time(group + "/Plain/" + c.name);
        const double fast = reporter.time(group + "/Fast/" + c.name);
        const double one = reporter.time(group + "/Fast1/" + c.name);
        if (tables <= 0 || fast <= 0)
            return;
        std::printf("%-24s %11.3f %11.3f", (group + "/" + c.name).c_str(), tables, fast);
        if (one > 0)
            std::printf(" %11.3f", one);
        else
            std::printf(" %11s", "-");
        if (plain > 0)
            std::printf(" %11.3f", plain);
        else
            std::printf(" %11s", "-");
        std::printf(" %9.3f", fast / tables);
        if (one > 0)
            std::printf(" %9.3f", one / tables);
        else
            std::printf(" %9s", "-");
        if (plain > 0)
            std::printf(" %10.4f", fast / plain);
        else
            std::printf(" %10s", "-");
        std::printf(" %s\n", group == "Forecast" ? c.forecast.c_str() : "");
    };
    for (const Case &c : cases)
        row("Forecast", c);
    for (const Case &c : cases)
        row("Series", c);
    return identical ? 0 : 1;
}
