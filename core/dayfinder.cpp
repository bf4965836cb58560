#include "core/dayfinder.h"
#include "core/slices.h"
#include "core/workers.h"

#include "core/criticaldays.h"
#include "core/cyclemath.h"
#include "core/cycles.h"
#include "core/dates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Days evaluated together: one slice of each table per member and chunk.
constexpr int ChunkDays = 512;

// The values of a function of the day count that depends only on the sign
// of the day count and its truncating remainder modulo the common period
// (every cycle value, mean and critical mark does), laid out so that any run
// of up to ChunkDays consecutive days on one side of 0 is one contiguous
// slice. Entry for a day count x is made at a day count of the same sign and
// remainder, so a lookup is bit for bit the function's value.
template<typename T>
class CommonTable
{
public:
    static constexpr int P = CommonPeriod;
    static constexpr int Run = ChunkDays;

    CommonTable() = default;
    template<typename F>
    explicit CommonTable(F f)
    {
        m_pos.resize(size_t(P + Run));
        for (int x = 0; x < P + Run; ++x)
            m_pos[size_t(x)] = f(x % P);
        m_neg.resize(size_t(P - 1 + Run));
        for (int x = -(P - 1); x < Run; ++x)
            m_neg[size_t(x + P - 1)] = f(-((-x % P + P) % P));
    }

    // The slice start for `day` (on its side of 0) and how many of the n
    // days from it lie on that side.
    const T *slice(int64_t day, int n, int &onSide) const
    {
        if (day < 0) {
            onSide = int(std::min<int64_t>(n, -day));
            return &m_neg[size_t(day % P + P - 1)];
        }
        onSide = n;
        return &m_pos[size_t(day % P)];
    }

    // Calls apply(out + t, values, count) over the slices that cover the
    // days day to day + n - 1.
    template<typename Apply>
    void forRun(int64_t day, int n, T *out, Apply apply) const
    {
        int onSide = 0;
        const T *values = slice(day, n, onSide);
        apply(out, values, onSide);
        if (onSide < n) {
            int rest = 0;
            values = slice(day + onSide, n - onSide, rest);
            apply(out + onSide, values, rest);
        }
    }

    template<typename F>
    void fillFrom(const CommonTable<double> &source, F f)
    {
        m_pos.resize(source.m_pos.size());
        m_neg.resize(source.m_neg.size());
        for (size_t i = 0; i < m_pos.size(); ++i)
            m_pos[i] = f(source.m_pos[i], i, false);
        for (size_t i = 0; i < m_neg.size(); ++i)
            m_neg[i] = f(source.m_neg[i], i, true);
    }

    std::vector<T> m_pos;
    std::vector<T> m_neg;
};

// The cycle value of a period by remainder, -(P - 1) to P - 1, made by
// CycleValue itself.
struct PeriodValues
{
    explicit PeriodValues(int cyclePeriod)
        : period(cyclePeriod)
    {
        values.resize(size_t(2 * period - 1));
        for (int r = -(period - 1); r < period; ++r)
            values[size_t(r + period - 1)] = CycleValue(period, r);
    }
    double at(int64_t dayCount) const { return values[size_t(dayCount % period + period - 1)]; }

    int period;
    std::vector<double> values;
};

// 10 * CycleAverage(d) from the three period tables: the same three values,
// added, divided and scaled as StateOfDay does.
struct MeanValues
{
    PeriodValues physical{PeriodPhysical};
    PeriodValues emotional{PeriodEmotional};
    PeriodValues intellectual{PeriodIntellectual};

    double at(int64_t d) const
    {
        return 10 * (((physical.at(d) + emotional.at(d)) + intellectual.at(d)) / 3);
    }
};

const MeanValues &meanValues()
{
    static const MeanValues m;
    return m;
}

struct FinderTables
{
    FinderTables()
        : mean([](int32_t d) { return meanValues().at(d); })
    {
        // The critical days of one common period on each side of 0 (and a
        // run beyond), from the exact crossing arithmetic itself.
        const int32_t from = -CommonPeriod;
        const int32_t to = CommonPeriod + ChunkDays;
        std::vector<uint8_t> marks(size_t(to - from + 1), 0);
        for (const CriticalDay &day : CriticalDays(from, to))
            marks[size_t(day.dayCount - from)] = 1;
        critical = CommonTable<uint8_t>([&](int32_t d) { return marks[size_t(d - from)]; });
    }

    CommonTable<double> mean;
    CommonTable<uint8_t> critical;
};

const FinderTables &tables()
{
    static const FinderTables t;
    return t;
}

DayFinderError check(const DayFinderQuery &q, int &days)
{
    days = 0;
    if (q.births.empty())
        return DayFinderError::NoMembers;
    if (q.last < q.first)
        return DayFinderError::EmptyPeriod;
    if (q.minimum && std::isnan(*q.minimum))
        return DayFinderError::InvalidMinimum;
    if (q.last >= serialFromDate(dateFromSerial(q.first).addYears(MaxFinderYears)))
        return DayFinderError::PeriodTooLong;
    days = int(int64_t(q.last) - q.first + 1);
    return DayFinderError::None;
}

bool ranksBefore(const FoundDay &a, const FoundDay &b)
{
    if (a.mean != b.mean)
        return a.mean > b.mean;
    return a.day < b.day;
}

void rank(std::vector<FoundDay> &days, size_t top)
{
    if (top > 0 && top < days.size()) {
        std::partial_sort(days.begin(), days.begin() + std::ptrdiff_t(top), days.end(), ranksBefore);
        days.resize(top);
    } else {
        std::sort(days.begin(), days.end(), ranksBefore);
    }
}

} // namespace

MemberDayValues MemberValuesOn(DaySerial birth, DaySerial day)
{
    MemberDayValues v;
    v.exact = StateOfDay(DayCount(birth, day)).today;
    for (size_t k = 0; k < 4; ++k)
        v.shown[k] = RoundHalfEven(v.exact[k]);
    return v;
}

std::vector<MemberDayValues> DayFinderResult::membersOn(DaySerial day) const
{
    std::vector<MemberDayValues> out;
    out.reserve(births.size());
    for (const DaySerial b : births)
        out.push_back(MemberValuesOn(b, day));
    return out;
}

DayFinderResult FindDays(const DayFinderQuery &query, int threads, size_t top)
{
    DayFinderResult result;
    result.error = check(query, result.periodDays);
    if (result.error != DayFinderError::None)
        return result;
    result.births = query.births;

    const FinderTables &t = tables();
    const int days = result.periodDays;
    const bool conditions = query.noCritical || query.minimum;
    // The marks of the days that fail a condition, for this query.
    CommonTable<uint8_t> fails;
    if (conditions) {
        const double minimum = query.minimum.value_or(0);
        fails.fillFrom(t.mean, [&](double mean, size_t i, bool negative) {
            const uint8_t critical = negative ? t.critical.m_neg[i] : t.critical.m_pos[i];
            return uint8_t((query.noCritical && critical) || (query.minimum && mean < minimum));
        });
    }

    const int chunks = (days + ChunkDays - 1) / ChunkDays;
    int workers = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 0) {
        // One thread adds some six billion member-days a second, and starting
        // threads (on a busy machine, waiting for them to be scheduled) can
        // cost milliseconds: only a search of more than ten milliseconds'
        // work (ten years of 18,000 members) gains from them.
        const int64_t work = int64_t(query.births.size()) * days;
        workers = int(std::min<int64_t>(workers, std::max<int64_t>(1, work / (int64_t(1) << 26))));
    }
    workers = std::clamp(workers, 1, chunks);

    std::vector<double> means(size_t(days), 0.0);
    std::vector<uint8_t> failed(size_t(days), 0);
    const double count = double(query.births.size());
    std::atomic<int> next{0};
    RunWorkers(workers, [&] {
        for (int c = next++; c < chunks; c = next++) {
            const int first = c * ChunkDays;
            const int n = std::min(ChunkDays, days - first);
            uint8_t *bad = failed.data() + first;
            if (conditions) {
                // The conditions first: once every day of the chunk failed,
                // its means are not needed.
                bool anyLeft = true;
                size_t j = 0;
                for (const DaySerial b : query.births) {
                    fails.forRun(int64_t(query.first) + first - b, n, bad, OrSlice);
                    if ((++j & 63) == 0) {
                        anyLeft = std::find(bad, bad + n, uint8_t(0)) != bad + n;
                        if (!anyLeft)
                            break;
                    }
                }
                if (!anyLeft || std::find(bad, bad + n, uint8_t(0)) == bad + n)
                    continue;
            }
            double *sums = means.data() + first;
            for (const DaySerial b : query.births)
                t.mean.forRun(int64_t(query.first) + first - b, n, sums, AddSlice);
            for (int i = 0; i < n; ++i)
                sums[i] /= count;
        }
    });

    for (int i = 0; i < days; ++i) {
        if (!failed[size_t(i)])
            result.days.push_back({DaySerial(query.first + i), means[size_t(i)]});
    }
    rank(result.days, top);
    return result;
}

DayFinderResult FindDaysPlain(const DayFinderQuery &query, size_t top)
{
    DayFinderResult result;
    result.error = check(query, result.periodDays);
    if (result.error != DayFinderError::None)
        return result;
    result.births = query.births;

    const MeanValues &values = meanValues();
    const int days = result.periodDays;
    std::vector<double> sums(size_t(days), 0.0);
    std::vector<bool> failed(size_t(days), false);
    std::vector<CriticalDay> critical;
    for (const DaySerial b : query.births) {
        const int32_t firstCount = DayCount(b, query.first);
        if (query.noCritical) {
            CriticalDays(firstCount, firstCount + days - 1, critical);
            for (const CriticalDay &d : critical)
                failed[size_t(d.dayCount - firstCount)] = true;
        }
        for (int i = 0; i < days; ++i) {
            const double mean = values.at(int64_t(firstCount) + i);
            sums[size_t(i)] += mean;
            if (query.minimum && mean < *query.minimum)
                failed[size_t(i)] = true;
        }
    }
    const double count = double(query.births.size());
    for (int i = 0; i < days; ++i) {
        if (!failed[size_t(i)])
            result.days.push_back({DaySerial(query.first + i), sums[size_t(i)] / count});
    }
    rank(result.days, top);
    return result;
}

ChosenMembers ChooseMembers(const BiorhythmState &state, const QStringList &names)
{
    ChosenMembers chosen;
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    std::vector<bool> picked(count, names.isEmpty());
    for (const QString &name : names) {
        size_t i = 0;
        while (i < count && state.SystemEntries[i].Name != name)
            ++i;
        if (i < count)
            picked[i] = true;
        else
            chosen.unknown.append(name);
    }
    for (size_t i = 0; i < count; ++i) {
        if (picked[i]) {
            chosen.indices.push_back(int(i));
            chosen.births.push_back(state.SystemEntries[i].BirthDate);
        }
    }
    return chosen;
}
