#pragma once

#include "views/curvegraph.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class CurveView;
class PictureBox;

// The system average graph: for each day around the calculation date, the
// mean of each cycle over all members, drawn as the graph window draws one
// person (bars, the three cycle curves, the mean curve, grid and labels), on
// the whole client area without margins. It has no controls; it redraws when
// it is resized, reading the members, the colours and the label position
// again.
class FGrphMed : public QWidget
{
    Q_OBJECT
public:
    explicit FGrphMed(QWidget *parent = nullptr);
    ~FGrphMed() override;

    // Recomputes the member day counts and redraws.
    void Aggiorna();
    // The geometry for the window's outer size, then Aggiorna.
    void Form_Resize();

    QSize sizeHint() const override;

    const CurveGeometry &graphGeometry() const { return m_geometry; }
    const std::vector<int32_t> &memberDays() const { return MemberDays; }
    int halfSpan() const { return HalfSpan; }
    // The days shown, zoomed and moved as in the graph window; never written
    // anywhere.
    CurveView *view() const { return m_view; }
    // The members' mean values of the shown day at x, as the graph window's
    // menu writes a person's; empty off the plot or without members.
    QString dayToolTip(int x) const;
    // Whether the last redraw drew the graph (false for a window too low).
    bool drawn() const { return m_drawn; }

    PictureBox *Picture = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int HalfSpan = 1;
    std::vector<int32_t> MemberDays;
    CurveGeometry m_geometry;
    // The system's values of days 0 to 2N, kept across redraws, and the
    // member day counts and N they were computed for.
    CurveDays m_series;
    std::vector<int32_t> m_seriesDays;
    int m_seriesN = 0;
    bool m_drawn = false;
    CurveView *m_view = nullptr;
    QString dayText(int j) const;
};
