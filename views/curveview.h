#pragma once

#include "core/biostate.h"
#include "views/curvegraph.h"

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

// Which days a curve graph shows: how many on each side of the centre of the
// period (zoomed with the mouse wheel or Ctrl + "+" / Ctrl + "-") and how many
// days the period lies after the one centred on the calculation date (moved
// by dragging with the left button). A double click or Home brings back the
// window's own days around, centred on the calculation date. Looking never
// changes the calculation date, the options or the file: the window reads
// halfSpan() and pan() when it draws, and redraws on changed().
//
// The view watches the picture's events through an event filter; a hover
// over a day shows the text toolTipText gives for it, anywhere else the
// picture's own tool tip.
class CurveView : public QObject
{
    Q_OBJECT
public:
    // geometry gives the picture's current geometry, which maps the pointer
    // to days.
    CurveView(QWidget *picture, std::function<CurveGeometry()> geometry, QObject *parent = nullptr);

    // The window's own days on each side and its calculation date; the view
    // goes back to them.
    void setHome(int halfSpan, DaySerial calcDate);
    int home() const { return m_home; }

    // The days shown on each side, from 1 to maxHalfSpan().
    int halfSpan() const { return m_halfSpan; }
    // The days the shown period lies after the one centred on the
    // calculation date (negative: in the past).
    int pan() const { return m_pan; }
    bool atHome() const { return m_halfSpan == m_home && m_pan == 0; }

    // Each step shows about a fifth fewer (more) days, at least one; the
    // steps lead back to the window's own days.
    void zoomIn();
    void zoomOut();
    void goHome();
    void moveTo(int pan);

    // Ctrl + "+" (or "="), Ctrl + "-" and Home; true when the key was one of them.
    bool handleKey(QKeyEvent *event);

    // The most days on each side the options accept: 32767 + GraphSpan.
    static int maxHalfSpan();

    std::function<QString(int day)> toolTipText;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int halfSpanAt(int level) const;
    void setView(int level, int pan);
    void zoomBy(int steps);

    QWidget *m_picture;
    std::function<CurveGeometry()> m_geometry;
    int m_home = 1;
    DaySerial m_calcDate = 0;
    // halfSpan = round(home * 1.25^level), within 1 .. maxHalfSpan().
    int m_level = 0;
    int m_halfSpan = 1;
    int m_pan = 0;
    int m_wheel = 0;
    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragPan = 0;
};
