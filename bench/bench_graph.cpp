// Redraw cost of the graph window and of the weekly chart, each next to a
// plain drawing of the same picture: one QPainter on one QImage, no picture
// surface in between. The two run in the same process, and a summary of the
// ratios is printed after the benchmark table.

#include "bench/summaryreporter.h"
#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h" // fgrphset.h needs the complete type
#include "views/weekpicture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const QDate CalcDate(2024, 3, 15);
const QDate BirthDate(1981, 12, 25);

void setPerson(int daysAround)
{
    BiorhythmState &s = bio();
    s = BiorhythmState{};
    ApplyStartupValues(s, serialFromDate(CalcDate));
    s.PersonName = QStringLiteral("Anna");
    s.BirthDate = serialFromDate(BirthDate);
    s.DaysAround = int16_t(daysAround);
    s.StartDayNumber = ComputeStartDayNumber(s);
}

QPen picturePen(const QColor &color, int width, Qt::PenStyle style)
{
    return QPen(QBrush(color), std::max(width, 1), style,
                style == Qt::SolidLine && width <= 1 ? Qt::SquareCap : Qt::FlatCap);
}

// --- graph -------------------------------------------------------------------

struct GraphCase
{
    std::string name;
    QSize size; // client size
    int halfSpan;
    std::unique_ptr<FGrph> window;
    FGrph::Geometry geometry;
    int32_t firstDay = 0;
    QFont font;
    QImage reference;
};

// The graph window's picture with every curve, the bars and the labels on
// the zero line, drawn straight into an image the plain way: every day's
// three sines and mean computed once, then one primitive per day and curve,
// every grid line and every label, whatever the day width.
void drawReferenceGraph(GraphCase &c)
{
    const FGrph::Geometry &g = c.geometry;
    const BiorhythmState &s = bio();
    QImage &image = c.reference;
    image.fill(Qt::white);
    QPainter p(&image);
    const int days = 2 * g.N + 1;
    std::vector<std::array<double, 4>> v(static_cast<size_t>(days)); // physical, emotional, intellectual, mean
    const int periods[3] = {23, 28, 33};
    for (int i = 0; i < days; ++i) {
        for (int j = 0; j < 3; ++j)
            v[i][j] = std::sin(CycleConstant / periods[j] * (c.firstDay % periods[j] + i));
        v[i][3] = ((v[i][0] + v[i][1]) + v[i][2]) / 3;
    }
    const auto x = [&](int i) { return g.L + i * g.S; };
    const auto y = [&](int i, int j) { return float(g.M - g.A * v[i][j]); };

    for (int i = 0; i < 2 * g.N; ++i) {
        const auto channel = [](double value) { return RoundHalfEven((RoundHalfEven(value) + 10) * 255 / 20.0); };
        const QColor color(channel(v[i][0]), channel(v[i][1]), channel(v[i][2]));
        p.fillRect(QRect(QPoint(RoundHalfEven(x(i) + 1), g.M + g.A), QPoint(RoundHalfEven(x(i + 1) - 1), g.M - g.A))
                       .normalized(),
                   color);
    }

    p.setPen(picturePen(toQColor(s.CurveColors[3]), 2, Qt::SolidLine));
    for (int i = 1; i < days; ++i)
        p.drawLine(QLineF(float(x(i - 1)), y(i - 1, 3), float(x(i)), y(i, 3)));

    const struct
    {
        Qt::PenStyle style;
        StoredColor color;
    } cycles[] = {{Qt::DashLine, s.CurveColors[0]},
                  {Qt::DashDotLine, s.CurveColors[1]},
                  {Qt::DashDotDotLine, s.CurveColors[2]}};
    for (int j = 0; j < 3; ++j) {
        p.setPen(picturePen(toQColor(cycles[j].color), 1, cycles[j].style));
        for (int i = 1; i < days; ++i) {
            const float x0 = float(x(i - 1)), y0 = y(i - 1, j), x1 = float(x(i)), y1 = y(i, j);
            for (int d = -1; d <= 1; ++d)
                p.drawLine(QLineF(x0 + d, y0 + d, x1 + d, y1 + d));
        }
    }

    const double right = g.right();
    p.setPen(picturePen(Qt::black, 1, Qt::SolidLine));
    p.drawLine(QLineF(g.L, g.M, right, g.M));
    p.setPen(picturePen(QColor(150, 150, 150), 1, Qt::SolidLine));
    for (int i = 0; i < days; ++i)
        p.drawLine(QLineF(x(i), g.M + g.A, x(i), g.M - g.A));
    p.setFont(c.font);
    p.setPen(Qt::black);
    const double ascent = QFontMetricsF(c.font, &image).ascent();
    const QDate first = dateFromSerial(s.CalcDate - g.N);
    for (int i = 0; i < 2 * g.N; ++i)
        p.drawText(QPointF(x(i), g.M + ascent), QStringLiteral("%1").arg(first.addDays(i).day(), 2, 10, QLatin1Char('0')));
    p.setPen(picturePen(Qt::black, 2, Qt::SolidLine));
    p.drawLine(QLineF(x(g.N), g.M + g.A, x(g.N), g.M - g.A));
    p.drawLine(QLineF(g.L, g.M + g.A, right, g.M + g.A));
    p.drawLine(QLineF(g.L, g.M - g.A, right, g.M - g.A));
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// --- weekly chart ------------------------------------------------------------

struct WeekCase
{
    std::string name;
    QSize size;
    std::unique_ptr<FGrphSet> window;
    std::array<QImage, 4> reference;
};

// The four weekly pictures: two bars a day, the label, the grid with the
// weekday names, the borders and the box on the calculation date's column.
void drawReferenceWeek(WeekCase &c)
{
    const BiorhythmState &s = bio();
    const int periods[3] = {23, 28, 33};
    const char *const labels[] = {"MEDIA", "FISICO", "EMOTIVO", "INTELLETTIVO"};
    const std::array<StoredColor, 4> &colors = c.window->chartColors();
    for (int n = 0; n < 4; ++n) {
        QImage &image = c.reference[n];
        image.fill(Qt::white);
        QPainter p(&image);
        const PictureBox *pic = c.window->Picture1[n];
        QFont font = pic->drawFont();
        const int Wp = image.width(), Hp = image.height();
        const int L = RoundHalfEven(Wp / 40.0);
        const int top = RoundHalfEven(Hp / 40.0);
        const int A = RoundHalfEven((Hp - 2 * top) / 2.0 - 200 / 15.0);
        const int B = top + A;
        const int W = RoundHalfEven((Wp - 2 * L - 200 / 15.0) / 7);
        for (int i = 0; i < 7; ++i) {
            for (double h : {0.0, 0.5}) {
                double v[3];
                for (int j = 0; j < 3; ++j)
                    v[j] = std::sin(CycleConstant / periods[j] * ((c.window->weekDayCount() % periods[j] + i) + h));
                const double u = n == 0 ? ((v[0] + v[1]) + v[2]) / 3 : v[n - 1];
                const double x = L + (i + h) * W;
                p.fillRect(QRect(QPoint(RoundHalfEven(x), RoundHalfEven(B - A * u)),
                                 QPoint(RoundHalfEven(x + W / 2.0), B))
                               .normalized(),
                           toQColor(colors[DayClass(u)]));
            }
        }
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        const QFontMetricsF bold(font, &image);
        const QString label = QString::fromLatin1(labels[n]);
        p.drawText(QPointF(Wp / 2.0 - bold.horizontalAdvance(label) / 2, B + A + bold.ascent()), label);
        const double namesRow = B + A + bold.height();
        font.setBold(false);
        PictureBox scratch;
        scratch.setDrawFont(font);
        const QStringList names = fitWeekdayNames(&scratch, W);
        font = scratch.drawFont();
        p.setFont(font);
        const QFontMetricsF normal(font, &image);
        p.setPen(picturePen(Qt::black, 1, Qt::SolidLine));
        p.drawLine(QLineF(L, B, L + 7 * W, B));
        for (int i = 0; i < 7; ++i) {
            p.setPen(picturePen(QColor(150, 150, 150), 1, Qt::SolidLine));
            p.drawLine(QLineF(L + i * W, B + A, L + i * W, B - A));
            p.setPen(Qt::black);
            p.drawText(QPointF(L + i * W, namesRow + normal.ascent()), names[i]);
        }
        p.setPen(picturePen(QColor(150, 150, 150), 1, Qt::SolidLine));
        p.drawLine(QLineF(L + 7 * W, B + A, L + 7 * W, B - A));
        p.setPen(picturePen(Qt::black, 2, Qt::SolidLine));
        p.drawLine(QLineF(L, B + A, L, B - A));
        p.drawLine(QLineF(L, B + A, L + 7 * W, B + A));
        p.drawLine(QLineF(L, B - A, L + 7 * W, B - A));
        const int col = weekdayMondayFirst(s.CalcDate);
        QPen outline = picturePen(toQColor(ColorBlue), 2, Qt::SolidLine);
        outline.setJoinStyle(Qt::MiterJoin);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(L + (col - 1) * W, B + A), QPoint(L + col * W, B - A)).normalized().adjusted(0, 0, -1, -1));
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The windows are never shown: a hidden window lays itself out on its
    // first redraw after being resized.
    std::vector<std::unique_ptr<GraphCase>> graphs;
    const QSize defaultSize = FGrph().sizeHint();
    for (const auto &[label, size] : {std::pair{std::string("default"), defaultSize},
                                      std::pair{std::string("1920x1080"), QSize(1920, 1080)}}) {
        for (int n : {20, 200, 800, 2000, 32787}) {
            setPerson(n - 20);
            auto c = std::make_unique<GraphCase>();
            c->name = label + "/N:" + std::to_string(n);
            c->size = size;
            c->halfSpan = n;
            c->window = std::make_unique<FGrph>();
            c->window->setMinimumSize(0, 0);
            c->window->resize(size);
            c->window->Aggiorna();
            c->geometry = c->window->graphGeometry();
            c->firstDay = c->window->firstDrawnDay();
            c->font = c->window->Picture1->drawFont();
            c->reference = QImage(c->window->Picture1->image().size(), QImage::Format_RGB32);
            graphs.push_back(std::move(c));
        }
    }
    setPerson(0);

    for (auto &c : graphs) {
        GraphCase *gc = c.get();
        benchmark::RegisterBenchmark(("Graph/FGrph/" + gc->name).c_str(), [gc](benchmark::State &state) {
            setPerson(gc->halfSpan - 20);
            for (auto _ : state)
                gc->window->Aggiorna();
            state.counters["diff_px"] = 0;
            state.counters["days"] = 2 * gc->geometry.N + 1;
            state.counters["S"] = gc->geometry.S;
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Graph/Reference/" + gc->name).c_str(), [gc](benchmark::State &state) {
            setPerson(gc->halfSpan - 20);
            for (auto _ : state) {
                drawReferenceGraph(*gc);
                benchmark::DoNotOptimize(gc->reference.constBits());
            }
            state.counters["days"] = 2 * gc->geometry.N + 1;
            state.counters["S"] = gc->geometry.S;
            // Pixels where the window's picture and the plain drawing differ.
            state.counters["diff_px"] = differingPixels(gc->window->Picture1->image(), gc->reference);
        })->Unit(benchmark::kMillisecond);
    }

    std::vector<std::unique_ptr<WeekCase>> weeks;
    setPerson(0);
    const QSize weekDefault = FGrphSet().sizeHint();
    for (const auto &[label, size] : {std::pair{std::string("default"), weekDefault},
                                      std::pair{std::string("1920x1080"), QSize(1920, 1080)}}) {
        auto c = std::make_unique<WeekCase>();
        c->name = label;
        c->size = size;
        c->window = std::make_unique<FGrphSet>();
        c->window->setMinimumSize(0, 0);
        c->window->resize(size);
        c->window->Form_Resize();
        for (int n = 0; n < 4; ++n)
            c->reference[n] = QImage(c->window->Picture1[n]->image().size(), QImage::Format_RGB32);
        weeks.push_back(std::move(c));
    }
    for (auto &c : weeks) {
        WeekCase *wc = c.get();
        benchmark::RegisterBenchmark(("Week/FGrphSet/" + wc->name).c_str(), [wc](benchmark::State &state) {
            for (auto _ : state)
                wc->window->RedrawAll();
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Week/Reference/" + wc->name).c_str(), [wc](benchmark::State &state) {
            for (auto _ : state) {
                drawReferenceWeek(*wc);
                benchmark::DoNotOptimize(wc->reference[0].constBits());
            }
        })->Unit(benchmark::kMillisecond);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-28s %12s %12s %8s\n", "case", "window ms", "plain ms", "ratio");
    const auto row = [&](const std::string &group, const std::string &window, const std::string &name) {
        const auto a = reporter.times.find(group + "/" + window + "/" + name);
        const auto b = reporter.times.find(group + "/Reference/" + name);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        std::printf("%-28s %12.3f %12.3f %8.2f\n", (group + "/" + name).c_str(), a->second, b->second,
                    a->second / b->second);
    };
    for (const auto &c : graphs)
        row("Graph", "FGrph", c->name);
    for (const auto &c : weeks)
        row("Week", "FGrphSet", c->name);
    return 0;
}
