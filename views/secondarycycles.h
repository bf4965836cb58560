#pragma once

#include "core/cyclemath.h"
#include "views/curvegraph.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

// The secondary cycles a person's graph can show beside the three it always
// draws: intuitive (38 days), aesthetic (43), awareness (48) and spiritual
// (53), in the order of SecondaryPeriods. Which of them are shown is a
// setting of the user (section "CicliSecondari", one key a cycle, "TRUE" or
// "FALSE", none shown when nothing was stored). The graph's picture, the
// mean, the classes, the states, the forecasts and every exported file keep
// the three cycles only: the curves are drawn on a layer above the picture,
// which the picture's own image never holds.
class SecondaryCycles : public QObject
{
    Q_OBJECT
public:
    using Choice = std::array<bool, SecondaryCycleCount>;

    // The one instance, whose changed() every graph window follows.
    static SecondaryCycles *instance();

    // The stored choice.
    static Choice chosen();
    // Stores the choice and, when it differs from the stored one, emits changed().
    static void setChosen(const Choice &choice);
    static bool anyChosen(const Choice &choice);

    // "Intuitivo", "Estetico", "Consapevolezza", "Spirituale".
    static QString name(int index);
    // The curve's colour: none of the documented curves' default colours,
    // nor the grid's grey.
    static QColor color(int index);
    // The tool tip's lines for a day count: "Intuitivo: 7" and so on for the
    // chosen cycles, in the form of the documented cycles' lines.
    static QStringList captions(const Choice &choice, int32_t dayCount);

signals:
    void changed();

private:
    SecondaryCycles() = default;
};

// The thin curves of the chosen secondary cycles, drawn over a graph picture
// (a child of it covering it whole, transparent to the mouse). A curve is a
// one-pixel polyline through the days' points while days are at least a dash
// wide; narrower days are drawn as the range of rows the polyline crosses in
// each pixel column, as the documented curves are, every fourth column
// putting another cycle on top, so that where the ranges overlap all stay in
// sight.
class SecondaryCurveLayer : public QWidget
{
public:
    explicit SecondaryCurveLayer(QWidget *picture);

    // The curves for a geometry whose day 0 has the day count firstDay;
    // hidden when no cycle is chosen.
    void setCurves(const SecondaryCycles::Choice &choice, const CurveGeometry &g, int32_t firstDay);

    // The days' points of each cycle, joined by lines while days are a
    // dash wide or more; empty for cycles not chosen and for narrower days.
    const std::array<QPolygon, SecondaryCycleCount> &polylines() const { return m_polylines; }
    // Narrower days: the columns of the plot, with the curves' pixels and
    // transparent elsewhere; a null image while the curves are lines.
    const QImage &columnImage() const { return m_columnImage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawColumns(const SecondaryCycles::Choice &choice, const CurveGeometry &g,
                     const std::array<std::vector<double>, SecondaryCycleCount> &ys);

    std::array<QPolygon, SecondaryCycleCount> m_polylines;
    QImage m_columnImage;
    QPoint m_columnOrigin;
    // The columns one after the other, each from the plot's top row down,
    // kept for the next redraw.
    std::vector<QRgb> m_columnBuffer;
};

// The legend of the chosen secondary cycles: their names in their colours,
// in a small face, one line.
class SecondaryLegend : public QWidget
{
public:
    explicit SecondaryLegend(QWidget *parent);

    void setChoice(const SecondaryCycles::Choice &choice);
    const SecondaryCycles::Choice &choice() const { return m_choice; }
    // The legend's text, the names of the chosen cycles with their periods.
    QString text() const;
    // The width the legend's line needs.
    int neededWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SecondaryCycles::Choice m_choice{};
};
