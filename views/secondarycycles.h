#pragma once

#include "core/cyclemath.h"
#include "views/curvegraph.h"

#include <QColor>
#include <QRect>
#include <QObject>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <cstdint>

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
// each pixel column, as the documented curves are.
class SecondaryCurveLayer : public QWidget
{
public:
    explicit SecondaryCurveLayer(QWidget *picture);

    // The curves for a geometry whose day 0 has the day count firstDay;
    // hidden when no cycle is chosen.
    void setCurves(const SecondaryCycles::Choice &choice, const CurveGeometry &g, int32_t firstDay);

    // What the layer draws for each cycle: the days' points joined by lines
    // (days a dash wide or more), or one box a pixel wide per column
    // (narrower days); empty for cycles not chosen.
    const std::array<QPolygon, SecondaryCycleCount> &polylines() const { return m_polylines; }
    const std::array<QVector<QRect>, SecondaryCycleCount> &columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QPolygon, SecondaryCycleCount> m_polylines;
    std::array<QVector<QRect>, SecondaryCycleCount> m_columns;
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
