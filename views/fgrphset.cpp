#include "views/fgrphset.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/host.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "views/describe.h"
#include "views/fgrsetopt.h"
#include "views/weekpicture.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>


namespace {
// The action frame (6015 twips) with its margins, and two rows of pictures
// high enough for their labels and bars.
constexpr int MinimumClientWidth = 6375;
constexpr int MinimumClientHeight = 3900;
} // namespace

FGrphSet::FGrphSet(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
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
    // Smaller than this the action frame is cut and the pictures too small to
    // read; tiling and the user's resizing stop here.
    setMinimumSize(Twips::toPixelsX(MinimumClientWidth), Twips::toPixelsY(MinimumClientHeight));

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
            [this] { Host::showHelp(this); });

    // The week of the calculation date, Monday first, and its day count. The
    // person is the one StartDayNumber belongs to, not necessarily BirthDate.
    const BiorhythmState &state = bio();
    const int wd = weekdayMondayFirst(state.CalcDate);
    m_weekStart = state.CalcDate - (wd - 1);
    m_weekDayCount = state.StartDayNumber + state.GraphSpan - (wd - 1);
    // Truncating remainder, as in CycleValue: a week before birth has negative
    // phases and is drawn from the continuous sine like any other week.
    m_phases = CyclePhases(m_weekDayCount);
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
    m_host.showDialog(dialog);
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

void FGrphSet::drawPicture(int n)
{
    // The column of the calculation date as it is now, not as it was at load.
    const WeekValues values = weekValues(m_phases, n);
    const int calcWeekday = weekdayMondayFirst(bio().CalcDate);
    DrawWeekPicture(Picture1[n], values, m_chartColors, weekPictureLabel(n), calcWeekday);
    Describe::set(Picture1[n], Describe::weekName(n), Describe::week(n, m_weekStart, values, calcWeekday));
}

void FGrphSet::Form_Resize()
{
    const QSize outer = ChildWindow::outerSize(this);
    const int Wf = outer.width();
    const int Hf = outer.height();
    const int Fh = Frame1->height();
    const double Tx = 200.0 / Twips::perPixelX();
    const double Ty = 200.0 / Twips::perPixelY();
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
