#include "core/systemmath.h"
#include "core/slices.h"
#include "core/workers.h"

#include "core/cyclemath.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

namespace {

// Days evaluated together: one slice of a table per member and chunk.
constexpr int ChunkDays = 512;

// The values of a function of the day count that depends only on the sign
// of the day count and its truncating remainder modulo `period`, laid out so
// that any run of up to `run` consecutive days on one side of 0 is one
// contiguous slice. Each entry is made by the function itself at a day count
// with the same sign and remainder, so a lookup is bit for bit the value.
class DayTable
{
public:
    template<typename F>
    DayTable(int period, int run, F f)
        : m_period(period)
    {
        // m_pos[x] for x >= 0: the days with remainder x mod period.
        m_pos.resize(size_t(period + run));
        for (int x = 0; x < period + run; ++x)
            m_pos[size_t(x)] = f(x % period);
        // m_neg[x + period - 1] for x in -(period - 1) .. run - 1: the
        // negative days congruent to x, whose remainder lies in
        // -(period - 1) .. 0.
        m_neg.resize(size_t(period - 1 + run));
        for (int x = -(period - 1); x < run; ++x)
            m_neg[size_t(x + period - 1)] = f(-((-x % period + period) % period));
    }

    double valueAt(int64_t day) const
    {
        if (day >= 0)
            return m_pos[size_t(day % m_period)];
        return m_neg[size_t(day % m_period + m_period - 1)];
    }

    // sums[t] += value(day + t) for t = 0 to n - 1 (n at most the run).
    void addRun(int64_t day, int n, double *sums) const
    {
        int t = 0;
        if (day < 0) {
            const int negative = int(std::min<int64_t>(n, -day));
            AddSlice(sums, &m_neg[size_t(day % m_period + m_period - 1)], negative);
            t = negative;
        }
        if (t < n)
            AddSlice(sums + t, &m_pos[size_t((day + t) % m_period)], n - t);
    }

private:
    int m_period;
    std::vector<double> m_pos;
    std::vector<double> m_neg;
};

// Chunks a forecast evaluates on the calling thread before it starts others.
constexpr int FirstChunksAlone = 2;

// One chunk's run: ChunkDays days plus the day before, which the inversion
// search compares with.
constexpr int TableRun = ChunkDays + 1;

struct CycleTables
{
    DayTable physical{PeriodPhysical, TableRun, [](int32_t d) { return CycleValue(PeriodPhysical, d); }};
    DayTable emotional{PeriodEmotional, TableRun, [](int32_t d) { return CycleValue(PeriodEmotional, d); }};
    DayTable intellectual{PeriodIntellectual, TableRun,
                          [](int32_t d) { return CycleValue(PeriodIntellectual, d); }};
    // CycleAverage spelled out from the three tables: the same three values,
    // added and divided as CycleAverage does.
    DayTable average{CommonPeriod, TableRun, [this](int32_t d) {
                         return ((physical.valueAt(d) + emotional.valueAt(d)) + intellectual.valueAt(d)) / 3;
                     }};
};

const CycleTables &tables()
{
    static const CycleTables t;
    return t;
}

// Threads for `chunks` chunks of `members` members each: an explicit request
// is used as it is; otherwise small systems stay on the calling thread,
// where starting threads would cost more than the additions.
int workerCount(int requested, int chunks, size_t members)
{
    int threads = SystemThreadCount(requested);
    if (requested <= 0)
        threads = std::min<int64_t>(threads, std::max<int64_t>(1, int64_t(members) / 64));
    return std::clamp(threads, 1, std::max(chunks, 1));
}

void atomicMin(std::atomic<int> &value, int candidate)
{
    int current = value.load();
    while (candidate < current && !value.compare_exchange_weak(current, candidate)) {
    }
}

int chunksFor(int32_t days)
{
    return int((days + ChunkDays - 1) / ChunkDays);
}

} // namespace

int SystemThreadCount(int requested)
{
    if (requested > 0)
        return requested;
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<int32_t> SystemDayCounts(const BiorhythmState &state, int32_t offset)
{
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    std::vector<int32_t> days(count);
    for (size_t i = 0; i < count; ++i)
        days[i] = DayCount(state.SystemEntries[i].BirthDate, state.CalcDate + offset);
    return days;
}

SystemSeries SystemMeanSeries(std::span<const int32_t> memberDays, int days, int threads)
{
    SystemSeries series;
    days = std::max(days, 0);
    for (std::vector<double> &v : series.values)
        v.assign(size_t(days), 0.0);
    if (memberDays.empty())
        return series;

    const CycleTables &t = tables();
    const DayTable *sources[4] = {&t.physical, &t.emotional, &t.intellectual, &t.average};
    const double count = double(memberDays.size());
    const int chunks = chunksFor(days);
    std::atomic<int> next{0};
    RunWorkers(workerCount(threads, chunks, memberDays.size()), [&] {
        for (int c = next++; c < chunks; c = next++) {
            const int first = c * ChunkDays;
            const int n = std::min(ChunkDays, days - first);
            for (int s = 0; s < 4; ++s) {
                double *sums = series.values[size_t(s)].data() + first;
                for (const int32_t d : memberDays)
                    sources[s]->addRun(int64_t(d) + first, n, sums);
                for (int i = 0; i < n; ++i)
                    sums[i] /= count;
            }
        }
    });
    return series;
}

SystemSeries SystemMeanSeriesPlain(std::span<const int32_t> memberDays, int days)
{
    if (memberDays.empty())
        return SystemMeanSeries(memberDays, days, 1);
    SystemSeries series;
    for (int i = 0; i < days; ++i) {
        double sums[4] = {0, 0, 0, 0};
        for (const int32_t d : memberDays) {
            sums[0] += CycleValue(PeriodPhysical, d + i);
            sums[1] += CycleValue(PeriodEmotional, d + i);
            sums[2] += CycleValue(PeriodIntellectual, d + i);
            sums[3] += CycleAverage(d + i);
        }
        for (int s = 0; s < 4; ++s)
            series.values[size_t(s)].push_back(sums[s] / double(memberDays.size()));
    }
    return series;
}

SystemStatValues SystemStatistics(std::span<const int32_t> dayCounts)
{
    if (dayCounts.empty())
        return {};
    return MeanStateOfDay(std::vector<int32_t>(dayCounts.begin(), dayCounts.end()));
}

double SystemMeanAt(std::span<const int32_t> dayCounts, int32_t k)
{
    if (dayCounts.empty())
        return 0;
    double sum = 0;
    for (const int32_t d : dayCounts)
        sum += CycleAverage(d + k);
    return sum / double(dayCounts.size());
}

namespace {

// The three searches over chunks of offsets. fill(first, means) writes the
// means of the offsets first - 1 to first + ChunkDays - 1 into means[0] to
// means[ChunkDays]; chunk c starts at c x ChunkDays. Chunks are taken in
// increasing order and each finds, for every search, its first hit inside
// it. Once every search has a hit in a chunk already taken (or is past its
// limit), no further chunk can change an answer, so no further chunk is
// taken. A search's answer is the hit of its lowest chunk with one, so it is
// the first offset whatever thread computed which chunk.
template<typename Fill>
SystemForecastDays chunkedSearch(int threads, Fill fill)
{
    constexpr int Inversion = 0, Maximum = 1, Minimum = 2;
    const int32_t limits[3] = {SystemInversionLimit, SystemForecastLimit, SystemForecastLimit};
    const int chunkLimit[3] = {chunksFor(limits[0]), chunksFor(limits[1]), chunksFor(limits[2])};
    const int chunks = *std::max_element(std::begin(chunkLimit), std::end(chunkLimit));

    std::vector<std::array<int32_t, 3>> hits(static_cast<size_t>(chunks));
    std::atomic<int> firstHitChunk[3] = {chunkLimit[0], chunkLimit[1], chunkLimit[2]};
    std::atomic<int> next{0};

    // Takes the next chunk below `cap`, or -1 when none is left or no
    // search needs it any more (the hits only move down, so a chunk not
    // needed now is never needed).
    const auto take = [&](int cap) {
        int c = next.load();
        while (c < cap && !next.compare_exchange_weak(c, c + 1)) {
        }
        if (c >= cap)
            return -1;
        int needed = 0;
        for (const std::atomic<int> &h : firstHitChunk)
            needed = std::max(needed, h.load());
        return c < needed ? c : -1;
    };
    const auto work = [&](int cap) {
        double means[TableRun];
        for (int c = take(cap); c >= 0; c = take(cap)) {
            const int32_t first = c * ChunkDays;
            fill(first, means);
            std::array<int32_t, 3> &hit = hits[size_t(c)];
            hit = {-1, -1, -1};
            for (int t = 1; t < TableRun; ++t) {
                const int32_t k = first + t - 1;
                if (hit[Inversion] < 0 && k < limits[Inversion] && !(means[t - 1] * means[t] > 0))
                    hit[Inversion] = k;
                const int16_t shown = ScaledValue(means[t]);
                if (hit[Maximum] < 0 && k < limits[Maximum] && shown == 9)
                    hit[Maximum] = k;
                if (hit[Minimum] < 0 && k < limits[Minimum] && shown == -9)
                    hit[Minimum] = k;
            }
            for (int s = 0; s < 3; ++s) {
                if (hit[size_t(s)] >= 0)
                    atomicMin(firstHitChunk[s], c);
            }
        }
    };
    // The first chunks on the calling thread alone: a system whose answers
    // come early is done before any thread would have started.
    work(FirstChunksAlone);
    int needed = 0;
    for (const std::atomic<int> &h : firstHitChunk)
        needed = std::max(needed, h.load());
    if (next.load() < needed)
        RunWorkers(std::clamp(threads, 1, chunks), [&] { work(chunks); });

    SystemForecastDays result;
    std::optional<int32_t> *answers[3] = {&result.inversion, &result.maximum, &result.minimum};
    for (int s = 0; s < 3; ++s) {
        const int c = firstHitChunk[s].load();
        if (c < chunkLimit[s])
            *answers[s] = hits[size_t(c)][size_t(s)];
    }
    return result;
}

} // namespace

SystemForecastDays ForecastOfSystem(std::span<const int32_t> dayCounts, int threads)
{
    if (dayCounts.empty())
        return {};
    const DayTable &average = tables().average;
    const double count = double(dayCounts.size());
    const int chunks = chunksFor(SystemInversionLimit);
    return chunkedSearch(workerCount(threads, chunks, dayCounts.size()), [&](int32_t first, double *means) {
        std::fill(means, means + TableRun, 0.0);
        for (const int32_t d : dayCounts)
            average.addRun(int64_t(d) + first - 1, TableRun, means);
        for (int t = 0; t < TableRun; ++t)
            means[t] /= count;
    });
}

SystemForecastDays ForecastOfSystemPlain(std::span<const int32_t> dayCounts)
{
    if (dayCounts.empty())
        return {};
    return SearchSystemForecast([dayCounts](int32_t k) { return SystemMeanAt(dayCounts, k); });
}

SystemForecastDays SearchSystemForecast(const SystemMeanFunction &mean)
{
    SystemForecastDays result;
    int32_t k = 0;
    while (k < SystemInversionLimit && mean(k - 1) * mean(k) > 0)
        ++k;
    if (k < SystemInversionLimit)
        result.inversion = k;
    result.maximum = NextShown(mean, SystemForecast.start, SystemForecast.maximum, SystemForecastLimit);
    result.minimum = NextShown(mean, SystemForecast.start, SystemForecast.minimum, SystemForecastLimit);
    return result;
}

SystemForecastDays SearchSystemForecastChunked(const SystemMeanFunction &mean, int threads)
{
    return chunkedSearch(SystemThreadCount(threads), [&mean](int32_t first, double *means) {
        for (int t = 0; t < TableRun; ++t)
            means[t] = mean(first - 1 + t);
    });
}

Compatibility CompatibilityOf(DaySerial firstBirth, DaySerial secondBirth)
{
    const int64_t apart = std::llabs(int64_t(secondBirth) - int64_t(firstBirth));
    const auto percent = [apart](int period) {
        const int r = int(apart % period);
        const int16_t scaled = int16_t(-200 * r);
        return std::fabs(double(scaled) / period + 100);
    };
    Compatibility c;
    c.physical = percent(PeriodPhysical);
    c.emotional = percent(PeriodEmotional);
    c.intellectual = percent(PeriodIntellectual);
    c.overall = float(((c.physical + c.emotional) + c.intellectual) / 3);
    return c;
}

QString CompatibilityText(double percent)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(percent, 'f', 2) + QLatin1Char('%');
}

int CompatBandChannel(int period, double x, int d)
{
    const int s = RoundHalfEven(std::sin(CycleConstant / period * (x + d)));
    return RoundHalfEven(((s + 10) * 255) / 20.0);
}

StoredColor SecondPersonColor(StoredColor first)
{
    return StoredColor(std::max<int64_t>(int64_t(first) - 50, 0));
}
