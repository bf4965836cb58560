#pragma once

#include "core/biostate.h"
#include "core/cycles.h"

#include <QColor>
#include <QImage>

#include <algorithm>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class PictureBox;

// The curve graph: enhance bars, the three dashed cycle curves, the mean
// curve, the day grid with its labels, the calculation-date line and the
// borders, drawn by one routine over a PictureBox from a geometry and a
// per-day value source. The single graph window, the system average graph
// and the export all draw it.

// Where the graph lies in the picture, in pixels: day i (0 .. 2N) is at
// x = L + i * S, a value v at y = M - A * v. S is a whole number of pixels in
// the documented geometry and real-valued where that plot would not fit.
struct CurveGeometry
{
    int L = 0; // GraphLeft
    int M = 0; // ZeroLineY
    int A = 0; // GraphAmplitude
    double S = 0; // GraphDayWidth
    int N = 1; // days on each side of the centre of the shown period
    // How many days the shown period lies after the one centred on the
    // calculation date: the calculation date is day N - pan, drawn only
    // while it lies within 0 .. 2N.
    int pan = 0;

    double x(int i) const { return L + i * S; }
    int calcIndex() const { return N - pan; }
    // x of the last day, 2N days after the first.
    double right() const { return L + 2 * N * S; }
    // The day under a pointer at x, with the drawing's own mapping
    // j = round((x - L) / S); -1 unless L < x < right (strictly).
    int dayAt(double x) const;

    // The graph window's geometry for a picture of width x height pixels:
    // margins of a fortieth of each side, A half of what the vertical
    // margins leave, S = round((width - 2L) / (2N)); then fitted to the width.
    static CurveGeometry forPicture(int width, int height, int n);
    // The system average graph's geometry, without margins, from the
    // window's outer size in twips: L = 0, A = round((height - 400) / 2 /
    // twips per pixel), M = A, S = round(width / twips per pixel / (2N));
    // then fitted to the drawing's width in pixels.
    static CurveGeometry forOuterSize(double widthTwips, double heightTwips, double twipsPerPixelX,
                                      double twipsPerPixelY, int n, int drawingWidth);
    // Keeps S when the plot from L to L + 2N * S lies within a picture this
    // many pixels wide and S is at least 1; otherwise the days fill the plot
    // between the margins exactly: S = (width - 2L) / (2N) (with L = 0, the
    // last day on the last column: S = (width - 1) / (2N)).
    void fitToWidth(int width);
};

// What one day shows. Cycles: 0 physical, 1 emotional, 2 intellectual.
struct CurveDay
{
    std::array<double, 3> cycle{}; // the curves' values, -1 to 1
    double mean = 0;               // the mean curve's value
    std::array<double, 3> bar{};   // what sets the bar's red, green, blue channel
};

// The values of day i, 0 .. 2N. Asked once per day and redraw.
using CurveSource = std::function<CurveDay(int day)>;

// One person from the day count of the first shown day: each curve steps
// from the first day's phase, the mean averages the same three sines and the
// bar channels follow them rounded to -1, 0 or +1.
CurveSource PersonCurves(int32_t firstDay);

struct CurveGraphOptions
{
    // Physical, emotional, intellectual, mean curve shown; enhance bars on.
    std::array<bool, 5> visible{true, true, true, true, true};
    // Curve colours 0 physical .. 3 mean.
    std::array<StoredColor, 4> colors{ColorBlue, ColorRed, ColorGreen, ColorYellow};
    // 0 no day labels, 1 at the top, 2 on the zero line, other at the bottom.
    uint8_t indexPosition = 2;
    // The date of day 0, whose day of the month the first label shows.
    DaySerial firstDate = 0;
};

// Every how many days the grid draws a line and writes a label at this
// geometry: 1 while days stand far enough apart, else a step of 2, 5, 10,
// 20, 50 ... days counted from the calculation date, so that lines stay
// apart and labels of labelWidth pixels never touch.
struct CurveGridSteps
{
    int lines = 1;
    int labels = 1;
};
CurveGridSteps curveGridSteps(const CurveGeometry &g, double labelWidth);

// The values of days 0 to 2N, each asked from the source once. A window
// keeps them while its days stay the same, so a resize redraws without
// computing a single value again.
using CurveDays = std::vector<CurveDay>;
CurveDays curveDays(const CurveSource &values, int n);

// A group (a system's members, each by the day count of the first shown
// day): every curve is the members' mean (the system mean series, computed
// once for the 2N + 1 days), and the bars take the mean cycle values
// unrounded, so each channel lies anywhere from 115 to 140.
CurveDays GroupCurveDays(const std::vector<int32_t> &firstDays, int n);

// Pixel columns drawn as vertical spans into a buffer that holds each column
// contiguously, then turned into the picture in one copy: a span one pixel
// wide painted straight into the picture would cost a call per row. Pictures
// whose days are narrower than a pixel column's worth of detail draw this way.
class ColumnCanvas
{
public:
    // Columns x0 to x1 of a picture of the given height.
    ColumnCanvas(int x0, int x1, int height, QColor background);
    ~ColumnCanvas();
    ColumnCanvas(const ColumnCanvas &) = delete;
    ColumnCanvas &operator=(const ColumnCanvas &) = delete;

    // Rows y1 to y2, both rounded and included, as a filled box would be.
    void span(int x, double y1, double y2, QRgb color);
    // Copies the columns into the picture, covering its whole height there.
    void paintOn(PictureBox *picture) const;

private:
    int m_x0;
    int m_columns;
    int m_height;
    bool m_shared; // on the thread's kept memory
    QImage m_buffer;
};

// Fills a 32-bit image of as many columns as it is wide from column-major
// pixels: columnAt(c) gives column c's pixels, one per row of the image.
// Sixteen columns at a time, so that each row of the image gets a whole cache
// line from sixteen columns read in order.
template<typename ColumnAt>
void TurnColumns(QImage &image, ColumnAt columnAt)
{
    constexpr int Group = 16;
    const int columns = image.width();
    const int rows = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *to = reinterpret_cast<QRgb *>(image.bits());
    for (int c0 = 0; c0 < columns; c0 += Group) {
        const int n = std::min(Group, columns - c0);
        const QRgb *from[Group];
        for (int k = 0; k < n; ++k)
            from[k] = columnAt(c0 + k);
        QRgb *row = to + c0;
        for (int y = 0; y < rows; ++y, row += stride)
            for (int k = 0; k < n; ++k)
                row[k] = from[k][y];
    }
}

// The rows a polyline crosses in one pixel column.
struct ColumnRange
{
    double lo = 0;
    double hi = 0;
    bool set = false;
    bool contains(const ColumnRange &r) const { return set && lo <= r.lo && r.hi <= hi; }
};

// The rows the polyline through (x0 + i * step, ys[i]) crosses in each pixel
// column, from column floor(x0) to the column of its last point.
std::vector<ColumnRange> PolylineColumnRanges(double x0, double step, const std::vector<double> &ys);

// Clears the picture and draws the whole graph from the values of days 0 to
// 2N of the geometry.
void DrawCurveGraph(PictureBox *picture, const CurveGeometry &g, const CurveGraphOptions &options,
                    const CurveDays &days);
