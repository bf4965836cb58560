#include "views/curvegraph.h"

#include "core/systemmath.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QColor GridColor(150, 150, 150);

// Grid lines closer than this many pixels would merge into a grey block.
constexpr double MinimumLineSpacing = 4;
// Room kept between one day label and the next.
constexpr double LabelGap = 2;
// A line per day shows its dash pattern only when the day is wider than a
// dash; narrower days are drawn column by column.
constexpr double DashedDayWidth = 4;
// Bars keep a pixel free on each side of their cell; narrower cells are
// coloured column by column without gaps.
constexpr double NarrowestBarCell = 3;

// A bar channel from its value: round((x + 10) * 255 / 20), 115 for -1, 128
// for 0, 140 for +1.
int barChannel(double x)
{
    return RoundHalfEven((x + 10) * 255 / 20);
}

QColor barColor(const CurveDay &day)
{
    return toQColor(rgbColor(barChannel(day.bar[0]), barChannel(day.bar[1]), barChannel(day.bar[2])));
}

// The steps the grid thins to: 1, 2, 5, 10, 20, 50 ... days.
int niceStep(double atLeast)
{
    for (int step = 1;; step *= 10) {
        for (int m : {1, 2, 5}) {
            if (step * m >= atLeast || step * m > (1 << 28))
                return step * m;
        }
    }
}

class Painter
{
public:
    Painter(PictureBox *picture, const CurveGeometry &geometry, const CurveGraphOptions &options,
            const CurveDays &curveDays)
        : p(picture)
        , g(geometry)
        , o(options)
        , days(curveDays)
    {
    }

    void draw();

private:
    double y(double v) const { return g.M - g.A * v; }
    // The pixel column of day i's grid line. The bars between two lines are
    // placed from the same columns, so that with a real-valued day width
    // every line still touches the bars on both sides.
    int column(int i) const { return RoundHalfEven(g.x(i)); }
    // Days narrower than a dash are drawn as one range per pixel column.
    bool columnMode() const { return g.S < DashedDayWidth; }

    void bars(ColumnCanvas *canvas);
    void meanCurve();
    void cycleCurve(int c, Qt::PenStyle style);
    void curveColumns(ColumnCanvas &canvas);
    void grid();

    using Range = ColumnRange;
    std::vector<Range> columnRanges(int curve) const;

    PictureBox *p;
    const CurveGeometry &g;
    const CurveGraphOptions &o;
    const CurveDays &days;
};

void Painter::draw()
{
    p->Cls();
    p->DrawWidth = 1;
    // Narrow bar cells, and curves whose days are narrower than a dash, go
    // into one buffer of pixel columns, copied into the picture before
    // anything is drawn as lines; bars under curves drawn in columns go
    // there too, as the copy covers the plot.
    const bool barColumns = o.visible[4] && (g.S < NarrowestBarCell || columnMode());
    std::optional<ColumnCanvas> canvas;
    if (barColumns || columnMode())
        canvas.emplace(g.L - 2, int(std::ceil(g.right())) + 2, p->height(), p->BackColor);
    if (o.visible[4])
        bars(barColumns ? &*canvas : nullptr);
    if (columnMode()) {
        curveColumns(*canvas);
        canvas->paintOn(p);
    } else {
        if (canvas)
            canvas->paintOn(p);
        if (o.visible[3]) {
            p->DrawStyle = Qt::SolidLine;
            p->DrawWidth = 2;
            meanCurve();
        }
        p->DrawWidth = 1;
        if (o.visible[0])
            cycleCurve(0, Qt::DashLine);
        if (o.visible[1])
            cycleCurve(1, Qt::DashDotLine);
        if (o.visible[2])
            cycleCurve(2, Qt::DashDotDotLine);
    }
    grid();
    p->DrawStyle = Qt::SolidLine;
}

// The rows a curve's polyline crosses in each pixel column.
std::vector<Painter::Range> Painter::columnRanges(int curve) const
{
    std::vector<double> ys(size_t(2 * g.N + 1));
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = y(curve == 3 ? days[i].mean : days[i].cycle[curve]);
    return PolylineColumnRanges(g.L, g.S, ys);
}

// Days narrower than a dash: each curve is the range of rows its line crosses
// in a pixel column, a pixel taller at both ends, in the order of the lines
// (the mean, then the three cycles), except that every fourth column puts
// one of the four on top: where the ranges overlap, as they do when a column
// spans whole periods, all four stay in sight, woven.
void Painter::curveColumns(ColumnCanvas &canvas)
{
    const int order[4] = {3, 0, 1, 2};
    std::array<std::vector<Range>, 4> ranges;
    std::array<QRgb, 4> colours{};
    for (int k = 0; k < 4; ++k) {
        const int curve = order[k];
        colours[k] = toQColor(o.colors[curve]).rgb();
        if (o.visible[curve])
            ranges[k] = columnRanges(curve);
    }
    const int first = int(std::floor(g.x(0)));
    const size_t count = size_t(std::max(0, int(std::floor(g.right())) - first + 1));
    for (size_t q = 0; q < count; ++q) {
        const int x = first + int(q);
        const int owner = ((x - g.L) % 4 + 4) % 4;
        const auto at = [&](int k) {
            Range r = ranges[k].empty() ? Range{} : ranges[k][q];
            r.lo -= 1;
            r.hi += 1;
            return r;
        };
        const Range top = at(owner);
        for (int k = 0; k < 4; ++k) {
            const Range r = at(k);
            // What the column's own curve covers would be painted over.
            if (k != owner && r.set && !top.contains(r))
                canvas.span(x, r.lo, r.hi, colours[k]);
        }
        if (top.set)
            canvas.span(x, top.lo, top.hi, colours[owner]);
    }
}

// One box per day cell, grey levels by cycle: red follows the physical, green
// the emotional and blue the intellectual cycle, lighter for a better day.
void Painter::bars(ColumnCanvas *canvas)
{
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    if (!canvas) {
        for (int i = 0; i < 2 * g.N; ++i)
            p->Box(column(i) + 1, bottom, column(i + 1) - 1, top, barColor(days[i]), true);
        return;
    }
    // Narrow cells: each pixel column inside the outer grid lines takes the
    // average colour of the cells it covers.
    const int last = int(std::ceil(g.right())) - 1;
    for (int c = g.L + 1; c <= last; ++c) {
        const int from = std::clamp(int(std::floor((c - g.L) / g.S)), 0, 2 * g.N - 1);
        const int to = std::clamp(int(std::ceil((c + 1 - g.L) / g.S)) - 1, from, 2 * g.N - 1);
        int sum[3] = {0, 0, 0};
        for (int i = from; i <= to; ++i)
            for (int k = 0; k < 3; ++k)
                sum[k] += barChannel(days[i].bar[k]);
        const double count = to - from + 1;
        canvas->span(c, top, bottom,
                     qRgb(RoundHalfEven(sum[0] / count), RoundHalfEven(sum[1] / count),
                          RoundHalfEven(sum[2] / count)));
    }
}

void Painter::meanCurve()
{
    const QColor c = toQColor(o.colors[3]);
    float x0 = float(g.L);
    float y0 = float(y(days[0].mean));
    for (int i = 1; i <= 2 * g.N; ++i) {
        const float x = float(g.x(i));
        const float yi = float(y(days[i].mean));
        p->Line(x0, y0, x, yi, c);
        x0 = x;
        y0 = yi;
    }
}

// Three segments per day, one pixel apart along the diagonal: a thick curve
// that keeps its dash pattern, which a wider pen would fill in.
void Painter::cycleCurve(int cycle, Qt::PenStyle style)
{
    const QColor c = toQColor(o.colors[cycle]);
    p->DrawStyle = style;
    float x0 = float(g.L);
    float y0 = float(y(days[0].cycle[cycle]));
    // Day 0 would only join the start point to itself.
    for (int i = 1; i <= 2 * g.N; ++i) {
        const float x = float(g.x(i));
        const float yi = float(y(days[i].cycle[cycle]));
        p->Line(x0 - 1, y0 - 1, x - 1, yi - 1, c);
        p->Line(x0, y0, x, yi, c);
        p->Line(x0 + 1, y0 + 1, x + 1, yi + 1, c);
        x0 = x;
        y0 = yi;
    }
}

void Painter::grid()
{
    const int right = column(2 * g.N);
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    const QString widest = QStringLiteral("00");
    const CurveGridSteps steps = curveGridSteps(g, p->TextWidth(widest));
    // Thinned lines and labels keep the calculation date on their step.
    const auto onStep = [&](int i, int step) { return (i - g.calcIndex()) % step == 0; };

    p->ForeColor = GridColor;
    p->DrawWidth = 1;
    p->DrawStyle = Qt::SolidLine;
    p->Line(g.L, g.M, right, g.M, Qt::black);
    for (int i = 0; i <= 2 * g.N; ++i) {
        // The outer lines are the plot's left and right edges.
        if (i == 0 || i == 2 * g.N || onStep(i, steps.lines))
            p->Line(column(i), bottom, column(i), top);
    }

    if (o.indexPosition != 0) {
        int labelY;
        if (o.indexPosition == 1)
            labelY = top;
        else if (o.indexPosition == 2)
            labelY = g.M;
        else
            labelY = RoundHalfEven(bottom - p->TextHeight(QStringLiteral("0")));
        // The last grid line gets no label.
        for (int i = 0; i < 2 * g.N; ++i) {
            if (!onStep(i, steps.labels))
                continue;
            p->CurrentX = column(i);
            p->CurrentY = labelY;
            p->ForeColor = Qt::black;
            p->Print(shortDate(o.firstDate + i).left(2));
            p->ForeColor = GridColor;
        }
    }

    p->DrawWidth = 2;
    if (g.calcIndex() >= 0 && g.calcIndex() <= 2 * g.N) {
        const int calcX = column(g.calcIndex());
        p->Line(calcX, bottom, calcX, top, Qt::black);
    }
    p->Line(g.L, bottom, right, bottom, Qt::black);
    p->Line(g.L, top, right, top, Qt::black);
    p->ForeColor = Qt::black;
}

} // namespace

namespace {
// Memory for the canvas's two images, kept for the next canvas of any size up
// to the largest so far: a redraw then writes into pages at hand instead of
// fresh ones, which costs as much again as the drawing at full-screen sizes.
// A canvas made while another one lives on the thread gets memory of its own.
struct CanvasMemory
{
    std::vector<QRgb> columns;
    std::vector<QRgb> picture;
    bool inUse = false;
};
thread_local CanvasMemory canvasMemory;

QImage imageOn(std::vector<QRgb> &memory, int width, int height)
{
    memory.resize(std::max(memory.size(), size_t(width) * size_t(height)));
    return QImage(reinterpret_cast<uchar *>(memory.data()), width, height, qsizetype(width) * 4,
                  QImage::Format_RGB32);
}
} // namespace

ColumnCanvas::ColumnCanvas(int x0, int x1, int height, QColor background)
    : m_x0(x0)
    , m_columns(std::max(0, x1 - x0 + 1))
    , m_height(std::max(height, 1))
    , m_shared(!canvasMemory.inUse)
{
    if (m_shared) {
        canvasMemory.inUse = true;
        m_buffer = imageOn(canvasMemory.columns, m_height, std::max(m_columns, 1));
    } else {
        m_buffer = QImage(m_height, std::max(m_columns, 1), QImage::Format_RGB32);
    }
    m_buffer.fill(background);
}

ColumnCanvas::~ColumnCanvas()
{
    if (m_shared)
        canvasMemory.inUse = false;
}

void ColumnCanvas::span(int x, double y1, double y2, QRgb color)
{
    const int column = x - m_x0;
    if (column < 0 || column >= m_columns)
        return;
    int from = RoundHalfEven(y1);
    int to = RoundHalfEven(y2);
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, m_height - 1);
    if (from > to)
        return;
    // Column c is scanline (columns - 1 - c), which a quarter turn clockwise
    // puts at x = c, its pixel y at row y.
    auto *line = reinterpret_cast<QRgb *>(m_buffer.scanLine(m_columns - 1 - column));
    std::fill(line + from, line + to + 1, color);
}

void ColumnCanvas::paintOn(PictureBox *picture) const
{
    if (m_columns <= 0)
        return;
    // A quarter turn clockwise: column c (scanline columns - 1 - c) becomes
    // x = c.
    QImage turned = m_shared ? imageOn(canvasMemory.picture, m_columns, m_height)
                             : QImage(m_columns, m_height, QImage::Format_RGB32);
    TurnColumns(turned, [this](int c) {
        return reinterpret_cast<const QRgb *>(m_buffer.constScanLine(m_columns - 1 - c));
    });
    picture->PaintPicture(turned, m_x0, 0);
}

// For every segment, the part of it over each column it passes, so that
// columns a step wide or more are joined like the lines would join them.
std::vector<ColumnRange> PolylineColumnRanges(double x0, double step, const std::vector<double> &ys)
{
    if (ys.empty())
        return {};
    const auto x = [&](int i) { return x0 + i * step; };
    const int last = int(ys.size()) - 1;
    const int first = int(std::floor(x(0)));
    std::vector<ColumnRange> ranges(size_t(std::max(0, int(std::floor(x(last))) - first + 1)));
    double xa = x(0);
    double ya = ys[0];
    for (int i = 1; i <= last; ++i) {
        const double xb = x(i);
        const double yb = ys[size_t(i)];
        const int qa = int(std::floor(xa));
        const int qb = std::min(int(std::floor(xb)), first + int(ranges.size()) - 1);
        if (qa == qb && xa >= qa && xb < qa + 1) {
            // The whole segment over one column: t0 = 0, t1 = 1 below.
            ColumnRange &r = ranges[size_t(qa - first)];
            const double y1 = ya + (yb - ya);
            r.lo = r.set ? std::min({r.lo, ya, y1}) : std::min(ya, y1);
            r.hi = r.set ? std::max({r.hi, ya, y1}) : std::max(ya, y1);
            r.set = true;
            xa = xb;
            ya = yb;
            continue;
        }
        for (int q = qa; q <= qb; ++q) {
            const double t0 = std::clamp((q - xa) / (xb - xa), 0.0, 1.0);
            const double t1 = std::clamp((q + 1 - xa) / (xb - xa), 0.0, 1.0);
            const double y0 = ya + (yb - ya) * t0;
            const double y1 = ya + (yb - ya) * t1;
            ColumnRange &r = ranges[size_t(q - first)];
            r.lo = r.set ? std::min({r.lo, y0, y1}) : std::min(y0, y1);
            r.hi = r.set ? std::max({r.hi, y0, y1}) : std::max(y0, y1);
            r.set = true;
        }
        xa = xb;
        ya = yb;
    }
    return ranges;
}

int CurveGeometry::dayAt(double px) const
{
    if (!(L < px && px < right()) || S <= 0)
        return -1;
    return RoundHalfEven((px - L) / S);
}

CurveGeometry CurveGeometry::forPicture(int width, int height, int n)
{
    CurveGeometry g;
    g.N = std::max(n, 1);
    g.L = RoundHalfEven(width / 40.0);
    const int m0 = RoundHalfEven(height / 40.0);
    g.A = RoundHalfEven((height - 2 * m0) / 2.0);
    g.M = m0 + g.A;
    g.S = RoundHalfEven((width - 2.0 * g.L) / (2.0 * g.N));
    g.fitToWidth(width);
    return g;
}

CurveGeometry CurveGeometry::forOuterSize(double widthTwips, double heightTwips, double twipsPerPixelX,
                                          double twipsPerPixelY, int n, int drawingWidth)
{
    CurveGeometry g;
    g.N = std::max(n, 1);
    g.L = 0;
    g.A = std::max(0, RoundHalfEven((heightTwips - 400) / 2 / twipsPerPixelY));
    g.M = g.A;
    g.S = RoundHalfEven(widthTwips / twipsPerPixelX / (2.0 * g.N));
    g.fitToWidth(drawingWidth);
    return g;
}

void CurveGeometry::fitToWidth(int width)
{
    if (S >= 1 && right() <= width - 1)
        return;
    // Without margins the last day keeps the picture's last column.
    S = std::max(0.0, (width - std::max(2.0 * L, 1.0)) / (2.0 * N));
}

CurveGridSteps curveGridSteps(const CurveGeometry &g, double labelWidth)
{
    if (g.S <= 0)
        return {1 << 30, 1 << 30};
    CurveGridSteps steps;
    steps.lines = niceStep(MinimumLineSpacing / g.S);
    // Labels go on grid lines, as far apart as their width needs.
    steps.labels = steps.lines * niceStep((labelWidth + LabelGap) / g.S / steps.lines);
    return steps;
}

CurveSource PersonCurves(int32_t firstDay)
{
    const CyclePhases phases(firstDay);
    return [phases](int i) {
        CurveDay day;
        for (int c = 0; c < 3; ++c) {
            day.cycle[c] = phases.value(c, i);
            day.bar[c] = RoundHalfEven(day.cycle[c]);
        }
        day.mean = ((day.cycle[0] + day.cycle[1]) + day.cycle[2]) / 3;
        return day;
    };
}

CurveDays GroupCurveDays(const std::vector<int32_t> &firstDays, int n)
{
    CurveDays days(size_t(2 * std::max(n, 1) + 1));
    const SystemSeries series = SystemMeanSeries(firstDays, int(days.size()));
    for (size_t i = 0; i < days.size(); ++i) {
        for (size_t c = 0; c < 3; ++c)
            days[i].bar[c] = days[i].cycle[c] = series.values[c][i];
        days[i].mean = series.values[3][i];
    }
    return days;
}

CurveDays curveDays(const CurveSource &values, int n)
{
    CurveDays days(size_t(2 * std::max(n, 1) + 1));
    for (size_t i = 0; i < days.size(); ++i)
        days[i] = values(int(i));
    return days;
}

void DrawCurveGraph(PictureBox *picture, const CurveGeometry &g, const CurveGraphOptions &options,
                    const CurveDays &days)
{
    if (days.size() < size_t(2 * g.N + 1))
        return;
    Painter(picture, g, options, days).draw();
}
