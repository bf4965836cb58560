#include "views/fgrph.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "platform/host.h"
#include "views/fgropt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Client size of a new window and the smallest one the frame allows, in twips.
constexpr int DefaultClientWidth = 9600;
constexpr int DefaultClientHeight = 6600;
constexpr int MinimumClientWidth = 6000;
constexpr int MinimumClientHeight = 4800;

const QColor GridColor(150, 150, 150);
const QColor CheckEnchanceColor(192, 255, 192);

QString generalHelp()
{
    return FGrph::tr("--> La finestra grafico mostra l'andamento delle curve scelte in un arco di "
                     "giorni attorno a quello utilizzato nella data di calcolo.")
           + QStringLiteral("\r\n\r\n")
           + FGrph::tr("--> Cliccando col tasto destro sul grafico apparirà un piccolo menu con le "
                       "statistiche parziali del punto prescelto.")
           + QStringLiteral("\r\n\r\n")
           + FGrph::tr("--> Si possono selezionare le curve desiderate nel grafico nel riquadro in "
                       "basso a destra. Sarà necessario premere il tasto Aggiorna perchè i "
                       "cambiamenti vengano effettuati.");
}

QString checkHelp(int index)
{
    switch (index) {
    case 0:
        return FGrph::tr("--> La curva fisica rappresenta lo stato fisico della persona in esame.");
    case 1:
        return FGrph::tr("--> La curva emotiva rappresenta lo stato emotivo della persona in esame.");
    case 2:
        return FGrph::tr("--> La curva intellettiva rappresenta lo stato intellettivo della persona "
                         "in esame.");
    case 3:
        return FGrph::tr("--> La curva media traccia una media matematica delle altre tre curve.");
    default:
        return FGrph::tr("--> La modalità enchance visualizza a barre colorate lo stato del giorno. "
                         "Il colore tende allo stato prevalente quel giorno, quindi una barra molto "
                         "chiara fa presupporre un buono stato bioritmico.");
    }
}

// A bar channel from a rounded sine (-1, 0 or +1): 115, 128 or 140.
int barChannel(int x)
{
    return RoundHalfEven((x + 10) * 255 / 20.0);
}

} // namespace

FGrph::FGrph(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrph"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    buildControls();

    // Load: the window's own copies of the person and the display options.
    const BiorhythmState &s = bio();
    m_localDaysAround = s.DaysAround;
    m_firstDayNumber = s.StartDayNumber - s.DaysAround;
    for (int i = 0; i < 5; ++i)
        m_localVisible[i] = s.CurveVisible[i];
    m_localIndexPosition = s.IndexPosition;
    for (int i = 0; i < 4; ++i)
        m_localColors[i] = s.CurveColors[i];

    const auto boxes = checkBoxes();
    for (int i = 0; i < 5; ++i) {
        boxes[i]->setChecked(m_localVisible[i]);
        connect(boxes[i], &QCheckBox::toggled, this, [this, i](bool on) { Check_Click(i, on); });
    }
    connect(Command1, &QPushButton::clicked, this, &FGrph::Command1_Click);
    connect(Picture1, &PictureBox::resized, this, &FGrph::Picture1_Resize);
    connect(Picture1, &PictureBox::mouseDown, this, &FGrph::Picture1_MouseDown);

    setMinimumSize(Twips::toPixelsX(MinimumClientWidth), Twips::toPixelsY(MinimumClientHeight));
    Twips::setClientSize(this, DefaultClientWidth, DefaultClientHeight);
}

FGrph::~FGrph() = default;

QSize FGrph::sizeHint() const
{
    return QSize(Twips::toPixelsX(DefaultClientWidth), Twips::toPixelsY(DefaultClientHeight));
}

void FGrph::buildControls()
{
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(tr("Finestra del grafico"));
    // Two-digit day labels stand 14 pixels apart at the default size: a
    // condensed face keeps a gap between neighbours.
    Picture1->setDrawFont(Twips::layoutFont(8));

    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    Text3 = new QLineEdit(this);
    Frame2 = new QGroupBox(tr("Help Finestra grafico"), this);
    Text4 = new QPlainTextEdit(Frame2);
    Frame1 = new QGroupBox(tr("Opzioni grafico"), this);
    Check1 = new QCheckBox(tr("Fisico"), Frame1);
    Check2 = new QCheckBox(tr("Emotivo"), Frame1);
    Check3 = new QCheckBox(tr("Intellettivo"), Frame1);
    Check4 = new QCheckBox(tr("Media Energetica"), Frame1);
    Check5 = new QCheckBox(tr("Enchance"), Frame1);
    Command1 = new QPushButton(tr("&Aggiorna"), Frame1);

    // Design positions in twips. The date boxes and the frames are moved by
    // the layout; only the sizes and the positions inside the frames stay.
    Twips::placeAll({
        {Text2, "Text2", 240, 4080, 2775, 285},
        {Text1, "Text1", 3412, 4080, 2775, 285},
        {Text3, "Text3", 6585, 4080, 2775, 285},
        {Frame2, "Frame2", 240, 3840, 3255, 1935},
        {Text4, "Text4", 240, 360, 2775, 1335},
        {Frame1, "Frame1", 7105, 4465, 2295, 1935},
        {Check1, "Check1", 120, 240, 2055, 255},
        {Check2, "Check2", 120, 480, 2055, 255},
        {Check3, "Check3", 120, 720, 2055, 255},
        {Check4, "Check4", 120, 960, 2055, 255},
        {Check5, "Check5", 120, 1200, 2055, 255},
        {Command1, "Command1", 120, 1560, 2055, 255},
    });

    Text1->setToolTip(tr("La data del giorno in esame"));
    Text1->setAlignment(Qt::AlignCenter);
    Text2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Text3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit *t : {Text1, Text2, Text3})
        t->setReadOnly(true);

    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont helpFont(QStringLiteral("Sans Serif"));
    helpFont.setStyleHint(QFont::SansSerif);
    helpFont.setPointSizeF(9.75);
    Text4->setFont(helpFont);

    QFont checkFont(QStringLiteral("Sans Serif"));
    checkFont.setStyleHint(QFont::SansSerif);
    checkFont.setPointSizeF(8.25);
    checkFont.setBold(true);
    const char *const tips[] = {
        QT_TR_NOOP("Abilita/Disabilita il disegno dello stato fisico"),
        QT_TR_NOOP("Abilita/Disabilita il disegno dello stato emotivo"),
        QT_TR_NOOP("Abilita/Disabilita il disegno dello stato intellettivo"),
        QT_TR_NOOP("Abilita/Disabilita il disegno della media energetica"),
    };
    const auto boxes = checkBoxes();
    for (int i = 0; i < 5; ++i) {
        boxes[i]->setFont(checkFont);
        if (i < 4)
            boxes[i]->setToolTip(tr(tips[i]));
    }
    // The design colours; the window's curve colours replace them only when
    // the options dialog is confirmed.
    setCheckColor(0, ColorBlue, Qt::white);
    setCheckColor(1, ColorRed, Qt::white);
    setCheckColor(2, ColorGreen, Qt::black);
    setCheckColor(3, ColorYellow, Qt::black);
    setCheckColor(4, fromQColor(CheckEnchanceColor), Qt::black);

    Command1->setToolTip(tr("Ridisegna il grafico"));
}

void FGrph::setCheckColor(int index, StoredColor background, const QColor &text)
{
    QCheckBox *box = checkBoxes()[index];
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, toQColor(background));
    pal.setColor(QPalette::Button, toQColor(background));
    if (text.isValid())
        pal.setColor(QPalette::WindowText, text);
    box->setPalette(pal);
    box->setAutoFillBackground(true);
}

int32_t FGrph::storedHalfSpan() const
{
    return int32_t(m_localDaysAround) + bio().GraphSpan;
}

// A days-around value read from a file can make N zero or negative; such a
// window draws one day on each side of the calculation date. The stored value
// is kept, so that the options dialog still moves F by the real change of N.
int32_t FGrph::drawnHalfSpan() const
{
    return std::max<int32_t>(storedHalfSpan(), 1);
}

int32_t FGrph::firstDrawnDay() const
{
    return m_firstDayNumber + storedHalfSpan() - drawnHalfSpan();
}

FGrOpt *FGrph::options() const
{
    return ChildWindow::isOpen(m_opt) ? m_opt.data() : nullptr;
}

// --- public operations -----------------------------------------------------

void FGrph::SetCuEncI(bool on)
{
    m_localVisible[4] = on;
}

void FGrph::SetOptions()
{
    if (ChildWindow::isOpen(m_opt)) {
        ChildWindow::bringToFront(m_opt);
        return;
    }
    auto *dialog = new FGrOpt;
    dialog->setWindowTitle(tr("Opzioni per il ") + windowTitle());
    dialog->SetOptVal(m_localDaysAround, m_localIndexPosition, m_localColors.data());
    connect(dialog, &FGrOpt::Fatto, this, &FGrph::Opt_Fatto);
    m_opt = dialog;
    Host::showDialog(dialog);
}

void FGrph::Aggiorna()
{
    // A window sized while hidden gets no resize event; lay it out first.
    adoptFrameSize();
    if (size() != m_laidOutClient || ChildWindow::outerSize(this) != m_laidOutOuter) {
        const int drawsBefore = m_drawCount;
        Form_Resize();
        if (m_drawCount != drawsBefore)
            return;
    }
    DrawGraph();
}

void FGrph::Opt_Fatto(int16_t daysAround, uint8_t indexPosition, const std::array<StoredColor, 4> &colors)
{
    const int32_t before = storedHalfSpan();
    m_localColors = colors;
    m_localDaysAround = daysAround;
    m_localIndexPosition = indexPosition;
    // The calculation date keeps its day count F + N.
    m_firstDayNumber += before - storedHalfSpan();
    for (int i = 0; i < 4; ++i)
        setCheckColor(i, m_localColors[i], QColor());
    Form_Resize();
    Picture1_Resize();
}

QStringList FGrph::popUpCaptions(int x) const
{
    const Geometry &g = m_geometry;
    const int right = g.L + 2 * g.N * g.S;
    if (!(g.L < x && x < right))
        return {};
    const int j = RoundHalfEven(double(x - g.L) / g.S);
    const DaySerial date = bio().CalcDate - g.N + j;
    const int32_t d = firstDrawnDay() + j;
    return {
        tr("Giorno ") + shortDate(date),
        tr("Fisico: ") + QString::number(ScaledValue(CycleValue(PeriodPhysical, d))),
        tr("Emotivo: ") + QString::number(ScaledValue(CycleValue(PeriodEmotional, d))),
        tr("Intellettivo: ") + QString::number(ScaledValue(CycleValue(PeriodIntellectual, d))),
        tr("Media: ") + QString::number(ScaledValue(CycleAverage(d))),
    };
}

// --- layout ----------------------------------------------------------------

void FGrph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// A hidden frame does not lay out its widget when it is resized; the widget
// takes the frame's client area itself, as the frame would on showing.
void FGrph::adoptFrameSize()
{
    const QMdiSubWindow *frame = ChildWindow::frameOf(this);
    if (frame && !frame->isVisible() && frame->contentsRect().size() != size())
        resize(frame->contentsRect().size());
}

void FGrph::Form_Resize()
{
    adoptFrameSize();
    const QSize outer = ChildWindow::outerSize(this);
    m_laidOutClient = size();
    m_laidOutOuter = outer;

    const int32_t n = drawnHalfSpan();
    const int mx = RoundHalfEven(outer.width() / 40.0);
    const int my = RoundHalfEven(outer.height() / 40.0);
    const int u = std::max(0, RoundHalfEven((outer.height() - 2 * my - 200 / Twips::perPixelY()) / 5));

    // A window too small for its picture keeps the picture where it was.
    const int pictureWidth = width() - 2 * mx;
    const int pictureHeight = 3 * u;
    if (pictureWidth > 0 && pictureHeight > 0)
        Picture1->setBounds(mx, my, pictureWidth, pictureHeight);

    const DaySerial calc = bio().CalcDate;
    Text1->setText(longDate(calc));
    Text2->setText(longDate(calc - n));
    Text3->setText(longDate(calc + n));
    const int textTop = my + 3 * u;
    Text2->move(mx, textTop);
    Text1->move(RoundHalfEven(width() / 2.0 - Text1->width() / 2.0), textTop);
    Text3->move(width() - mx - Text3->width(), textTop);

    // The frames, in twips: Frame1 200 twips from the bottom right corner,
    // Frame2 stretched up to it when there is room.
    const double clientWidth = Twips::fromPixelsX(width());
    const double clientHeight = Twips::fromPixelsY(height());
    const double frame1Left = clientWidth - Twips::fromPixelsX(Frame1->width()) - 200;
    Frame1->move(Twips::toPixelsX(frame1Left),
                 Twips::toPixelsY(clientHeight - Twips::fromPixelsY(Frame1->height()) - 200));
    const double w = Twips::fromPixelsX(Frame1->x()) - Twips::fromPixelsX(Frame2->x()) - 200;
    if (w > 0) {
        Frame2->setGeometry(Frame2->x(),
                            Twips::toPixelsY(clientHeight - Twips::fromPixelsY(Frame2->height()) - 200),
                            Twips::toPixelsX(w), Frame2->height());
        const int textWidth = Frame2->width() - 2 * Text4->x();
        if (textWidth > 0)
            Text4->resize(textWidth, Text4->height());
    }
}

void FGrph::Picture1_Resize()
{
    const int w = Picture1->width();
    const int h = Picture1->height();
    Geometry g;
    g.N = drawnHalfSpan();
    g.L = RoundHalfEven(w / 40.0);
    const int m0 = RoundHalfEven(h / 40.0);
    g.A = RoundHalfEven((h - 2 * m0) / 2.0);
    g.M = m0 + g.A;
    g.S = RoundHalfEven((w - 2.0 * g.L) / (2.0 * g.N));
    m_geometry = g;
    DrawGraph();
}

// --- events ----------------------------------------------------------------

void FGrph::closeEvent(QCloseEvent *event)
{
    if (ChildWindow::isOpen(m_opt))
        ChildWindow::close(m_opt);
    m_opt = nullptr;
    QWidget::closeEvent(event);
}

void FGrph::Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::RightButton)
        return;
    const QStringList captions = popUpCaptions(x);
    if (captions.isEmpty())
        return;
    ChildWindow::bringToFront(this);
    Host *main = Host::instance();
    if (!main || !main->popUpMenu())
        return;
    const char *const items[] = {"mnuPopGiorno", "mnuPopFis", "mnuPopEm", "mnuPopInt", "mnuPopMed"};
    for (int i = 0; i < 5; ++i) {
        if (QAction *item = main->menuItem(QString::fromLatin1(items[i])))
            item->setText(captions[i]);
    }
    main->popUpMenu()->popup(Picture1->mapToGlobal(QPoint(x, y)));
}

void FGrph::Check_Click(int index, bool checked)
{
    m_localVisible[index] = checked;
    showHelpText(checkHelp(index) + QStringLiteral("\r\n\r\n")
                 + tr("--> Perchè i cambiamenti diventino definitivi nel grafico occorre premere "
                      "il tasto Aggiorna."));
}

void FGrph::Command1_Click()
{
    DrawGraph();
    Frame1->repaint();
}

void FGrph::showHelpText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Text4->toPlainText() != shown)
        Text4->setPlainText(shown);
}

// --- drawing ---------------------------------------------------------------

void FGrph::DrawGraph()
{
    ++m_drawCount;
    PictureBox *p = Picture1;
    p->Cls();
    p->DrawWidth = 1;
    if (m_localVisible[4])
        DrawEnhanceBars();
    if (m_localVisible[3]) {
        p->DrawStyle = Qt::SolidLine;
        p->DrawWidth = 2;
        DrawMeanCurve(m_localColors[3]);
    }
    p->DrawWidth = 1;
    if (m_localVisible[0])
        DrawCycleCurve(PeriodPhysical, Qt::DashLine, m_localColors[0]);
    if (m_localVisible[1])
        DrawCycleCurve(PeriodEmotional, Qt::DashDotLine, m_localColors[1]);
    if (m_localVisible[2])
        DrawCycleCurve(PeriodIntellectual, Qt::DashDotDotLine, m_localColors[2]);
    DrawGrid();
    p->DrawStyle = Qt::SolidLine;
    showHelpText(generalHelp());
}

// Three segments per day, one pixel apart along the diagonal: a thick curve
// that keeps its dash pattern, which a wider pen would fill in.
void FGrph::DrawCycleCurve(int period, Qt::PenStyle style, StoredColor color)
{
    const Geometry &g = m_geometry;
    const double k = CycleConstant / period;
    const int32_t r = firstDrawnDay() % period;
    const QColor c = toQColor(color);
    Picture1->DrawStyle = style;
    float x0 = float(g.L);
    float y0 = float(g.M - g.A * std::sin(k * r));
    // Day 0 would only join the start point to itself.
    for (int i = 1; i <= 2 * g.N; ++i) {
        const float x = float(g.L + i * g.S);
        const float y = float(g.M - g.A * std::sin(k * (r + i)));
        Picture1->Line(x0 - 1, y0 - 1, x - 1, y - 1, c);
        Picture1->Line(x0, y0, x, y, c);
        Picture1->Line(x0 + 1, y0 + 1, x + 1, y + 1, c);
        x0 = x;
        y0 = y;
    }
}

namespace {
// The three cycles from the first shown day on: the sines of day i, with the
// remainders of F taken once (truncating, so days before birth work too).
struct CyclePhases
{
    explicit CyclePhases(int32_t f)
        : r23(f % PeriodPhysical)
        , r28(f % PeriodEmotional)
        , r33(f % PeriodIntellectual)
    {
    }
    double physical(int i) const { return std::sin(k23 * (r23 + i)); }
    double emotional(int i) const { return std::sin(k28 * (r28 + i)); }
    double intellectual(int i) const { return std::sin(k33 * (r33 + i)); }
    double mean(int i) const { return (physical(i) + emotional(i) + intellectual(i)) / 3; }

    const double k23 = CycleConstant / PeriodPhysical;
    const double k28 = CycleConstant / PeriodEmotional;
    const double k33 = CycleConstant / PeriodIntellectual;
    const int32_t r23;
    const int32_t r28;
    const int32_t r33;
};
} // namespace

void FGrph::DrawMeanCurve(StoredColor color)
{
    const Geometry &g = m_geometry;
    const CyclePhases phases(firstDrawnDay());
    const QColor c = toQColor(color);
    float x0 = float(g.L);
    float y0 = float(g.M - g.A * phases.mean(0));
    for (int i = 1; i <= 2 * g.N; ++i) {
        const float x = float(g.L + i * g.S);
        const float y = float(g.M - g.A * phases.mean(i));
        Picture1->Line(x0, y0, x, y, c);
        x0 = x;
        y0 = y;
    }
}

// One box per day cell, grey levels by cycle: red follows the physical, green
// the emotional and blue the intellectual cycle, lighter for a better day.
void FGrph::DrawEnhanceBars()
{
    const Geometry &g = m_geometry;
    const CyclePhases phases(firstDrawnDay());
    for (int i = 0; i < 2 * g.N; ++i) {
        const int a = RoundHalfEven(phases.physical(i));
        const int b = RoundHalfEven(phases.emotional(i));
        const int c = RoundHalfEven(phases.intellectual(i));
        const QColor color = toQColor(rgbColor(barChannel(a), barChannel(b), barChannel(c)));
        Picture1->Box(g.L + i * g.S + 1, g.M + g.A, g.L + (i + 1) * g.S - 1, g.M - g.A, color, true);
    }
}

void FGrph::DrawGrid()
{
    const Geometry &g = m_geometry;
    PictureBox *p = Picture1;
    const int right = g.L + 2 * g.N * g.S;
    const int top = g.M - g.A;
    const int bottom = g.M + g.A;
    p->ForeColor = GridColor;
    p->DrawWidth = 1;
    p->DrawStyle = Qt::SolidLine;
    p->Line(g.L, g.M, right, g.M, Qt::black);
    for (int i = 0; i <= 2 * g.N; ++i) {
        const int x = g.L + i * g.S;
        p->Line(x, bottom, x, top);
    }

    if (m_localIndexPosition != 0) {
        int y;
        if (m_localIndexPosition == 1)
            y = top;
        else if (m_localIndexPosition == 2)
            y = g.M;
        else
            y = RoundHalfEven(bottom - p->TextHeight(QStringLiteral("0")));
        const DaySerial first = bio().CalcDate - g.N;
        // The last grid line gets no label.
        for (int i = 0; i < 2 * g.N; ++i) {
            p->CurrentX = g.L + i * g.S;
            p->CurrentY = y;
            p->ForeColor = Qt::black;
            p->Print(shortDate(first + i).left(2));
            p->ForeColor = GridColor;
        }
    }

    p->DrawWidth = 2;
    const int calcX = g.L + g.N * g.S;
    p->Line(calcX, bottom, calcX, top, Qt::black);
    p->Line(g.L, bottom, right, bottom, Qt::black);
    p->Line(g.L, top, right, top, Qt::black);
    p->ForeColor = Qt::black;
}
