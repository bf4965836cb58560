// Listing the critical days of 100 years (1950 to 2049) for 10,000 people:
// the exact crossing arithmetic next to its fair reference, a straightforward
// integer scan day by day, in the same run. The scan keeps, per cycle, twice
// the day count divided by the period (quotient and remainder): a cycle of
// period P crosses zero on day d when 2d or 2d + 1 is a multiple of P. The
// old reference, a scan that evaluates the sines day by day and looks for sign
// changes (about ten times slower than the integer scan), runs beside it only
// for comparison. Before timing, every method lists every person's days and
// must agree; the number of people on whom they differ is printed.

#include "bench/summaryreporter.h"
#include "core/criticaldays.h"
#include "core/cyclemath.h"
#include "core/dates.h"

#include <benchmark/benchmark.h>

#include <array>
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

// The integer day scan: for each day from first to last and each cycle,
// whether 2d (a crossing at the start of the day) or 2d + 1 (at its middle)
// is a multiple of the period, with the crossing's index k = that / P.
void integerScan(int32_t first, int32_t last, std::vector<CriticalDay> &out)
{
    out.clear();
    if (last < first)
        return;
    std::array<int64_t, 3> quotient{}; // floor(2d / P)
    std::array<int, 3> remainder{};    // 2d - P * quotient, 0 to P - 1
    for (size_t c = 0; c < 3; ++c) {
        const int p = CriticalPeriods[c];
        const int64_t twice = 2 * int64_t(first);
        quotient[c] = twice / p - (twice % p < 0 ? 1 : 0);
        remainder[c] = int(twice - quotient[c] * p);
    }
    for (int64_t d = first; d <= last; ++d) {
        CriticalDay day;
        day.dayCount = int32_t(d);
        for (size_t c = 0; c < 3; ++c) {
            const int p = CriticalPeriods[c];
            const bool atStart = remainder[c] == 0;
            const bool atMiddle = remainder[c] == p - 1;
            if (atStart || atMiddle) {
                const int64_t k = atStart ? quotient[c] : quotient[c] + 1;
                day.crossings[size_t(day.count++)] = {int32_t(k), int8_t(c), atMiddle, (k & 1) == 0};
            }
            remainder[c] += 2;
            if (remainder[c] >= p) {
                remainder[c] -= p;
                ++quotient[c];
            }
        }
        if (day.count > 0)
            out.push_back(day);
    }
}

// Milliseconds per run of the whole list of people, by method.
double exactMs = 0;
double integerMs = 0;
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

void BM_CriticalIntegerScan(benchmark::State &state)
{
    std::vector<CriticalDay> buffer;
    measure(state, integerMs, [&](const Person &p) {
        integerScan(p.first, p.last, buffer);
        return int64_t(buffer.size());
    });
}

// The old reference, for comparison only.
void BM_CriticalOldSineScan(benchmark::State &state)
{
    measure(state, scanMs, [](const Person &p) { return int64_t(ScanCriticalDays(p.first, p.last).size()); });
}

BENCHMARK(BM_CriticalExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriticalIntegerScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriticalOldSineScan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Agreement first: the integer scan lists exactly the exact method's
    // days, crossings, indices and halves; every crossing the sine scan finds,
    // the exact method lists on the same day with the same direction, and the
    // other way round.
    int differing = 0;
    int differingInteger = 0;
    int64_t crossings = 0;
    std::vector<CriticalDay> scanned;
    for (const Person &p : makePeople()) {
        const Crossings exact = exactCrossings(p);
        crossings += int64_t(exact.size());
        if (exact != scannedCrossings(p))
            ++differing;
        integerScan(p.first, p.last, scanned);
        if (scanned != CriticalDays(p.first, p.last))
            ++differingInteger;
    }
    std::printf("agreement: integer scan %d, old sine scan %d of %d people differ (%lld crossings compared)\n\n",
                differingInteger, differing, People, static_cast<long long>(crossings));

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double exact = reporter.time("BM_CriticalExact");
    const double integer = reporter.time("BM_CriticalIntegerScan");
    const double sine = reporter.time("BM_CriticalOldSineScan");
    std::printf("\nratio = exact / reference; the integer scan is the fair reference, the sine scan the old one\n");
    std::printf("%-28s %10s %16s %8s %18s %10s\n", "case", "exact ms", "integer scan ms", "ratio", "old sine scan ms",
                "old ratio");
    if (exact > 0 && integer > 0) {
        std::printf("%-28s %10.1f %16.1f %8.2f", "10,000 people x 100 years", exact, integer, exact / integer);
        if (sine > 0)
            std::printf(" %18.1f %10.3f\n", sine, exact / sine);
        else
            std::printf("\n");
    }
    return differing == 0 && differingInteger == 0 ? 0 : 1;
}
