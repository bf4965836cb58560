// Listing the critical days of 100 years (1950 to 2049) for 10,000 people:
// the exact crossing arithmetic next to a scan that evaluates the cycle
// values day by day and looks for sign changes, in the same run. Before
// timing, both methods list every person's days and must agree; the number
// of people on whom they differ is printed with the ratio.

#include "core/criticaldays.h"
#include "core/cyclemath.h"
#include "core/dates.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int People = 10000;

struct Person
{
    int32_t first; // day count of 1 January 1950
    int32_t last;  // day count of 31 December 2049
};

std::vector<Person> makePeople()
{
    const DaySerial from = serialFromDate(QDate(1950, 1, 1));
    const DaySerial to = serialFromDate(QDate(2049, 12, 31));
    const DaySerial earliestBirth = serialFromDate(QDate(1900, 1, 1));
    std::vector<Person> people;
    people.reserve(People);
    for (int i = 0; i < People; ++i) {
        // Birth dates spread over 1900 to 2019, some after the start of the
        // window, so day counts before birth are listed too.
        const DaySerial birth = earliestBirth + int32_t((int64_t(i) * 7919) % (120 * 365));
        people.push_back({DayCount(birth, from), DayCount(birth, to)});
    }
    return people;
}

using Crossings = std::set<std::tuple<int32_t, int, bool, bool>>;

Crossings exactCrossings(const Person &p)
{
    Crossings out;
    for (const CriticalDay &d : CriticalDays(p.first, p.last)) {
        for (int i = 0; i < d.count; ++i) {
            const CycleCrossing &c = d.crossings[size_t(i)];
            out.insert({d.dayCount, c.cycle, c.rising, !c.secondHalf});
        }
    }
    return out;
}

Crossings scannedCrossings(const Person &p)
{
    Crossings out;
    for (const ScannedCrossing &s : ScanCriticalDays(p.first, p.last))
        out.insert({s.dayCount, s.cycle, s.rising, s.atDayStart});
    return out;
}

// Milliseconds per run of the whole list of people, by method.
double exactMs = 0;
double scanMs = 0;

template<typename ListOne>
void measure(benchmark::State &state, double &ms, ListOne listOne)
{
    const std::vector<Person> people = makePeople();
    int64_t entries = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        entries = 0;
        for (const Person &p : people)
            entries += listOne(p);
        benchmark::DoNotOptimize(entries);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    ms = elapsed.count() / double(state.iterations());
    state.counters["people"] = People;
    state.counters["entries"] = double(entries);
}

void BM_CriticalExact(benchmark::State &state)
{
    std::vector<CriticalDay> buffer;
    measure(state, exactMs, [&](const Person &p) {
        CriticalDays(p.first, p.last, buffer);
        return int64_t(buffer.size());
    });
}

void BM_CriticalScan(benchmark::State &state)
{
    measure(state, scanMs, [](const Person &p) { return int64_t(ScanCriticalDays(p.first, p.last).size()); });
}

BENCHMARK(BM_CriticalExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriticalScan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Agreement first: every crossing the scan finds, the exact method
    // lists on the same day with the same direction, and the other way round.
    int differing = 0;
    int64_t crossings = 0;
    for (const Person &p : makePeople()) {
        const Crossings exact = exactCrossings(p);
        crossings += int64_t(exact.size());
        if (exact != scannedCrossings(p))
            ++differing;
    }
    std::printf("agreement: %d of %d people differ (%lld crossings compared)\n\n", differing, People,
                static_cast<long long>(crossings));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (exactMs > 0 && scanMs > 0)
        std::printf("\n%-40s %12s %12s %8s\n%-40s %12.1f %12.1f %8.1f\n", "case", "scan ms", "exact ms",
                    "ratio", "10,000 people x 100 years", scanMs, exactMs, scanMs / exactMs);
    return differing == 0 ? 0 : 1;
}
