#pragma once

#include "core/biostate.h"
#include "core/cycles.h"

#include <QString>
#include <QStringList>

#include <array>

class PictureBox;

// The weekly picture: two bars a day, each coloured by the class of its
// half day's value, the picture's label, the week's grid with the weekday
// names, the borders and the outline of the calculation date's column. One
// drawing routine over a PictureBox, used by the weekly chart and the export.

// Where the chart lies in a picture, in pixels: the week spans x from L to
// L + 7W, the zero line is at y = B, a value v at y = B - A * v.
struct WeekGeometry
{
    int L = 0; // ChartLeft
    int B = 0; // ChartBaseline
    int W = 0; // DayWidth
    int A = 0; // ChartAmplitude

    // Margins of a fortieth of each side, and 200 twips kept right of and
    // under the chart.
    static WeekGeometry forPicture(int width, int height);
};

// The fourteen half-day values of a picture, Monday's first half first:
// index 2 * day + half.
using WeekValues = std::array<double, 14>;

// The values of picture n (0 the mean, 1 physical, 2 emotional, 3
// intellectual) for the week whose Monday has these phases.
WeekValues weekValues(const CyclePhases &monday, int n);

// The label of picture n: "MEDIA", "FISICO", "EMOTIVO", "INTELLETTIVO".
QString weekPictureLabel(int n);

// The weekday names as the picture writes them for a column width, with
// the picture's font made to fit.
QStringList fitWeekdayNames(PictureBox *picture, int dayWidth);

// Clears the picture and draws it. colors are the class colours (0
// critical, 1 stable, 2 optimal); calcWeekday (Monday = 1) is the column
// outlined in blue.
void DrawWeekPicture(PictureBox *picture, const WeekValues &values,
                     const std::array<StoredColor, 4> &colors, const QString &label, int calcWeekday);
