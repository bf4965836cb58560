#include "views/weekpicture.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "platform/twips.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const char *const PictureLabels[] = {
    QT_TRANSLATE_NOOP("FGrphSet", "MEDIA"),
    QT_TRANSLATE_NOOP("FGrphSet", "FISICO"),
    QT_TRANSLATE_NOOP("FGrphSet", "EMOTIVO"),
    QT_TRANSLATE_NOOP("FGrphSet", "INTELLETTIVO"),
};

} // namespace

WeekGeometry WeekGeometry::forPicture(int width, int height)
{
    const double Tx = 200.0 / Twips::perPixelX();
    const double Ty = 200.0 / Twips::perPixelY();
    WeekGeometry g;
    g.L = RoundHalfEven(width / 40.0);
    const int top = RoundHalfEven(height / 40.0);
    g.A = RoundHalfEven((height - 2 * top) / 2.0 - Ty);
    g.B = top + g.A;
    g.W = RoundHalfEven((width - 2 * g.L - Tx) / 7);
    return g;
}

WeekValues weekValues(const CyclePhases &monday, int n)
{
    WeekValues values{};
    for (int i = 0; i < 7; ++i) {
        for (int h = 0; h < 2; ++h) {
            const double half = h * 0.5;
            values[2 * i + h] = n == 0 ? monday.mean(i, half) : monday.value(n - 1, i, half);
        }
    }
    return values;
}

QString weekPictureLabel(int n)
{
    return QCoreApplication::translate("FGrphSet", PictureLabels[n]);
}

// The weekday names share one row, so each must end a little before the next
// column starts: the picture's font is made smaller (not below 7 pt) until the
// widest of Monday to Saturday fits; when even that is too wide the names are
// cut to two letters ("lu", "ma", ...) and the font may go down to 6 pt.
QStringList fitWeekdayNames(PictureBox *pic, int dayWidth)
{
    constexpr double gap = 2;
    QStringList names;
    for (int d = 1; d <= 7; ++d)
        names << weekdayAbbreviation(d);
    auto fits = [&] {
        double w = 0;
        for (int d = 0; d < 6; ++d)
            w = std::max(w, pic->TextWidth(names[d]));
        return w + gap <= dayWidth;
    };
    auto shrinkTo = [&](double smallest) {
        double size = pic->drawFont().pointSizeF();
        while (size > smallest && !fits()) {
            size = std::max(smallest, size - 0.5);
            pic->setFontPointSize(size);
        }
    };
    shrinkTo(7);
    if (!fits()) {
        for (QString &name : names)
            name.truncate(2);
        shrinkTo(6);
    }
    return names;
}

void DrawWeekPicture(PictureBox *pic, const WeekValues &values,
                     const std::array<StoredColor, 4> &colors, const QString &label, int calcWeekday)
{
    pic->Cls();
    const WeekGeometry g = WeekGeometry::forPicture(pic->width(), pic->height());
    const int L = g.L, B = g.B, W = g.W, A = g.A;

    pic->DrawStyle = Qt::SolidLine;
    pic->DrawWidth = 1;

    // Two bars a day, each in the colour of its own value's class.
    for (int i = 0; i < 7; ++i) {
        for (int h = 0; h < 2; ++h) {
            const double u = values[2 * i + h];
            const double x = L + (i + h * 0.5) * W;
            pic->Box(x, B - A * u, x + W / 2.0, B, toQColor(colors[DayClass(u)]), true);
        }
    }

    // The label, centred on the first text row under the chart.
    pic->setFontBold(true);
    pic->CurrentX = pic->width() / 2.0 - pic->TextWidth(label) / 2;
    pic->CurrentY = B + A;
    pic->Print(label);
    pic->setFontBold(false);
    // The weekday names go on one row below the label, each at the left edge
    // of its column.
    const double namesRow = pic->CurrentY;

    const QColor grey(150, 150, 150);
    const QColor black(Qt::black);
    const QColor textColor = pic->ForeColor;
    const double pointSize = pic->drawFont().pointSizeF();
    const QStringList names = fitWeekdayNames(pic, W);
    pic->Line(L, B, L + 7 * W, B, black);
    pic->ForeColor = black;
    for (int i = 0; i < 7; ++i) {
        pic->Line(L + i * W, B + A, L + i * W, B - A, grey);
        pic->CurrentX = L + i * W;
        pic->CurrentY = namesRow;
        pic->Print(names[i]);
    }
    pic->ForeColor = textColor;
    if (pointSize > 0)
        pic->setFontPointSize(pointSize);
    pic->Line(L + 7 * W, B + A, L + 7 * W, B - A, grey);

    pic->DrawWidth = 2;
    pic->Line(L, B + A, L, B - A, black);
    pic->Line(L, B + A, L + 7 * W, B + A, black);
    pic->Line(L, B - A, L + 7 * W, B - A, black);

    const int c = calcWeekday;
    pic->Box(L + (c - 1) * W, B + A, L + c * W, B - A, toQColor(ColorBlue), false);
    pic->DrawWidth = 1;
}
