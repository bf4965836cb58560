// The system forecast and the average graph's mean series for 10, 1,000 and
// 10,000 members, the straightforward evaluation (one sin per member, cycle
// and day, the three searches one after another) next to the fast one, in
// the same run. Three kinds of system: a typical one (birth dates spread over
// ninety years, some members born after the calculation date), the worst
// case for the forecast, where no day shows 9 or -9 and all 22,000 offsets
// are scanned, and members born within a week, whose 9 and -9 come early. Before timing, every case checks that both evaluations give
// identical results; a summary of the ratios follows the benchmark table.

#include "bench/summaryreporter.h"
#include "core/systemmath.h"

#include <benchmark/benchmark.h>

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
        const SystemForecastDays fast = ForecastOfSystem(c.days);
        const SystemForecastDays oneThread = ForecastOfSystem(c.days, 1);
        const bool forecastSame = plain == fast && plain == oneThread;
        const bool seriesSame = sameSeries(SystemMeanSeriesPlain(c.days, SeriesDays),
                                           SystemMeanSeries(c.days, SeriesDays));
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
        benchmark::RegisterBenchmark(("Series/Fast/" + c.name).c_str(), [days](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(SystemMeanSeries(*days, SeriesDays));
        })->Unit(benchmark::kMillisecond);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nthreads: %d; identical results: %s\n", SystemThreadCount(0), identical ? "yes" : "NO");
    std::printf("%-24s %14s %12s %12s %9s %9s %s\n", "case", "plain ms", "fast ms", "1 thread ms", "ratio",
                "ratio 1t", "answers");
    const auto row = [&](const std::string &group, const Case &c) {
        // Every run is in milliseconds.
        const double plain = reporter.time(group + "/Plain/" + c.name);
        const double fast = reporter.time(group + "/Fast/" + c.name);
        const double one = reporter.time(group + "/Fast1/" + c.name);
        if (plain <= 0 || fast <= 0)
            return;
        std::printf("%-24s %14.3f %12.3f", (group + "/" + c.name).c_str(), plain, fast);
        if (one > 0)
            std::printf(" %12.3f %9.1f %9.1f %s\n", one, plain / fast, plain / one, c.forecast.c_str());
        else
            std::printf(" %12s %9.1f %9s\n", "-", plain / fast, "-");
    };
    for (const Case &c : cases)
        row("Forecast", c);
    for (const Case &c : cases)
        row("Series", c);
    return identical ? 0 : 1;
}
