#include "system/fgrphmed.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/systemmath.h"
#include "platform/childwindow.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "views/describe.h"

#include <algorithm>

FGrphMed::FGrphMed(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrphMed"));
    setWindowTitle(tr("Grafico di sistema"));
    setFont(Twips::layoutFont());
    Picture = new PictureBox(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setBackColor(palette().color(QPalette::Window));
    Picture->setDrawFont(Twips::layoutFont());
    const BiorhythmState &s = bio();
    HalfSpan = s.DaysAround + s.GraphSpan;
    resize(sizeHint());
}

FGrphMed::~FGrphMed() = default;

QSize FGrphMed::sizeHint() const
{
    return QSize(Twips::toPixelsX(4680), Twips::toPixelsY(3195));
}

void FGrphMed::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FGrphMed::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void FGrphMed::Form_Resize()
{
    Picture->setBounds(0, 0, width(), height());
    // No margins: the first day on the left edge, +1 on the top edge; the
    // 400 twips stand for the title bar and borders of the outer size.
    const QSize outer = ChildWindow::outerSize(this);
    // The outer width often runs the whole-pixel plot past the client area:
    // then the days fill the client width exactly, as in the graph window.
    const CurveGeometry g = CurveGeometry::forOuterSize(
        outer.width() * Twips::perPixelX(), outer.height() * Twips::perPixelY(), Twips::perPixelX(),
        Twips::perPixelY(), std::max(HalfSpan, 1), width());
    m_geometry = g;
    Aggiorna();
}

void FGrphMed::Aggiorna()
{
    const BiorhythmState &s = bio();
    const CurveGeometry &g = m_geometry;
    MemberDays = SystemDayCounts(s, -g.N);
    if (g.A <= 0) {
        // Too low for a positive amplitude: nothing to draw.
        Picture->Cls();
        m_drawn = false;
        Describe::set(Picture, Describe::systemGraphName(), Describe::notDrawn());
        return;
    }
    CurveGraphOptions options;
    options.colors = {s.CurveColors[0], s.CurveColors[1], s.CurveColors[2], s.CurveColors[3]};
    options.indexPosition = s.IndexPosition;
    options.firstDate = s.CalcDate - g.N;
    if (MemberDays.empty()) {
        // No members left: the grid alone.
        options.visible = {false, false, false, false, false};
        DrawCurveGraph(Picture, g, options, CurveDays(size_t(2 * g.N + 1)));
        m_drawn = true;
        Describe::set(Picture, Describe::systemGraphName(), Describe::systemGraph(0, s.CalcDate, {}));
        return;
    }
    DrawCurveGraph(Picture, g, options, GroupCurveDays(MemberDays, g.N));
    m_drawn = true;
    Describe::set(Picture, Describe::systemGraphName(),
                  Describe::systemGraph(int(MemberDays.size()), s.CalcDate, SystemStatistics(SystemDayCounts(s))));
}
