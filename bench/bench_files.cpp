// Reading and saving .osy files of many people, each next to its floor in
// the same run: for reading, the file's bytes read with read() and split
// into lines and fields by memchr over the bytes; for saving, the finished
// bytes written to a file. The old read floor, which split the bytes into
// lists of QByteArray (slower than the program's own reader, so no floor),
// runs beside it only for comparison; both floors must count the same fields.
// A summary of the ratios is printed after the benchmark table.

#include "bench/summaryreporter.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/dates.h"

#include <QList>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const FirstNames[] = {"Anna", "Bruno", "Carla", "Niccolò", "Elena", "Fabrizio", "Giulia", "Ilaria"};
const char *const LastNames[] = {"Rossi", "Bianchi", "Esposito", "Ricci", "Mariani", "De Luca", "Conti", "Galli"};

BiorhythmState systemOf(int people)
{
    BiorhythmState s;
    ApplyStartupValues(s, serialFromDate(QDate(2024, 3, 15)));
    s.SystemOpen = true;
    const DaySerial first = serialFromDate(QDate(1930, 1, 1));
    for (int i = 0; i < people; ++i) {
        const QString name = QString::fromUtf8(FirstNames[i % 8]) + QLatin1Char(' ')
                             + QString::fromUtf8(LastNames[(i / 8) % 8]) + QLatin1Char(' ') + QString::number(i);
        s.SystemEntries.push_back({name, first + (i * 37) % 30000});
    }
    s.SystemCount = int16_t(people);
    return s;
}

struct FileCase
{
    std::string name;
    int people = 0;
    BiorhythmState state;
    QString path;     // the file the program saved, read by both readers
    QString scratch;  // where both writers write
    QByteArray bytes; // the file's bytes
};

// The read floor: the file's bytes read in one read() and split into lines,
// each line split at its commas into its fields, by memchr over the bytes.
// Returns the number of fields, counted as a split would count them.
size_t readFloor(const QByteArray &path, std::vector<char> &buffer)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info;
    size_t size = 0;
    if (::fstat(fd, &info) == 0) {
        buffer.resize(size_t(info.st_size));
        while (size < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size);
            if (got <= 0)
                break;
            size += size_t(got);
        }
    }
    ::close(fd);
    size_t fields = 0;
    const char *p = buffer.data();
    const char *const end = p + size;
    for (;;) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = eol ? eol : end;
        for (const char *f = p;; ++fields) {
            const char *comma = static_cast<const char *>(std::memchr(f, ',', size_t(lineEnd - f)));
            benchmark::DoNotOptimize(comma);
            if (!comma) {
                ++fields;
                break;
            }
            f = comma + 1;
        }
        if (!eol)
            break;
        p = eol + 1;
    }
    return fields;
}

// The old read floor, kept for comparison only: the bytes read and split
// into a list of lines, each line split at its commas into a list of fields.
size_t splitFloor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    size_t fields = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(',');
        fields += size_t(parts.size());
        benchmark::DoNotOptimize(parts.constData());
    }
    return fields;
}

// The save floor: the finished bytes written to a file; synced, the same
// bytes also made as durable as a save makes them.
bool writeFloor(const QString &path, const QByteArray &bytes, bool sync)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
           && (!sync || ::fsync(file.handle()) == 0);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::vector<std::unique_ptr<FileCase>> cases;
    for (int people : {1000, 5000, 32767}) {
        auto c = std::make_unique<FileCase>();
        c->name = "people:" + std::to_string(people);
        c->people = people;
        c->state = systemOf(people);
        c->path = dir.filePath(QStringLiteral("sistema%1.osy").arg(people));
        c->scratch = dir.filePath(QStringLiteral("copia%1.osy").arg(people));
        if (!SaveSystemFile(c->path, c->state))
            return 1;
        QFile f(c->path);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        c->bytes = f.readAll();
        // Both floors find the same fields.
        std::vector<char> buffer;
        const size_t fields = readFloor(QFile::encodeName(c->path), buffer);
        const size_t split = splitFloor(c->path);
        std::printf("check %-14s read floor %zu fields, old split floor %zu fields: %s\n", c->name.c_str(), fields,
                    split, fields == split && fields > size_t(people) ? "same" : "DIFFERENT");
        if (fields != split || fields <= size_t(people))
            return 1;
        cases.push_back(std::move(c));
    }

    for (auto &c : cases) {
        FileCase *fc = c.get();
        benchmark::RegisterBenchmark(("Read/Ondara/" + fc->name).c_str(), [fc](benchmark::State &state) {
            for (auto _ : state) {
                BiorhythmState s;
                if (ReadSystemFile(fc->path, s) != ReadResult::Ok || s.SystemCount != fc->people)
                    state.SkipWithError("the file did not read back");
                benchmark::DoNotOptimize(s.SystemEntries.data());
            }
            state.counters["bytes"] = double(fc->bytes.size());
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Read/Floor/" + fc->name).c_str(), [fc](benchmark::State &state) {
            const QByteArray path = QFile::encodeName(fc->path);
            std::vector<char> buffer;
            for (auto _ : state)
                benchmark::DoNotOptimize(readFloor(path, buffer));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Read/OldSplitFloor/" + fc->name).c_str(), [fc](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(splitFloor(fc->path));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Save/Ondara/" + fc->name).c_str(), [fc](benchmark::State &state) {
            for (auto _ : state)
                if (!SaveSystemFile(fc->scratch, fc->state))
                    state.SkipWithError("the save failed");
        })->Unit(benchmark::kMillisecond);
        for (const bool sync : {false, true}) {
            const std::string kind = sync ? "SyncedFloor" : "Floor";
            benchmark::RegisterBenchmark(("Save/" + kind + "/" + fc->name).c_str(), [fc, sync](benchmark::State &state) {
                for (auto _ : state)
                    if (!writeFloor(fc->scratch, fc->bytes, sync))
                        state.SkipWithError("the write failed");
            })->Unit(benchmark::kMillisecond);
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nratio = Ondara / floor; Read/OldSplitFloor is the old read floor (lists of QByteArray), no floor\n");
    std::printf("%-30s %12s %12s %8s\n", "case", "Ondara ms", "floor ms", "ratio");
    for (const auto &[group, floor] : {std::pair{"Read", "Floor"}, std::pair{"Read", "OldSplitFloor"},
                                       std::pair{"Save", "Floor"},
                                       std::pair{"Save", "SyncedFloor"}}) {
        for (const auto &c : cases) {
            const std::string g(group);
            const auto a = reporter.times.find(g + "/Ondara/" + c->name);
            const auto b = reporter.times.find(g + "/" + floor + "/" + c->name);
            if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
                continue;
            std::printf("%-30s %12.3f %12.3f %8.2f\n", (g + "/" + floor + "/" + c->name).c_str(), a->second,
                        b->second, a->second / b->second);
        }
    }
    return 0;
}
