// Cost of an export: one full web export of a biorhythm at 1920 x 1080 (the
// six files) with where the time goes (drawing the pictures, PNG encoding,
// the page), next to writing the same images with a plain QImage::save in the
// same run; and whole-system exports of 10, 100 and 1,000 members, per member
// against a straightforward member export in the same run, with the longest
// stand-still of the event loop. A summary of the figures is printed after
// the benchmark table.

#include "bench/benchframe.h"
#include "bench/summaryreporter.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/dates.h"
#include "export/fespbio.h"
#include "output/fileprefix.h"
#include "output/summarypage.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "platform/pixwerk.h"
#include "platform/twips.h"
#include "shell/mdiform1.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h" // fgrphset.h needs the complete type

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const QSize FullHdTwips(28800, 16200); // 1920 x 1080 pixels at 96 dots per inch

void setPerson()
{
    BiorhythmState &s = bio();
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serialFromDate(QDate(1981, 12, 25));
    s.CalcDate = serialFromDate(QDate(2024, 3, 15));
    s.SystemOpen = false;
    s.SystemExportMode = false;
    s.StartDayNumber = ComputeStartDayNumber(s);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QSize imagePixels()
{
    const QSize t = FEspBio::imageSizeTwips(0);
    return QSize(Twips::toPixelsX(t.width()), Twips::toPixelsY(t.height()));
}

// The five pictures of one export, drawn as the export draws them.
std::vector<QImage> drawPictures()
{
    Host *host = Host::instance();
    std::vector<QImage> out;
    auto *graph = host->shared<FGrph>(Host::Shared::Graph);
    ChildWindow::moveOuter(graph, QPoint(0, 0));
    ChildWindow::setOuterSize(graph, imagePixels());
    graph->SetCuEncI(true);
    graph->Aggiorna();
    out.push_back(graph->Picture1->image());
    ChildWindow::close(graph);
    auto *week = host->shared<FGrphSet>(Host::Shared::Week);
    ChildWindow::moveOuter(week, QPoint(0, 0));
    ChildWindow::setOuterSize(week, imagePixels());
    week->Form_Resize();
    for (int k = 0; k < 4; ++k)
        out.push_back(week->Picture1[size_t(k)]->image());
    ChildWindow::close(week);
    flushDeletes();
    return out;
}

FEspBio *exportWindow(bool system)
{
    auto *w = Host::instance()->shared<FEspBio>(Host::Shared::Export);
    // Shown, as the user sees it: a hidden log would never lay out its rows.
    ChildWindow::bringToFront(w);
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    w->Check3->setChecked(true);
    w->Combo1->setCurrentIndex(0);
    bio().SystemExportMode = system;
    return w;
}

qint64 folderBytes(const QString &folder, const QString &pattern)
{
    qint64 n = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList({pattern}, QDir::Files))
        n += f.size();
    return n;
}


void setMembers(int members)
{
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemFilePath.clear();
    s.SystemEntries.clear();
    for (int i = 0; i < members; ++i)
        s.SystemEntries.push_back({QStringLiteral("Membro %1").arg(i, 4, 10, QLatin1Char('0')),
                                   serialFromDate(QDate(1950, 1, 1).addDays(i * 97 % 20000))});
    s.SystemCount = int16_t(members);
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The longest gap between two passes of the event loop while it lives: a
// timer asks to run every 10 ms and notes how late it comes, and the most
// memory the process held at those times.
class FreezeMeter
{
public:
    FreezeMeter()
        : m_peakMiB(residentMiB())
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            m_peakMiB = std::max(m_peakMiB, residentMiB());
        });
        m_timer.start(10);
    }
    qint64 longestMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }
    double peakMiB() const { return m_peakMiB; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    double m_peakMiB = 0;
};

// One member the straightforward way: each picture drawn once, encoded and
// written, then the page.
void straightMember(const SystemEntry &member)
{
    BiorhythmState &s = bio();
    s.PersonName = member.Name;
    s.BirthDate = member.BirthDate;
    s.StartDayNumber = ComputeStartDayNumber(s);
    const QString filePrefix = ExportNames::filePrefix(s, 0);
    const QString prefix = QDir(s.ExportDir).filePath(QStringLiteral("straight_") + filePrefix);
    static const char *const names[] = {"grafico.png", "StatoSettimana0.png", "StatoSettimana1.png",
                                        "StatoSettimana2.png", "StatoSettimana3.png"};
    const std::vector<QImage> pictures = drawPictures();
    for (size_t i = 0; i < pictures.size(); ++i)
        Pixwerk::ExportPng(pictures[i], prefix + QLatin1String(names[i]));
    const QByteArray bytes = SummaryPage::bytes(SummaryPage::fromState(s, filePrefix, 0, true, true, Os::todaySerial()));
    SaveFileAtomically(prefix + QStringLiteral("Riepilogo.html"),
                       [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir home;
    BenchFrame::prepareEnvironment(home);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    BenchFrame::prepareProgram(home, FullHdTwips / 15);
    MDIForm1 main;
    main.show();
    main.Form_Load({});
    setPerson();
    const QString exportDir = bio().ExportDir;
    const QString prefix = ExportNames::prefixPath(bio(), ExportNames::filePrefix(bio(), 0));

    const std::vector<QImage> pictures = drawPictures();
    const char *const names[] = {"grafico.png", "StatoSettimana0.png", "StatoSettimana1.png",
                                 "StatoSettimana2.png", "StatoSettimana3.png"};

    benchmark::RegisterBenchmark("Web/FEspBio/six_files", [](benchmark::State &state) {
        setPerson();
        FEspBio *w = exportWindow(false);
        for (auto _ : state) {
            w->Command1_Click();
            flushDeletes();
        }
        state.counters["errors"] = w->errorCount();
        state.counters["files"] = 6;
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("Web/Part/drawing", [](benchmark::State &state) {
        setPerson();
        for (auto _ : state)
            benchmark::DoNotOptimize(drawPictures());
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("Web/Part/png_encoding", [&](benchmark::State &state) {
        for (auto _ : state)
            for (size_t i = 0; i < pictures.size(); ++i)
                Pixwerk::ExportPng(pictures[i], prefix + QLatin1String(names[i]));
        state.counters["png_KiB"] = double(folderBytes(exportDir, QStringLiteral("*.png"))) / 1024;
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("Web/Part/page", [&](benchmark::State &state) {
        setPerson();
        for (auto _ : state) {
            const QByteArray bytes = SummaryPage::bytes(SummaryPage::fromState(
                bio(), ExportNames::filePrefix(bio(), 0), 0, true, true, Os::todaySerial()));
            SaveFileAtomically(prefix + QStringLiteral("Riepilogo.html"),
                               [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
        }
    })->Unit(benchmark::kMillisecond);

    // The reference: the same five images written by QImage::save, as they are.
    benchmark::RegisterBenchmark("Web/Reference/qimage_save", [&](benchmark::State &state) {
        const QString ref = QDir(exportDir).filePath(QStringLiteral("ref_"));
        for (auto _ : state)
            for (size_t i = 0; i < pictures.size(); ++i)
                pictures[i].save(ref + QLatin1String(names[i]), "PNG");
        state.counters["png_KiB"] = double(folderBytes(exportDir, QStringLiteral("ref_*.png"))) / 1024;
    })->Unit(benchmark::kMillisecond);

    // The PNG settings weighed for Pixwerk: zlib effort (the writer's
    // quality, 0 = smallest) and an 8-bit palette, which drawings of a few
    // flat colours allow.
    for (int quality : {-1, 0, 50, 100}) {
        for (bool palette : {false, true}) {
            const std::string name = "Png/quality:" + std::to_string(quality) + (palette ? "/palette" : "/rgb32");
            benchmark::RegisterBenchmark(name.c_str(), [&pictures, quality, palette](benchmark::State &state) {
                qint64 bytes = 0;
                for (auto _ : state) {
                    bytes = 0;
                    for (const QImage &picture : pictures) {
                        QBuffer buffer;
                        buffer.open(QIODevice::WriteOnly);
                        QImageWriter writer(&buffer, "png");
                        writer.setQuality(quality);
                        writer.write(palette ? picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
                                             : picture);
                        bytes += buffer.size();
                    }
                }
                state.counters["png_KiB"] = double(bytes) / 1024;
            })->Unit(benchmark::kMillisecond);
        }
    }

    // The whole system at 10, 100 and 1,000 members, with the longest time
    // the event loop stood still during the run and what the run left in
    // memory. The reference is what a straightforward run costs per member:
    // draw the five pictures once, encode and write them, write the page.
    for (int members : {10, 100, 1000}) {
        const std::string name = "System/FEspBio/members:" + std::to_string(members);
        auto *b = benchmark::RegisterBenchmark(name.c_str(), [members](benchmark::State &state) {
            setMembers(members);
            int32_t errors = 0;
            qint64 longest = 0;
            double rssGrowth = 0;
            double rssPeak = 0;
            for (auto _ : state) {
                FEspBio *w = exportWindow(true);
                const double rssBefore = residentMiB();
                FreezeMeter meter;
                w->Command1_Click();
                longest = std::max(longest, meter.longestMs());
                rssPeak = std::max(rssPeak, meter.peakMiB() - rssBefore);
                errors = w->errorCount();
                flushDeletes();
                rssGrowth = residentMiB() - rssBefore;
                state.counters["log_lines"] = w->List1->count();
            }
            bio().SystemOpen = false;
            state.counters["errors"] = errors;
            state.counters["longest_freeze_ms"] = double(longest);
            state.counters["rss_after_MiB"] = rssGrowth;
            state.counters["rss_peak_MiB"] = rssPeak;
        });
        b->Unit(benchmark::kMillisecond)->Iterations(members >= 1000 ? 1 : members >= 100 ? 2 : 5);
    }

    benchmark::RegisterBenchmark("System/Reference/straight_member", [&](benchmark::State &state) {
        setMembers(10);
        const BiorhythmState &s = bio();
        size_t next = 0;
        for (auto _ : state) {
            straightMember(s.SystemEntries[next++ % s.SystemEntries.size()]);
        }
        bio().SystemOpen = false;
    })->Unit(benchmark::kMillisecond)->MinTime(1.0);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto t = [&](const std::string &name) { return reporter.time(name); };
    const double run = t("Web/FEspBio/six_files");
    const double reference = t("Web/Reference/qimage_save");
    std::printf("\nimages %d x %d (graph), %d x %d (weekly, each)\n", pictures[0].width(), pictures[0].height(),
                pictures[2].width(), pictures[2].height());
    std::printf("%-34s %10s %10s\n", "", "ms", "ms/file");
    std::printf("%-34s %10.1f %10.1f   (target 150 ms)\n", "web export, six files", run, run / 6);
    std::printf("%-34s %10.1f\n", "  drawing the five pictures", t("Web/Part/drawing"));
    std::printf("%-34s %10.1f %10.1f\n", "  PNG encoding (Pixwerk)", t("Web/Part/png_encoding"), t("Web/Part/png_encoding") / 5);
    std::printf("%-34s %10.2f\n", "  summary page", t("Web/Part/page"));
    // The encoding overlaps the drawing and the windows now: the rest can
    // come out small or below zero.
    std::printf("%-34s %10.1f\n", "  rest (run - the three above)",
                run - t("Web/Part/drawing") - t("Web/Part/png_encoding") - t("Web/Part/page"));
    std::printf("%-34s %10.1f %10.1f\n", "reference: QImage::save x 5", reference, reference / 5);
    if (reference > 0)
        std::printf("%-34s %10.2f\n", "PNG encoding / reference", t("Web/Part/png_encoding") / reference);
    const double straight = t("System/Reference/straight_member");
    std::printf("\nwhole-system export (web, all three parts)\n");
    std::printf("%-34s %10s %12s %10s\n", "", "s", "ms/member", "ratio");
    std::printf("%-34s %10s %12.1f\n", "reference: straight, per member", "", straight);
    for (int members : {10, 100, 1000}) {
        const double run = t("System/FEspBio/members:" + std::to_string(members));
        if (run <= 0)
            continue;
        const std::string label = std::to_string(members) + " members";
        std::printf("%-34s %10.2f %12.1f %10.2f   (target 60 ms/member)\n", label.c_str(), run / 1000, run / members,
                    straight > 0 ? run / members / straight : 0.0);
    }
    return 0;
}
