#include "views/fgrphset.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "guide/helptopics.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/host.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "views/fgrsetopt.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

constexpr std::array<int, 3> Periods{PeriodPhysical, PeriodEmotional, PeriodIntellectual};

const char *const PictureLabels[] = {
    QT_TRANSLATE_NOOP("FGrphSet", "MEDIA"),
    QT_TRANSLATE_NOOP("FGrphSet", "FISICO"),
    QT_TRANSLATE_NOOP("FGrphSet", "EMOTIVO"),
    QT_TRANSLATE_NOOP("FGrphSet", "INTELLETTIVO"),
};

// 200 twips in pixels: the room kept right of and under the charts.
double marginX() { return 200.0 / Twips::perPixelX(); }
double marginY() { return 200.0 / Twips::perPixelY(); }


} // namespace

// The weekday names share one row, so each must end a little before the next
// column starts: the picture's font is made smaller (not below 7 pt) until the
// widest of Monday to Saturday fits; when even that is too wide the names are
// cut to two letters ("lu", "ma", ...) and the font may go down to 6 pt.
QStringList FGrphSet::fitWeekdayNames(PictureBox *pic, int dayWidth)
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

FGrphSet::FGrphSet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrphSet"));
    setWindowTitle(tr("Grafico settimanale"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The design's sizes are made for an 8 pt sans-serif window font.
    QFont windowFont = font();
    windowFont.setPointSizeF(8);
    setFont(windowFont);
    Twips::setClientSize(this, 7395, 4905);

    for (int n = 0; n < 4; ++n) {
        auto *picture = new PictureBox(this);
        picture->setObjectName(QStringLiteral("Picture1_%1").arg(n));
        Picture1[n] = picture;
        connect(picture, &PictureBox::resized, this, [this, n] { drawPicture(n); });
    }

    Frame1 = new QGroupBox(tr("Azioni"), this);
    Twips::place(Frame1, QStringLiteral("Frame1"), 0, 0, 6015, 735);
    QPalette grey = Frame1->palette();
    grey.setColor(QPalette::Window, toQColor(0xE0E0E0));
    Frame1->setPalette(grey);
    Frame1->setAutoFillBackground(true);

    Command1 = new QPushButton(tr("&Chiudi"), Frame1);
    Command2 = new QPushButton(tr("&Legenda && Opzioni"), Frame1);
    Command3 = new QPushButton(tr("&?"), Frame1);
    Twips::placeAll({
        {Command1, "Command1", 120, 240, 855, 375},
        {Command2, "Command2", 1080, 240, 1575, 375},
        {Command3, "Command3", 2760, 240, 855, 375},
    });

    struct LegendRow { const char *caption; int left, width; };
    static const LegendRow legend[] = {
        {QT_TR_NOOP(" Critici "), 3840, 570},
        {QT_TR_NOOP(" Stabili "), 4560, 645},
        {QT_TR_NOOP(" Ottimi "), 5280, 585},
    };
    // The legend is drawn in a 9.75 pt sans serif, condensed and made smaller
    // where needed so each caption keeps its design width.
    const QFont legendFont = Twips::layoutFont(9.75);
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(tr(legend[i].caption), Frame1);
        Twips::place(label, QStringLiteral("Label1_%1").arg(i), legend[i].left, 360,
                     legend[i].width, 240);
        QFont f = legendFont;
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(label->text()) > label->width())
            f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
        label->setAutoFillBackground(true);
        Label1[i] = label;
    }
    // The same for the longest button caption.
    QFont buttonFont = Command2->font();
    buttonFont.setStretch(QFont::Condensed);
    Command2->setFont(buttonFont);

    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command2, &QPushButton::clicked, this, &FGrphSet::SetOptions);
    connect(Command3, &QPushButton::clicked, this,
            [this] { ShowHelp(this, HelpTopics::Settimanale); });

    // The week of the calculation date, Monday first, and its day count. The
    // person is the one StartDayNumber belongs to, not necessarily BirthDate.
    const BiorhythmState &state = bio();
    const int wd = weekdayMondayFirst(state.CalcDate);
    m_weekStart = state.CalcDate - (wd - 1);
    m_weekDayCount = state.StartDayNumber + state.GraphSpan - (wd - 1);
    // Truncating remainder, as in CycleValue: a week before birth has negative
    // phases and is drawn from the continuous sine like any other week.
    for (int j = 0; j < 3; ++j)
        m_phases[j] = m_weekDayCount % Periods[j];
    for (int i = 0; i < 3; ++i)
        m_chartColors[i] = state.WeekColors[i];
    paintLegend();
}

FGrphSet::~FGrphSet() = default;

QSize FGrphSet::sizeHint() const
{
    return QSize(Twips::toPixelsX(7395), Twips::toPixelsY(4905));
}

void FGrphSet::paintLegend()
{
    for (int i = 0; i < 3; ++i) {
        QPalette p = Label1[i]->palette();
        p.setColor(QPalette::Window, toQColor(m_chartColors[i]));
        Label1[i]->setPalette(p);
    }
}

void FGrphSet::SetOptions()
{
    if (ChildWindow::isOpen(m_opt)) {
        ChildWindow::bringToFront(m_opt);
        return;
    }
    auto *dialog = new FGrSetOpt;
    m_opt = dialog;
    dialog->setWindowTitle(tr("Opzioni per il ") + windowTitle());
    dialog->SetOptVal(m_chartColors);
    connect(dialog, &FGrSetOpt::Fatto, this, &FGrphSet::Opt_Fatto);
    Host::showDialog(dialog);
}

void FGrphSet::Opt_Fatto(const std::array<StoredColor, 4> &colors)
{
    for (int i = 0; i < 3; ++i)
        m_chartColors[i] = colors[i];
    paintLegend();
    RedrawAll();
}

void FGrphSet::RedrawAll()
{
    for (int n = 0; n < 4; ++n)
        drawPicture(n);
}

double FGrphSet::halfDayValue(int n, int day, double half) const
{
    double v[3];
    for (int j = 0; j < 3; ++j) {
        const double k = CycleConstant / Periods[j];
        v[j] = std::sin(k * ((m_phases[j] + day) + half));
    }
    if (n == 0)
        return ((v[0] + v[1]) + v[2]) / 3;
    return v[n - 1];
}

void FGrphSet::drawPicture(int n)
{
    PictureBox *pic = Picture1[n];
    pic->Cls();

    const int Wp = pic->width();
    const int Hp = pic->height();
    const double Tx = marginX();
    const double Ty = marginY();
    const int L = RoundHalfEven(Wp / 40.0);
    const int top = RoundHalfEven(Hp / 40.0);
    const int A = RoundHalfEven((Hp - 2 * top) / 2.0 - Ty);
    const int B = top + A;
    const int W = RoundHalfEven((Wp - 2 * L - Tx) / 7);

    pic->DrawStyle = Qt::SolidLine;
    pic->DrawWidth = 1;

    // Two bars a day, each in the colour of its own value's class.
    for (int i = 0; i < 7; ++i) {
        for (double h : {0.0, 0.5}) {
            const double u = halfDayValue(n, i, h);
            const double x = L + (i + h) * W;
            pic->Box(x, B - A * u, x + W / 2.0, B, toQColor(m_chartColors[DayClass(u)]), true);
        }
    }

    // The label, centred on the first text row under the chart.
    const QString label = tr(PictureLabels[n]);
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

    // The column of the calculation date as it is now, not as it was at load.
    const int c = weekdayMondayFirst(bio().CalcDate);
    pic->Box(L + (c - 1) * W, B + A, L + c * W, B - A, toQColor(ColorBlue), false);
    pic->DrawWidth = 1;
}

void FGrphSet::Form_Resize()
{
    const QSize outer = ChildWindow::outerSize(this);
    const int Wf = outer.width();
    const int Hf = outer.height();
    const int Fh = Frame1->height();
    const double Tx = marginX();
    const double Ty = marginY();
    const int mx = RoundHalfEven(Wf / 40.0);
    const int my = RoundHalfEven(Hf / 40.0);
    const int pw = std::max(0, RoundHalfEven((Wf - 4 * mx - Tx) / 3));
    const int ph = std::max(0, RoundHalfEven((Hf - 5 * my - Ty - Fh) / 2));

    Picture1[1]->setBounds(mx, my, pw, ph);
    Picture1[2]->setBounds(2 * mx + pw, my, pw, ph);
    Picture1[3]->setBounds(3 * mx + 2 * pw, my, pw, ph);
    Frame1->move(mx, 2 * my + ph);
    Picture1[0]->setBounds(mx, 3 * my + ph + Fh, 2 * mx + 3 * pw, ph);
}

void FGrphSet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FGrphSet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void FGrphSet::closeEvent(QCloseEvent *event)
{
    if (m_opt)
        ChildWindow::close(m_opt);
    m_opt = nullptr;
    event->accept();
}

FGrSetOpt *FGrphSet::options() const
{
    return ChildWindow::isOpen(m_opt) ? m_opt.data() : nullptr;
}
