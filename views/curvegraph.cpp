#include "views/curvegraph.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor GridColor(150, 150, 150);

// Grid lines closer than this many pixels would merge into a grey block.
constexpr double MinimumLineSpacing = 4;
// Room kept between one day label and the next.
constexpr double LabelGap = 2;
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

// The on and off lengths, in pixels, of the curves' dash styles at width 1.
std::vector<int> dashPattern(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine:
        return {4, 2};
    case Qt::DashDotLine:
        return {4, 2, 1, 2};
    case Qt::DashDotDotLine:
        return {4, 2, 1, 2, 1, 2};
    default:
        return {1};
    }
}

bool dashOn(const std::vector<int> &pattern, int column)
{
    int period = 0;
    for (int len : pattern)
        period += len;
    int at = column % period;
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (at < pattern[k])
            return k % 2 == 0;
        at -= pattern[k];
    }
    return true;
}

class Painter
{
public:
    Painter(PictureBox *picture, const CurveGeometry &g, const CurveGraphOptions &options,
            std::vector<CurveDay> days)
        : p(picture)
        , g(g)
        , o(options)
        , days(std::move(days))
    {
    }

    void draw();

private:
    double y(double v) const { return g.M - g.A * v; }
    // Days narrower than a pixel are drawn as one range per pixel column.
    bool columnMode() const { return g.S < 1; }

    void bars();
    void meanCurve();
    void cycleCurve(int c, Qt::PenStyle style);
    void grid();

    // Calls out(column, lowest y, highest y) for each pixel column the
    // curve crosses, each range reaching back to the previous day's value so
    // that neighbouring columns join.
    template<typename Value, typename Out>
    void columns(Value value, Out out) const;

    PictureBox *p;
    const CurveGeometry &g;
    const CurveGraphOptions &o;
    std::vector<CurveDay> days;
};

void Painter::draw()
{
    p->Cls();
    p->DrawWidth = 1;
    if (o.visible[4])
        bars();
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
    grid();
    p->DrawStyle = Qt::SolidLine;
}

template<typename Value, typename Out>
void Painter::columns(Value value, Out out) const
{
    int column = int(std::floor(g.x(0)));
    double lo = y(value(0));
    double hi = lo;
    for (int i = 1; i <= 2 * g.N; ++i) {
        const int c = int(std::floor(g.x(i)));
        const double yi = y(value(i));
        if (c != column) {
            out(column, lo, hi);
            column = c;
            lo = hi = y(value(i - 1));
        }
        lo = std::min(lo, yi);
        hi = std::max(hi, yi);
    }
    out(column, lo, hi);
}

// One box per day cell, grey levels by cycle: red follows the physical, green
// the emotional and blue the intellectual cycle, lighter for a better day.
void Painter::bars()
{
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    if (g.S >= NarrowestBarCell) {
        for (int i = 0; i < 2 * g.N; ++i)
            p->Box(g.x(i) + 1, bottom, g.x(i + 1) - 1, top, barColor(days[i]), true);
        return;
    }
    // Narrow cells: each pixel column inside the outer grid lines takes the
    // average colour of the cells it covers; equal neighbours share one box.
    const int first = g.L + 1;
    const int last = int(std::ceil(g.right())) - 1;
    QColor run;
    int runStart = first;
    for (int c = first; c <= last + 1; ++c) {
        QColor color;
        if (c <= last) {
            const int from = std::clamp(int(std::floor((c - g.L) / g.S)), 0, 2 * g.N - 1);
            const int to = std::clamp(int(std::ceil((c + 1 - g.L) / g.S)) - 1, from, 2 * g.N - 1);
            int sum[3] = {0, 0, 0};
            for (int i = from; i <= to; ++i)
                for (int k = 0; k < 3; ++k)
                    sum[k] += barChannel(days[i].bar[k]);
            const double count = to - from + 1;
            color = QColor(RoundHalfEven(sum[0] / count), RoundHalfEven(sum[1] / count),
                           RoundHalfEven(sum[2] / count));
        }
        if (color != run || c > last) {
            if (run.isValid())
                p->Box(runStart, bottom, c - 1, top, run, true);
            run = color;
            runStart = c;
        }
    }
}

void Painter::meanCurve()
{
    const QColor c = toQColor(o.colors[3]);
    if (columnMode()) {
        columns([&](int i) { return days[i].mean; },
                [&](int x, double lo, double hi) { p->Box(x, lo, x + 1, hi, c, true); });
        return;
    }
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
// that keeps its dash pattern, which a wider pen would fill in. In columns,
// the same three ranges per column, the dash pattern running along x.
void Painter::cycleCurve(int cycle, Qt::PenStyle style)
{
    const QColor c = toQColor(o.colors[cycle]);
    p->DrawStyle = style;
    if (columnMode()) {
        const std::vector<int> pattern = dashPattern(style);
        columns([&](int i) { return days[i].cycle[cycle]; }, [&](int x, double lo, double hi) {
            if (!dashOn(pattern, x - g.L))
                return;
            for (int d = -1; d <= 1; ++d)
                p->Box(x + d, lo + d, x + d, hi + d, c, true);
        });
        return;
    }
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
    const double right = g.right();
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    const QString widest = QStringLiteral("00");
    const CurveGridSteps steps = curveGridSteps(g, p->TextWidth(widest));
    // Thinned lines and labels keep the calculation date on their step.
    const auto onStep = [&](int i, int step) { return (i - g.N) % step == 0; };

    p->ForeColor = GridColor;
    p->DrawWidth = 1;
    p->DrawStyle = Qt::SolidLine;
    p->Line(g.L, g.M, right, g.M, Qt::black);
    for (int i = 0; i <= 2 * g.N; ++i) {
        // The outer lines are the plot's left and right edges.
        if (i == 0 || i == 2 * g.N || onStep(i, steps.lines))
            p->Line(g.x(i), bottom, g.x(i), top);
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
            p->CurrentX = g.x(i);
            p->CurrentY = labelY;
            p->ForeColor = Qt::black;
            p->Print(shortDate(o.firstDate + i).left(2));
            p->ForeColor = GridColor;
        }
    }

    p->DrawWidth = 2;
    const double calcX = g.x(g.N);
    p->Line(calcX, bottom, calcX, top, Qt::black);
    p->Line(g.L, bottom, right, bottom, Qt::black);
    p->Line(g.L, top, right, top, Qt::black);
    p->ForeColor = Qt::black;
}

} // namespace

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

void CurveGeometry::fitToWidth(int width)
{
    if (S >= 1 && right() <= width - 1)
        return;
    S = std::max(0.0, (width - 2.0 * L) / (2.0 * N));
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

void DrawCurveGraph(PictureBox *picture, const CurveGeometry &g, const CurveGraphOptions &options,
                    const CurveSource &values)
{
    std::vector<CurveDay> days(size_t(2 * g.N + 1));
    for (int i = 0; i <= 2 * g.N; ++i)
        days[size_t(i)] = values(i);
    Painter(picture, g, options, std::move(days)).draw();
}
