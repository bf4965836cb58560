// Where a user waits on a large system: opening a .osy of 1,000, 10,000 and
// 32,767 members into the system window as the open command does, and the
// compatibility window and the system graph at full HD with many days, each
// next to a plain reference in the same run (the compatibility window in a
// system of 32,767 members):
//   - open: reading the file and building a plain tree of the same nodes
//     (texts, item data, the five icons made once, the top-level nodes added
//     in one call), shown and laid out;
//   - compatibility: a floor rather than the same picture: every value of
//     the four pictures computed once (2N + 1 days of both persons' cycles
//     and the band signs) and the four pictures filled and written with their
//     texts, no line or band drawn;
//   - system graph: the same picture drawn from its values computed before
//     (a resize of the window, and a redraw at the same size).
// Each runs five times; a summary with the medians, the ratios and the peak
// memory of a fresh program that opens each file follows the table.

#include "bench/benchframe.h"
#include "bench/summaryreporter.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/cycles.h"
#include "core/dates.h"
#include "core/systemmath.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "shell/mdiform1.h"
#include "system/fcomp.h"
#include "system/fgrphmed.h"
#include "system/fproj.h"
#include "system/systemops.h"
#include "views/curvegraph.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const QSize FullHd(1920, 1080);
// The last size, 32,767, is the largest value an int16_t holds. useSystem and writeSystem cast the
// count to that type for SystemCount, so a bigger size here would leave the count and the entries
// in disagreement.
const int OpenSizes[] = {1000, 10000, 32767};

// Carries out the deletions that deleteLater has queued. main never calls exec, and processEvents
// on its own leaves deferred deletions waiting, so without this step closed windows could pile up
// and weigh on the benchmarks that follow.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets the frame lay out and paint what the step just changed.
void settle()
{
    // Three rounds, because handling one event can post another: a resize can lead to a layout
    // request, and the layout to a repaint.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The peak resident memory since the last reset, in MiB.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line reads like "VmHWM:  153600 kB". The name takes six characters, stod skips the
    // blanks and stops before the unit, and the division by 1024 gives 150 MiB. Where no such line
    // is found the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The peak memory of a fresh run of this program that starts, opens the
// file (or builds the reference tree from it) and ends.
double peakOfFreshRun(const char *mode, const QString &path)
{
    QProcess run;
    // The child prints a single number, which is parsed below. A child that takes more than two
    // minutes gives 0, and so does output that is not a number, so a 0 in the summary stands for
    // no measurement.
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
    if (!run.waitForFinished(120000))
        return 0;
    return run.readAllStandardOutput().trimmed().toDouble();
}

// Makes the same names and birth dates on every call, so runs can be compared. The step 7919
// shares no factor with 29000, so the first 29,000 members have different dates, scattered from
// January 1930 to May 2009: member 1 comes 7919 days after the start, member 4 at 31676 % 29000 =
// 2676 days. At 32,767 members the product is about 259 million, well inside an int.
std::vector<SystemEntry> members(int count)
{
    std::vector<SystemEntry> out;
    out.reserve(size_t(count));
    const DaySerial first = serialFromDate(QDate(1930, 1, 1));
    for (int i = 0; i < count; ++i)
        out.push_back({QStringLiteral("Membro %1").arg(i, 5, 10, QLatin1Char('0')), first + (i * 7919) % 29000});
    return out;
}

// Puts a system straight into the shared state, without a file or a system window, for the
// compatibility and graph benchmarks. The entries, their count and the open flag are set together
// because they have to agree.
void useSystem(int count)
{
    BiorhythmState &s = bio();
    s.SystemEntries = members(count);
    s.SystemCount = int16_t(count);
    s.SystemOpen = true;
}

// A .osy of `count` members dated today, so opening it asks nothing.
QString writeSystem(const QString &folder, int count)
{
    // The members go into a copy, so writing the files leaves the program's own state as it was.
    BiorhythmState state = bio();
    state.SystemEntries = members(count);
    state.SystemCount = int16_t(count);
    state.CalcDate = Os::todaySerial();
    const QString path = folder + QStringLiteral("/members%1.osy").arg(count);
    SaveSystemFile(path, state);
    return path;
}

void closeSystem()
{
    CloseSystem(*MDIForm1::instance());
    flushDeletes();
    settle();
}

QWidget *referenceWindow(MDIForm1 &main, const QString &path);

// The plain tree: what a straightforward window builds for the same nodes.
void plainTree(QTreeWidget *tree)
{
    // The image numbers in views and the icons[3] of a member are indexes into this array, so its
    // order is tied to them. Each icon is made once and shared by all the nodes that show it.
    static const char *const names[] = {"ImmGrafico", "ImmStatistica", "ImmPrevisione", "TreeMembro", "ImmSettimana"};
    QIcon icons[5];
    for (int i = 0; i < 5; ++i)
        icons[i] = QIcon(QStringLiteral(":/platform/images/%1.svg").arg(QString::fromLatin1(names[i])));
    struct View
    {
        const char *prefix;
        QString text;
        int image;
    };
    const View views[] = {{"Graf", QStringLiteral("Grafico"), 0},
                          {"Sett", QStringLiteral("Settimanale"), 4},
                          {"Stat", QStringLiteral("Statistiche"), 1},
                          {"Prev", QStringLiteral("Previsioni"), 2}};
    const BiorhythmState &s = bio();
    QList<QTreeWidgetItem *> top;
    top.reserve(qsizetype(s.SystemEntries.size()));
    // A member is one node with four children, so 32,767 members make 163,835 items. The data
    // roles hold the kind (0 for a member, 1 to 4 for its views), a key, the member's name and its
    // index: the first child of member 0 has the key "GrafMembro 00000".
    for (size_t i = 0; i < s.SystemEntries.size(); ++i) {
        const QString &name = s.SystemEntries[i].Name;
        auto *member = new QTreeWidgetItem;
        member->setText(0, QStringLiteral("Bioritmo di ") + name);
        member->setIcon(0, icons[3]);
        member->setData(0, Qt::UserRole, 0);
        member->setData(0, Qt::UserRole + 1, name);
        member->setData(0, Qt::UserRole + 2, name);
        member->setData(0, Qt::UserRole + 3, int(i));
        for (int v = 0; v < 4; ++v) {
            auto *view = new QTreeWidgetItem(member);
            view->setText(0, views[v].text);
            view->setIcon(0, icons[views[v].image]);
            view->setData(0, Qt::UserRole, v + 1);
            view->setData(0, Qt::UserRole + 1, QString::fromLatin1(views[v].prefix) + name);
            view->setData(0, Qt::UserRole + 2, name);
            view->setData(0, Qt::UserRole + 3, int(i));
        }
        top.push_back(member);
    }
    // The items are built detached and handed over in one call, so the tree handles one insertion
    // instead of thousands. From here on the tree owns the members, and each member owns its four
    // children.
    tree->addTopLevelItems(top);
}

// The file read and the plain tree shown in a window of the frame.
QWidget *referenceWindow(MDIForm1 &main, const QString &path)
{
    // The file is read into a state of its own and only its members move to the shared state,
    // where plainTree looks for them. They stay there after the window closes, so the open
    // benchmark clears them itself.
    BiorhythmState read;
    ReadSystemFile(path, read);
    bio().SystemEntries = std::move(read.SystemEntries);
    auto *window = new QWidget;
    window->resize(510, 558);
    auto *tree = new QTreeWidget(window);
    tree->setGeometry(8, 8, 265, 481);
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(32, 32));
    plainTree(tree);
    main.addChild(window, true);
    window->show();
    return window;
}

// Sets the range of days before the window is built, then brings the window to full HD and chooses
// two different persons. setCurrentIndex does not emit activated, which Qt keeps for a choice made
// by the user, so the signal is emitted by hand. The caller has to close the window.
FComp *openCompat(MDIForm1 &main, int daysAround)
{
    bio().DaysAround = int16_t(daysAround);
    auto *w = new FComp;
    main.addChild(w, false);
    w->show();
    ChildWindow::moveOuter(w, QPoint(0, 0));
    ChildWindow::setOuterSize(w, FullHd);
    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    w->Combo2->setCurrentIndex(1);
    emit w->Combo2->activated(1);
    settle();
    return w;
}

// The compatibility reference: each value of the four pictures once, the
// pictures filled and their texts written.
void compatReference(std::vector<QImage> &pictures, int32_t first, int32_t second, int n, const QFont &font)
{
    const int steps = 2 * n;
    const CyclePhases a(first);
    const CyclePhases b(second);
    // Eight values a day: three cycles for each of two persons, and two band values. With n = 193
    // there are 387 days and 3,096 values. The size must match what the loop writes, since it goes
    // through a bare pointer.
    std::vector<double> values(size_t(8 * (steps + 1)));
    double *v = values.data();
    for (int d = 0; d <= steps; ++d) {
        for (int c = 0; c < 3; ++c) {
            *v++ = a.value(c, d);
            *v++ = b.value(c, d);
        }
        *v++ = CompatBandChannel(PeriodPhysical, first % 23, d);
        *v++ = CompatBandChannel(PeriodEmotional, second % 28, d);
    }
    // Nothing reads the values, so without this the compiler could leave the whole calculation out
    // of the timed work.
    benchmark::DoNotOptimize(values.data());
    for (QImage &img : pictures) {
        img.fill(QColor(240, 240, 240));
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPointF(20, 20), QStringLiteral("Compatibilità fisica: 91,30%"));
    }
}

FGrphMed *openGraph(MDIForm1 &main, int daysAround)
{
    bio().DaysAround = int16_t(daysAround);
    auto *w = new FGrphMed;
    main.addChild(w, false);
    w->show();
    ChildWindow::moveOuter(w, QPoint(0, 0));
    ChildWindow::setOuterSize(w, FullHd);
    settle();
    return w;
}

// Keeps the median of the repetitions of each benchmark for the summary.
class MedianReporter : public SummaryReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        SummaryReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A fresh run that opens one file and reports its peak memory.
    const std::string peakMode = argc == 3 ? argv[1] : "";
    // A peak run has two arguments of its own that the benchmark library would reject as
    // unrecognized, so the library is not initialized for it.
    const bool peakRun = peakMode == "--peak-open" || peakMode == "--peak-reference";
    if (!peakRun) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
    }
    // The order matters: the platform and the settings folder must be in the environment before
    // QApplication starts, and the program folder and screen size are set before the frame is
    // built. home is declared first and so destroyed last, after the frame and the application.
    QTemporaryDir home;
    BenchFrame::prepareEnvironment(home);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    BenchFrame::prepareProgram(home, FullHd);
    MDIForm1 main;
    main.resize(FullHd + QSize(40, 120));
    main.show();
    main.Form_Load({});
    settle();

    if (peakRun) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        if (peakMode == "--peak-open")
            main.OpenSystemFile(path);
        else
            referenceWindow(main, path);
        settle();
        std::printf("%.1f\n", peakMiB());
        return 0;
    }

    // The files stay in the temporary home until main returns, because the fresh runs that measure
    // memory open them again after the benchmarks.
    std::map<int, QString> files;
    for (int count : OpenSizes) {
        const QString path = writeSystem(home.path(), count);
        files[count] = path;
        const std::string size = std::to_string(count);
        // The lambda runs later, from RunSpecifiedBenchmarks, when this loop is over. That is why
        // path and count are captured by value, while the frame, which lives as long as main does,
        // is captured by reference.
        benchmark::RegisterBenchmark(("Open/FProj/" + size).c_str(), [&main, path, count](benchmark::State &state) {
            for (auto _ : state) {
                main.OpenSystemFile(path);
                settle();
                // The check and the close stay out of the timing. A wrong count marks the run as
                // an error, and the reporter skips such runs, so its time does not reach the
                // summary.
                state.PauseTiming();
                if (bio().SystemCount != count)
                    state.SkipWithError("members missing");
                closeSystem();
                state.ResumeTiming();
            }
        })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
        benchmark::RegisterBenchmark(("Open/Reference/" + size).c_str(), [&main, path](benchmark::State &state) {
            for (auto _ : state) {
                QWidget *window = referenceWindow(main, path);
                settle();
                state.PauseTiming();
                ChildWindow::close(window);
                bio().SystemEntries.clear();
                flushDeletes();
                settle();
                state.ResumeTiming();
            }
        })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
    }

    // The compatibility window and the system graph at full HD.
    const int CompatDays[] = {0, 193, 1000, 5000, 32767};
    for (int days : CompatDays) {
        const std::string n = std::to_string(days);
        benchmark::RegisterBenchmark(("Compat/FComp/choice/days:" + n).c_str(), [&main, days](benchmark::State &state) {
            useSystem(32767);
            FComp *w = openCompat(main, days);
            int k = 0;
            for (auto _ : state) {
                // Goes 1, 2, 1, 2 and so on, both different from the first person at 0, so from
                // the second iteration on the choice differs from the one before.
                const int position = 1 + (k++ & 1);
                w->Combo2->setCurrentIndex(position);
                emit w->Combo2->activated(position);
                w->Picture1[0]->image();
                settle();
            }
            ChildWindow::close(w);
            flushDeletes();
        })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
        benchmark::RegisterBenchmark(("Compat/FComp/resize/days:" + n).c_str(), [&main, days](benchmark::State &state) {
            useSystem(32767);
            FComp *w = openCompat(main, days);
            int k = 0;
            for (auto _ : state) {
                // The window opens at 1920 x 1080. Even turns set 1900 x 1064 and odd turns the
                // full size again, so every turn is a real change of size.
                ChildWindow::setOuterSize(w, FullHd - QSize(k & 1 ? 0 : 20, k & 1 ? 0 : 16));
                ++k;
                w->Picture1[0]->image();
                settle();
            }
            ChildWindow::close(w);
            flushDeletes();
        })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
        benchmark::RegisterBenchmark(("Compat/Reference/days:" + n).c_str(), [&main, days](benchmark::State &state) {
            useSystem(32767);
            FComp *w = openCompat(main, days);
            // The size, the font and both persons come from a real window, which is closed before
            // the loop. The reference so works on the window's own inputs, without any of the
            // window's work in its time.
            std::vector<QImage> pictures(4, QImage(w->Picture1[0]->size(), QImage::Format_RGB32));
            const QFont font = w->Picture1[0]->drawFont();
            const int32_t a = w->personDays()[0];
            const int32_t b = w->personDays()[1];
            const int steps = w->stepCount();
            ChildWindow::close(w);
            flushDeletes();
            for (auto _ : state)
                compatReference(pictures, a, b, steps, font);
        })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
    }

    const int GraphMembers[] = {1000, 32767};
    for (int count : GraphMembers) {
        for (int days : {5000, 32767}) {
            const std::string n = std::to_string(count) + "/days:" + std::to_string(days);
            benchmark::RegisterBenchmark(("Graph/FGrphMed/resize/members:" + n).c_str(), [&main, count, days](benchmark::State &state) {
                useSystem(count);
                FGrphMed *w = openGraph(main, days);
                int k = 0;
                for (auto _ : state) {
                    ChildWindow::setOuterSize(w, FullHd - QSize(k & 1 ? 0 : 20, k & 1 ? 0 : 16));
                    ++k;
                    w->Picture->image();
                    settle();
                }
                ChildWindow::close(w);
                flushDeletes();
            })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
            benchmark::RegisterBenchmark(("Graph/FGrphMed/redraw/members:" + n).c_str(), [&main, count, days](benchmark::State &state) {
                useSystem(count);
                FGrphMed *w = openGraph(main, days);
                for (auto _ : state) {
                    w->Aggiorna();
                    w->Picture->image();
                }
                ChildWindow::close(w);
                flushDeletes();
            })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
            benchmark::RegisterBenchmark(("Graph/Reference/members:" + n).c_str(), [&main, count, days](benchmark::State &state) {
                useSystem(count);
                FGrphMed *w = openGraph(main, days);
                const CurveGeometry g = w->graphGeometry();
                // The values are grouped once, outside the loop, so that the loop times the
                // drawing alone. Geometry, bounds, background and font are copied while the window
                // still exists, because the loop runs after it has been closed.
                const CurveDays values = GroupCurveDays(w->memberDays(), g.N);
                PictureBox picture;
                picture.setBounds(0, 0, w->Picture->width(), w->Picture->height());
                picture.setBackColor(w->Picture->BackColor);
                picture.setDrawFont(w->Picture->drawFont());
                CurveGraphOptions options;
                options.firstDate = bio().CalcDate - g.N;
                ChildWindow::close(w);
                flushDeletes();
                for (auto _ : state) {
                    DrawCurveGraph(&picture, g, options, values);
                    picture.image();
                }
            })->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);
        }
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark that did not run has the time 0, and ratio turns a reference of 0 into 0.00
    // instead of dividing by it. The names looked up below must be spelled exactly as they were
    // registered.
    const auto t = [&](const std::string &name) { return reporter.time(name); };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::map<int, double> openPeak;
    std::map<int, double> referencePeak;
    for (int count : OpenSizes) {
        // A process's peak does not fall when memory is freed, so after the benchmarks this
        // process could no longer tell one file from another. A new process for each file and mode
        // can.
        openPeak[count] = peakOfFreshRun("--peak-open", files[count]);
        referencePeak[count] = peakOfFreshRun("--peak-reference", files[count]);
    }
    std::printf("\n%-44s %10s %10s %8s %10s\n", "", "ms", "ref ms", "ratio", "peak MiB");
    for (int count : OpenSizes) {
        const std::string size = std::to_string(count);
        const double run = t("Open/FProj/" + size);
        const double ref = t("Open/Reference/" + size);
        std::printf("%-44s %10.1f %10.1f %8.2f %10.0f  (reference %.0f MiB)\n", ("open " + size + " members").c_str(),
                    run, ref, ratio(run, ref), openPeak[count], referencePeak[count]);
    }
    std::printf("  (targets: 32767 members under 500 ms and 150 MiB)\n");
    for (int days : CompatDays) {
        const std::string n = std::to_string(days);
        const double ref = t("Compat/Reference/days:" + n);
        for (const char *what : {"choice", "resize"}) {
            const double run = t("Compat/FComp/" + std::string(what) + "/days:" + n);
            std::printf("%-44s %10.2f %10.2f %8.2f\n", ("compatibility " + std::string(what) + ", days " + n).c_str(),
                        run, ref, ratio(run, ref));
        }
    }
    for (int count : GraphMembers) {
        for (int days : {5000, 32767}) {
            const std::string n = std::to_string(count) + "/days:" + std::to_string(days);
            const double ref = t("Graph/Reference/members:" + n);
            for (const char *what : {"resize", "redraw"}) {
                const double run = t("Graph/FGrphMed/" + std::string(what) + "/members:" + n);
                std::printf("%-44s %10.2f %10.2f %8.2f\n",
                            ("system graph " + std::string(what) + ", " + std::to_string(count) + " members, days "
                             + std::to_string(days))
                                .c_str(),
                            run, ref, ratio(run, ref));
            }
        }
    }
    std::printf("  (targets: every choice and resize under 20 ms)\n");
    return 0;
}
