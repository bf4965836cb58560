// Redraw cost of the graph window and of the weekly chart, each next to a
// plain drawing of the same picture: one QPainter on one QImage, no picture
// surface in between, each value computed once. The graph's reference draws
// what the window draws (grid lines and labels thinned, per-column ranges
// where a day is narrower than 4 pixels), checked pixel for pixel once before
// timing; the old reference, which drew every grid line and label (a
// different picture from N = 200 on), runs beside it only for comparison.
// The program fails when a reference picture differs. A summary of the
// ratios is printed after the benchmark table.

#include "bench/summaryreporter.h"
#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "tests/fakehost.h"
#include "views/curveview.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h" // fgrphset.h needs the complete type
#include "views/weekpicture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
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

// One day as the reference keeps it: the physical, emotional, intellectual
// value and their mean, and the bar's red, green and blue channel.
struct ReferenceDay
{
    double v[4];
    int channel[3];
};

struct GraphCase
{
    std::string name;
    QSize size; // client size
    int halfSpan;
    std::unique_ptr<FGrph> window;
    FGrph::Geometry geometry;
    int32_t firstDay = 0;
    QFont font;
    QColor background;
    // The reference's own values of days 0 .. 2N, computed once when the case
    // is made, as the window keeps its values between redraws.
    std::vector<ReferenceDay> days;
    QImage reference;
    QImage everyLine; // the old reference's picture
    int differing = 0;    // pixels where the reference differs from the window
    int differingOld = 0; // the same for the old every-line drawing
};

std::vector<ReferenceDay> referenceDays(int32_t firstDay, int n)
{
    std::vector<ReferenceDay> days(size_t(2 * n + 1));
    const int periods[3] = {23, 28, 33};
    for (size_t i = 0; i < days.size(); ++i) {
        ReferenceDay &d = days[i];
        for (int j = 0; j < 3; ++j) {
            d.v[j] = std::sin(CycleConstant / periods[j] * (firstDay % periods[j] + int(i)));
            d.channel[j] = RoundHalfEven((RoundHalfEven(d.v[j]) + 10) * 255 / 20.0);
        }
        d.v[3] = ((d.v[0] + d.v[1]) + d.v[2]) / 3;
    }
    return days;
}

// Every how many days a grid line and a label go: 1, 2, 5, 10, 20, 50 ...
// days, the smallest that keeps lines 4 pixels apart, and labels the width
// of "00" plus 2 pixels apart, on lines.
int stepOfAtLeast(double atLeast)
{
    for (int step = 1;; step *= 10) {
        for (int m : {1, 2, 5}) {
            if (step * m >= atLeast || step * m > (1 << 28))
                return step * m;
        }
    }
}

// The graph window's picture (every curve, the bars, labels on the zero
// line) drawn straight into an image: one QPainter, one painter call per
// primitive. Days 4 pixels wide or more: a box per day and a line per day and
// curve. Narrower days: per pixel column, a bar of the column's average
// colour and, per curve, the rows its polyline crosses in the column (a
// pixel taller at both ends; every fourth column puts a different curve on
// top), each one filled rectangle one pixel wide. Then the grid, thinned to
// lines 4 pixels apart and labels that do not touch, and the borders.
void drawReferenceGraph(GraphCase &c)
{
    const FGrph::Geometry &g = c.geometry;
    const BiorhythmState &s = bio();
    const std::vector<ReferenceDay> &v = c.days;
    QImage &image = c.reference;
    image.fill(c.background);
    QPainter p(&image);
    const int cells = 2 * g.N;
    const auto column = [&](int i) { return RoundHalfEven(g.L + i * g.S); };
    const auto y = [&](double value) { return g.M - g.A * value; };
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    const QColor colors[4] = {toQColor(s.CurveColors[0]), toQColor(s.CurveColors[1]), toQColor(s.CurveColors[2]),
                              toQColor(s.CurveColors[3])};
    // Rows y1 to y2 of column x, both rounded and included.
    const auto span = [&](int x, double y1, double y2, const QColor &color) {
        int from = RoundHalfEven(y1), to = RoundHalfEven(y2);
        if (from > to)
            std::swap(from, to);
        p.fillRect(QRect(x, from, 1, to - from + 1), color);
    };

    if (g.S < 4) {
        const int last = int(std::ceil(g.right())) - 1;
        for (int x = g.L + 1; x <= last; ++x) {
            const int from = std::clamp(int(std::floor((x - g.L) / g.S)), 0, cells - 1);
            const int to = std::clamp(int(std::ceil((x + 1 - g.L) / g.S)) - 1, from, cells - 1);
            int sum[3] = {0, 0, 0};
            for (int i = from; i <= to; ++i)
                for (int k = 0; k < 3; ++k)
                    sum[k] += v[i].channel[k];
            const double count = to - from + 1;
            span(x, top, bottom,
                 QColor(RoundHalfEven(sum[0] / count), RoundHalfEven(sum[1] / count), RoundHalfEven(sum[2] / count)));
        }
        // The rows each curve crosses in each column: the part of every
        // segment over each column it passes.
        const int first = int(std::floor(g.x(0)));
        const int columns = int(std::floor(g.right())) - first + 1;
        const int order[4] = {3, 0, 1, 2}; // drawn mean first, then the cycles
        std::vector<std::array<double, 8>> range(static_cast<size_t>(columns)); // lo, hi of order[0] .. order[3]
        std::vector<std::array<bool, 4>> set(static_cast<size_t>(columns));
        for (int k = 0; k < 4; ++k) {
            const int curve = order[k];
            double xa = g.x(0), ya = y(v[0].v[curve]);
            for (int i = 1; i <= cells; ++i) {
                const double xb = g.x(i), yb = y(v[i].v[curve]);
                const int qb = std::min(int(std::floor(xb)), first + columns - 1);
                for (int q = int(std::floor(xa)); q <= qb; ++q) {
                    const double t0 = std::clamp((q - xa) / (xb - xa), 0.0, 1.0);
                    const double t1 = std::clamp((q + 1 - xa) / (xb - xa), 0.0, 1.0);
                    const double y0 = ya + (yb - ya) * t0, y1 = ya + (yb - ya) * t1;
                    double &lo = range[size_t(q - first)][2 * k];
                    double &hi = range[size_t(q - first)][2 * k + 1];
                    bool &known = set[size_t(q - first)][k];
                    lo = known ? std::min({lo, y0, y1}) : std::min(y0, y1);
                    hi = known ? std::max({hi, y0, y1}) : std::max(y0, y1);
                    known = true;
                }
                xa = xb;
                ya = yb;
            }
        }
        for (int q = 0; q < columns; ++q) {
            const int x = first + q;
            const int owner = ((x - g.L) % 4 + 4) % 4;
            for (int k = 0; k < 4; ++k) {
                if (k != owner && set[q][k])
                    span(x, range[q][2 * k] - 1, range[q][2 * k + 1] + 1, colors[order[k]]);
            }
            if (set[q][owner])
                span(x, range[q][2 * owner] - 1, range[q][2 * owner + 1] + 1, colors[order[owner]]);
        }
    } else {
        for (int i = 0; i < cells; ++i)
            p.fillRect(QRect(QPoint(column(i) + 1, bottom), QPoint(column(i + 1) - 1, top)).normalized(),
                       QColor(v[i].channel[0], v[i].channel[1], v[i].channel[2]));
        p.setPen(picturePen(colors[3], 2, Qt::SolidLine));
        for (int i = 1; i <= cells; ++i)
            p.drawLine(QLineF(float(g.x(i - 1)), float(y(v[i - 1].v[3])), float(g.x(i)), float(y(v[i].v[3]))));
        const Qt::PenStyle styles[3] = {Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine};
        for (int j = 0; j < 3; ++j) {
            p.setPen(picturePen(colors[j], 1, styles[j]));
            for (int i = 1; i <= cells; ++i) {
                const float x0 = float(g.x(i - 1)), y0 = float(y(v[i - 1].v[j]));
                const float x1 = float(g.x(i)), y1 = float(y(v[i].v[j]));
                for (int d = -1; d <= 1; ++d)
                    p.drawLine(QLineF(x0 + d, y0 + d, x1 + d, y1 + d));
            }
        }
    }

    const int right = column(cells);
    const QFontMetricsF metrics(c.font, &image);
    const int lineStep = stepOfAtLeast(4 / g.S);
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("00"));
    const int labelStep = lineStep * stepOfAtLeast((labelWidth + 2) / g.S / lineStep);
    p.setPen(picturePen(Qt::black, 1, Qt::SolidLine));
    p.drawLine(QLineF(g.L, g.M, right, g.M));
    p.setPen(picturePen(QColor(150, 150, 150), 1, Qt::SolidLine));
    for (int i = 0; i <= cells; ++i) {
        if (i == 0 || i == cells || (i - g.N) % lineStep == 0)
            p.drawLine(QLineF(column(i), bottom, column(i), top));
    }
    p.setFont(c.font);
    p.setPen(Qt::black);
    const QDate first = dateFromSerial(s.CalcDate - g.N);
    for (int i = 0; i < cells; ++i) {
        if ((i - g.N) % labelStep == 0)
            p.drawText(QPointF(column(i), g.M + metrics.ascent()),
                       QStringLiteral("%1").arg(first.addDays(i).day(), 2, 10, QLatin1Char('0')));
    }
    p.setPen(picturePen(Qt::black, 2, Qt::SolidLine));
    p.drawLine(QLineF(column(g.N), bottom, column(g.N), top));
    p.drawLine(QLineF(g.L, bottom, right, bottom));
    p.drawLine(QLineF(g.L, top, right, top));
}

// The old reference, kept only to show the figure it gave: every grid line
// and every label whatever the day width, and the values computed again on
// every redraw. From about N = 200 it is a different picture from the
// window's, so its time is no measure of the window's.
void drawEveryLineGraph(GraphCase &c)
{
    const FGrph::Geometry &g = c.geometry;
    const BiorhythmState &s = bio();
    QImage &image = c.everyLine;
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
    FakeHost host;

    // The windows are never shown: a hidden window lays itself out on its
    // first redraw after being resized.
    std::vector<std::unique_ptr<GraphCase>> graphs;
    bool sameGraphs = true;
    const QSize defaultSize = FGrph(host).sizeHint();
    for (const auto &[label, size] : {std::pair{std::string("default"), defaultSize},
                                      std::pair{std::string("1920x1080"), QSize(1920, 1080)}}) {
        for (int n : {20, 200, 800, 2000, 32787}) {
            setPerson(n - 20);
            auto c = std::make_unique<GraphCase>();
            c->name = label + "/N:" + std::to_string(n);
            c->size = size;
            c->halfSpan = n;
            c->window = std::make_unique<FGrph>(host);
            c->window->setMinimumSize(0, 0);
            c->window->resize(size);
            c->window->Aggiorna();
            c->geometry = c->window->graphGeometry();
            c->firstDay = c->window->firstDrawnDay();
            c->font = c->window->Picture1->drawFont();
            c->background = c->window->Picture1->BackColor;
            c->days = referenceDays(c->firstDay, c->geometry.N);
            c->reference = QImage(c->window->Picture1->image().size(), QImage::Format_RGB32);
            c->everyLine = c->reference;
            // Both drawings are compared once with the window's picture: the
            // reference must draw the same picture, pixel for pixel.
            drawReferenceGraph(*c);
            drawEveryLineGraph(*c);
            c->differing = differingPixels(c->window->Picture1->image(), c->reference);
            c->differingOld = differingPixels(c->window->Picture1->image(), c->everyLine);
            std::printf("check Graph/%-22s S %8.4f: reference %s (%d pixels differ); "
                        "old every-line drawing: %d pixels differ\n",
                        c->name.c_str(), c->geometry.S, c->differing == 0 ? "identical" : "DIFFERENT", c->differing,
                        c->differingOld);
            sameGraphs = sameGraphs && c->differing == 0;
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
            // Pixels where the window's picture and the reference differ: 0.
            state.counters["diff_px"] = gc->differing;
        })->Unit(benchmark::kMillisecond);
        // Dragging: each redraw shows the period a day further; the reference
        // computes the values of all its days again.
        benchmark::RegisterBenchmark(("Graph/FGrphMoved/" + gc->name).c_str(), [gc](benchmark::State &state) {
            setPerson(gc->halfSpan - 20);
            int pan = 0;
            for (auto _ : state)
                gc->window->view()->moveTo(++pan);
            gc->window->view()->moveTo(0);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Graph/ReferenceMoved/" + gc->name).c_str(), [gc](benchmark::State &state) {
            setPerson(gc->halfSpan - 20);
            int pan = 0;
            for (auto _ : state) {
                ++pan;
                gc->days = referenceDays(gc->firstDay + pan, gc->geometry.N);
                drawReferenceGraph(*gc);
                benchmark::DoNotOptimize(gc->reference.constBits());
            }
            gc->days = referenceDays(gc->firstDay, gc->geometry.N);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Graph/OldEveryLine/" + gc->name).c_str(), [gc](benchmark::State &state) {
            setPerson(gc->halfSpan - 20);
            for (auto _ : state) {
                drawEveryLineGraph(*gc);
                benchmark::DoNotOptimize(gc->everyLine.constBits());
            }
            state.counters["diff_px"] = gc->differingOld;
        })->Unit(benchmark::kMillisecond);
    }

    std::vector<std::unique_ptr<WeekCase>> weeks;
    setPerson(0);
    const QSize weekDefault = FGrphSet(host).sizeHint();
    for (const auto &[label, size] : {std::pair{std::string("default"), weekDefault},
                                      std::pair{std::string("1920x1080"), QSize(1920, 1080)}}) {
        auto c = std::make_unique<WeekCase>();
        c->name = label;
        c->size = size;
        c->window = std::make_unique<FGrphSet>(host);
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

    std::printf("\nratio = window / reference; the old every-line drawing is not the same picture from N = 200\n");
    std::printf("%-28s %11s %13s %8s %15s %10s %12s\n", "case", "window ms", "reference ms", "ratio", "old every-line",
                "old ratio", "old diff px");
    const auto at = [&](const std::string &name) { return reporter.time(name); };
    for (const auto &c : graphs) {
        const double window = at("Graph/FGrph/" + c->name);
        const double reference = at("Graph/Reference/" + c->name);
        const double old = at("Graph/OldEveryLine/" + c->name);
        if (window <= 0 || reference <= 0)
            continue;
        std::printf("%-28s %11.3f %13.3f %8.2f", ("Graph/" + c->name).c_str(), window, reference, window / reference);
        if (old > 0)
            std::printf(" %15.3f %10.2f %12d\n", old, window / old, c->differingOld);
        else
            std::printf("\n");
    }
    std::printf("\nmoved by a day (a drag): the values of the shown days computed again at each redraw\n");
    std::printf("%-28s %11s %13s %8s\n", "case", "window ms", "reference ms", "ratio");
    for (const auto &c : graphs) {
        const double window = at("Graph/FGrphMoved/" + c->name);
        const double reference = at("Graph/ReferenceMoved/" + c->name);
        if (window > 0 && reference > 0)
            std::printf("%-28s %11.3f %13.3f %8.2f\n", ("Graph/" + c->name).c_str(), window, reference,
                        window / reference);
    }
    for (const auto &c : weeks) {
        const double window = at("Week/FGrphSet/" + c->name);
        const double reference = at("Week/Reference/" + c->name);
        if (window > 0 && reference > 0)
            std::printf("%-28s %11.3f %13.3f %8.2f\n", ("Week/" + c->name).c_str(), window, reference,
                        window / reference);
    }
    std::printf("reference pictures identical to the window's: %s\n", sameGraphs ? "yes" : "NO");
    return sameGraphs ? 0 : 1;
}
