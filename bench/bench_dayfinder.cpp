// The day-finder for 10,000 members over ten years (2025 to 2034), the
// straightforward search (per-period tables of the cycle values built once,
// each member's value of each day looked up once, each member's critical days
// listed by CriticalDays, then ranked) next to the fast one (tables over the
// common period in chunks, the conditions first, on the machine's cores and
// on one thread), in the same run. Cases: no conditions (every day listed and
// ranked), no critical day, a minimum, and both for members born within a
// few days of each other, where many days pass. Before timing, every case
// checks that both give identical lists; a summary of the ratios follows.

#include "bench/summaryreporter.h"
#include "core/dates.h"
#include "core/dayfinder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Members = 10000;

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// Birth dates from 1930 to 2030, some inside the period.
std::vector<DaySerial> typicalBirths(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<DaySerial> days(serial(1930, 1, 1), serial(2030, 12, 31));
    std::vector<DaySerial> births(Members);
    for (DaySerial &b : births)
        b = days(random);
    return births;
}

// Everyone born within three days: their cycles nearly agree.
std::vector<DaySerial> alikeBirths()
{
    std::vector<DaySerial> births(Members);
    for (int i = 0; i < Members; ++i)
        births[size_t(i)] = serial(1985, 3, 1) + i % 3;
    return births;
}

struct Case
{
    std::string name;
    DayFinderQuery query;
    size_t listed = 0;
};

bool sameList(const DayFinderResult &a, const DayFinderResult &b)
{
    if (a.error != b.error || a.days.size() != b.days.size())
        return false;
    for (size_t i = 0; i < a.days.size(); ++i) {
        if (a.days[i].day != b.days[i].day
            || std::memcmp(&a.days[i].mean, &b.days[i].mean, sizeof(double)) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    DayFinderQuery base;
    base.first = serial(2025, 1, 1);
    base.last = serial(2034, 12, 31);
    base.births = typicalBirths(20u);
    std::vector<Case> cases;
    cases.push_back({"none", base});
    DayFinderQuery q = base;
    q.noCritical = true;
    cases.push_back({"nocritical", q});
    q = base;
    q.minimum = -6.0;
    cases.push_back({"minimum", q});
    q.births = alikeBirths();
    q.noCritical = true;
    q.minimum = 1.0;
    cases.push_back({"alike-both", q});

    bool identical = true;
    for (Case &c : cases) {
        const DayFinderResult plain = FindDaysPlain(c.query);
        const bool same = sameList(plain, FindDays(c.query)) && sameList(plain, FindDays(c.query, 1));
        c.listed = plain.days.size();
        std::printf("check %-12s %s, %zu of %d days listed\n", c.name.c_str(), same ? "identical" : "DIFFERENT",
                    c.listed, plain.periodDays);
        identical = identical && same;
    }

    for (const Case &c : cases) {
        const DayFinderQuery *query = &c.query;
        benchmark::RegisterBenchmark(("Plain/" + c.name).c_str(), [query](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(FindDaysPlain(*query));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Fast/" + c.name).c_str(), [query](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(FindDays(*query));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Fast1/" + c.name).c_str(), [query](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(FindDays(*query, 1));
        })->Unit(benchmark::kMillisecond);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d members, %d days; identical results: %s\n", Members,
                int(base.last - base.first + 1), identical ? "yes" : "NO");
    std::printf("%-14s %10s %10s %12s %9s %9s %8s\n", "case", "plain ms", "fast ms", "1 thread ms", "ratio",
                "ratio 1t", "listed");
    for (const Case &c : cases) {
        const double plain = reporter.time("Plain/" + c.name);
        const double fast = reporter.time("Fast/" + c.name);
        const double one = reporter.time("Fast1/" + c.name);
        if (plain <= 0 || fast <= 0 || one <= 0)
            continue;
        std::printf("%-14s %10.2f %10.2f %12.2f %9.1f %9.1f %8zu\n", c.name.c_str(), plain, fast, one, plain / fast,
                    plain / one, c.listed);
    }
    return identical ? 0 : 1;
}
