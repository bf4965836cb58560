#include "system/fgrphmed.h"
#include "platform/colorscheme.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "core/systemmath.h"
#include "platform/childwindow.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "views/curveview.h"

#include <QKeyEvent>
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
    Picture->setBackColor(ColorScheme::lightPalette().color(QPalette::Window));
    Picture->setDrawFont(Twips::layoutFont());
    const BiorhythmState &s = bio();
    HalfSpan = s.DaysAround + s.GraphSpan;
    m_view = new CurveView(Picture, [this] { return m_geometry; }, this);
    m_view->setHome(std::max(HalfSpan, 1), s.CalcDate);
    m_view->toolTipText = [this](int j) { return dayText(j); };
    connect(m_view, &CurveView::changed, this, &FGrphMed::Form_Resize);
    setFocusPolicy(Qt::StrongFocus);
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
        Twips::perPixelY(), m_view->halfSpan(), width());
    m_geometry = g;
    m_geometry.pan = m_view->pan();
    Aggiorna();
}

void FGrphMed::Aggiorna()
{
    const BiorhythmState &s = bio();
    const CurveGeometry &g = m_geometry;
    MemberDays = SystemDayCounts(s, -g.N + g.pan);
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
    options.firstDate = s.CalcDate - g.N + g.pan;
    if (MemberDays.empty()) {
        // No members left: the grid alone.
        options.visible = {false, false, false, false, false};
        DrawCurveGraph(Picture, g, options, CurveDays(size_t(2 * g.N + 1)));
        m_drawn = true;
        Describe::set(Picture, Describe::systemGraphName(), Describe::systemGraph(0, s.CalcDate, {}));
        return;
    }
    // The series stays while the members' day counts and the days shown do:
    // a resize only draws again.
    if (m_series.empty() || m_seriesN != g.N || m_seriesDays != MemberDays) {
        m_series = GroupCurveDays(MemberDays, g.N);
        m_seriesN = g.N;
        m_seriesDays = MemberDays;
    }
    DrawCurveGraph(Picture, g, options, m_series);
    m_drawn = true;
    Describe::set(Picture, Describe::systemGraphName(),
                  Describe::systemGraph(int(MemberDays.size()), s.CalcDate, SystemStatistics(SystemDayCounts(s))));
}

void FGrphMed::keyPressEvent(QKeyEvent *event)
{
    if (!m_view->handleKey(event))
        QWidget::keyPressEvent(event);
}

QString FGrphMed::dayToolTip(int x) const
{
    const int j = m_geometry.dayAt(x);
    return j < 0 ? QString() : dayText(j);
}

// The means over the members of the last redraw, each value of the day as
// the curves draw it.
QString FGrphMed::dayText(int j) const
{
    if (MemberDays.empty())
        return {};
    const auto mean = [&](auto value) {
        double sum = 0;
        for (int32_t d : MemberDays)
            sum += value(d + j);
        return ScaledValue(sum / double(MemberDays.size()));
    };
    const auto cycle = [](int period) { return [period](int32_t d) { return CycleValue(period, d); }; };
    const CurveGeometry &g = m_geometry;
    const QStringList lines{
        tr("Giorno ") + shortDate(bio().CalcDate - g.N + g.pan + j),
        tr("Fisico: ") + QString::number(mean(cycle(PeriodPhysical))),
        tr("Emotivo: ") + QString::number(mean(cycle(PeriodEmotional))),
        tr("Intellettivo: ") + QString::number(mean(cycle(PeriodIntellectual))),
        tr("Media: ") + QString::number(mean([](int32_t d) { return CycleAverage(d); })),
    };
    return lines.join(QLatin1Char('\n'));
}
