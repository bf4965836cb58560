#include "views/fgrph.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "platform/host.h"
#include "views/curveview.h"
#include "views/describe.h"
#include "views/fgropt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace {

// Client size of a new window, in twips.
constexpr int DefaultClientWidth = 9600;
constexpr int DefaultClientHeight = 6600;
// Design sizes the layout moves around, in twips.
constexpr int DateBoxWidth = 2775;
constexpr int DateBoxHeight = 285;
constexpr int FrameHeight = 1935;
constexpr int FrameGap = 200;
constexpr int Frame2Left = 240;
constexpr int Frame2Width = 3255;
constexpr int Frame1Width = 2295;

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

} // namespace

FGrph::FGrph(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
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
    // The dates stay those of the curves: a member's graph left open while
    // the system's calculation date moves (or after the system closed) keeps
    // the days it was drawn for.
    m_calcDate = s.CalcDate;
    m_person = s.PersonName;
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

    m_view = new CurveView(Picture1, [this] { return m_geometry; }, this);
    m_view->setHome(drawnHalfSpan(), m_calcDate);
    m_view->toolTipText = [this](int j) { return toolTipOfDay(j); };
    connect(m_view, &CurveView::changed, this, &FGrph::View_Changed);

    // The secondary cycles: a layer over the picture, a legend under the
    // frames; both hidden while none is chosen.
    m_secondary = SecondaryCycles::chosen();
    m_secondaryLayer = new SecondaryCurveLayer(Picture1);
    m_secondaryLegend = new SecondaryLegend(this);
    connect(SecondaryCycles::instance(), &SecondaryCycles::changed, this, &FGrph::Secondary_Changed);
    // A click on the graph takes the keys that zoom and move it.
    Picture1->setFocusPolicy(Qt::ClickFocus);

    m_minimumFor = ChildWindow::decoration(this);
    setMinimumSize(layoutMinimum(m_minimumFor));
    Twips::setClientSize(this, DefaultClientWidth, DefaultClientHeight);
}

FGrph::~FGrph() = default;

QSize FGrph::sizeHint() const
{
    return QSize(Twips::toPixelsX(DefaultClientWidth), Twips::toPixelsY(DefaultClientHeight));
}

namespace {

// The layout's margins and picture band for an outer size: Form_Resize lays
// the window out with them and layoutMinimum finds the smallest size they fit.
int marginOf(int outer)
{
    return RoundHalfEven(outer / 40.0);
}

// The height unit of the picture band: the picture takes three, the date
// boxes start below them.
int bandUnit(int outerHeight)
{
    const int my = marginOf(outerHeight);
    return std::max(0, RoundHalfEven((outerHeight - 2 * my - FrameGap / Twips::perPixelY()) / 5));
}

bool widthFits(int client, int decoration)
{
    const int mx = marginOf(client + decoration);
    const int box = Twips::toPixelsX(DateBoxWidth);
    const int centre = RoundHalfEven(client / 2.0 - box / 2.0);
    const int framesWidth = Twips::toPixelsX(Frame2Left + Frame2Width + FrameGap + Frame1Width + FrameGap);
    return mx + box <= centre && centre + box <= client - mx - box && framesWidth <= client;
}

bool heightFits(int client, int decoration)
{
    const int outer = client + decoration;
    const int my = marginOf(outer);
    const int u = bandUnit(outer);
    const int datesBottom = my + 3 * u + Twips::toPixelsY(DateBoxHeight);
    const int framesTop = Twips::toPixelsY(Twips::fromPixelsY(client) - FrameHeight - FrameGap);
    return u > 0 && datesBottom <= framesTop;
}

} // namespace

QSize FGrph::layoutMinimum(const QSize &decoration)
{
    // The margins grow by one pixel every 40, the space needed by less: the
    // first size that fits is the minimum, and every larger one fits too.
    QSize minimum(1, 1);
    while (minimum.width() < 4000 && !widthFits(minimum.width(), decoration.width()))
        minimum.rwidth()++;
    while (minimum.height() < 4000 && !heightFits(minimum.height(), decoration.height()))
        minimum.rheight()++;
    return minimum;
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
    Picture1->setAccessibleName(Describe::graphName());
    Text1->setAccessibleName(Describe::tr("Data di calcolo"));
    Text2->setAccessibleName(Describe::tr("Primo giorno del grafico"));
    Text3->setAccessibleName(Describe::tr("Ultimo giorno del grafico"));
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
    // The calculation date's day count is F + N.
    return m_firstDayNumber + storedHalfSpan() - m_view->halfSpan() + m_view->pan();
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
    // A zoomed window proposes the days it shows; they are kept only if the
    // dialog is confirmed.
    const int16_t daysAround = m_view->halfSpan() == drawnHalfSpan()
                                   ? m_localDaysAround
                                   : int16_t(m_view->halfSpan() - bio().GraphSpan);
    dialog->SetOptVal(daysAround, m_localIndexPosition, m_localColors.data());
    connect(dialog, &FGrOpt::Fatto, this, &FGrph::Opt_Fatto);
    m_opt = dialog;
    m_host.showDialog(dialog);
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
    // The confirmed days are the window's own; a moved period stays moved.
    const int pan = m_view->pan();
    m_view->setHome(drawnHalfSpan(), m_calcDate);
    m_view->moveTo(pan);
    Form_Resize();
    Picture1_Resize();
}

QStringList FGrph::popUpCaptions(int x) const
{
    const int j = m_geometry.dayAt(x);
    if (j < 0)
        return {};
    return dayCaptions(j);
}

QString FGrph::dayToolTip(int x) const
{
    const int j = m_geometry.dayAt(x);
    return j < 0 ? QString() : toolTipOfDay(j);
}

QString FGrph::toolTipOfDay(int j) const
{
    return (dayCaptions(j) + SecondaryCycles::captions(m_secondary, firstDrawnDay() + j)).join(QLatin1Char('\n'));
}

void FGrph::resetView()
{
    m_view->goHome();
}

QStringList FGrph::dayCaptions(int j) const
{
    const Geometry &g = m_geometry;
    const DaySerial date = m_calcDate - g.N + g.pan + j;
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
    // Inside a frame the decoration is known: the minimum follows it once.
    const QSize decoration = ChildWindow::decoration(this);
    if (decoration != m_minimumFor) {
        m_minimumFor = decoration;
        setMinimumSize(layoutMinimum(decoration));
    }
    const QSize outer = ChildWindow::outerSize(this);
    m_laidOutClient = size();
    m_laidOutOuter = outer;

    const int mx = marginOf(outer.width());
    const int my = marginOf(outer.height());
    const int u = bandUnit(outer.height());

    // A window too small for its picture keeps the picture where it was.
    const int pictureWidth = width() - 2 * mx;
    const int pictureHeight = 3 * u;
    if (pictureWidth > 0 && pictureHeight > 0)
        Picture1->setBounds(mx, my, pictureWidth, pictureHeight);

    showDates();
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
    placeLegend();
}

// The legend takes the strip under the two frames, ending under the right
// edge of "Opzioni grafico"; the frames and the picture stay where they are.
void FGrph::placeLegend()
{
    if (!m_secondaryLegend)
        return;
    m_secondaryLegend->setChoice(m_secondary);
    if (!SecondaryCycles::anyChosen(m_secondary)) {
        m_secondaryLegend->hide();
        return;
    }
    const int top = Frame1->y() + Frame1->height() + 1;
    const int left = Frame2->x();
    const int right = Frame1->x() + Frame1->width();
    m_secondaryLegend->setGeometry(left, top, std::max(0, right - left), std::max(0, height() - top));
    m_secondaryLegend->show();
}

// The calculation date, and the first and last shown dates.
void FGrph::showDates()
{
    const DaySerial calc = m_calcDate;
    const int n = m_view->halfSpan();
    const int pan = m_view->pan();
    Text1->setText(longDate(calc));
    Text2->setText(longDate(calc - n + pan));
    Text3->setText(longDate(calc + n + pan));
}

void FGrph::Picture1_Resize()
{
    m_geometry = CurveGeometry::forPicture(Picture1->width(), Picture1->height(), m_view->halfSpan());
    m_geometry.pan = m_view->pan();
    DrawGraph();
}

void FGrph::View_Changed()
{
    showDates();
    Picture1_Resize();
}

// --- events ----------------------------------------------------------------

void FGrph::closeEvent(QCloseEvent *event)
{
    if (ChildWindow::isOpen(m_opt))
        ChildWindow::close(m_opt);
    m_opt = nullptr;
    QWidget::closeEvent(event);
}

void FGrph::keyPressEvent(QKeyEvent *event)
{
    if (!m_view->handleKey(event))
        QWidget::keyPressEvent(event);
}

void FGrph::Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::RightButton)
        return;
    const QStringList captions = popUpCaptions(x);
    if (captions.isEmpty())
        return;
    ChildWindow::bringToFront(this);
    QMenu *popUp = m_host.popUpMenu();
    if (!popUp)
        return;
    const char *const items[] = {"mnuPopGiorno", "mnuPopFis", "mnuPopEm", "mnuPopInt", "mnuPopMed"};
    for (int i = 0; i < 5; ++i) {
        if (QAction *item = m_host.menuItem(QString::fromLatin1(items[i])))
            item->setText(captions[i]);
    }
    popUp->popup(Picture1->mapToGlobal(QPoint(x, y)));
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
    CurveGraphOptions options;
    options.visible = m_localVisible;
    options.colors = m_localColors;
    options.indexPosition = m_localIndexPosition;
    options.firstDate = m_calcDate - m_geometry.N + m_geometry.pan;
    const int32_t first = firstDrawnDay();
    const size_t count = size_t(2 * m_geometry.N + 1);
    const int64_t moved = int64_t(first) - m_daysFrom;
    if (m_days.size() == count && moved != 0 && m_view->pan() != 0 && std::abs(moved) < int64_t(count)) {
        // A period moved by a drag keeps the values of the days it still
        // shows and computes the others. They may differ from the stepping
        // of a new first day in the last bits; back around the calculation
        // date every value is computed again, for the window's own picture.
        const CurveSource values = PersonCurves(first);
        if (moved > 0) {
            std::move(m_days.begin() + moved, m_days.end(), m_days.begin());
            for (size_t i = count - size_t(moved); i < count; ++i)
                m_days[i] = values(int(i));
        } else {
            std::move_backward(m_days.begin(), m_days.end() + moved, m_days.end());
            for (size_t i = 0; i < size_t(-moved); ++i)
                m_days[i] = values(int(i));
        }
        m_daysFrom = first;
    } else if (m_days.empty() || m_daysFrom != first || m_days.size() != count) {
        m_days = curveDays(PersonCurves(first), m_geometry.N);
        m_daysFrom = first;
    }
    DrawCurveGraph(Picture1, m_geometry, options, m_days);
    drawSecondary();
    Describe::set(Picture1, Describe::graphName(),
                  Describe::graph(m_person, m_calcDate, StateOfDay(m_firstDayNumber + storedHalfSpan())));
    showHelpText(generalHelp());
}

void FGrph::drawSecondary()
{
    if (m_secondaryLayer)
        m_secondaryLayer->setCurves(m_secondary, m_geometry, firstDrawnDay());
}

// The setting changed (in this program): the curves and the legend follow at
// once; the picture of the documented curves is not drawn again.
void FGrph::Secondary_Changed()
{
    m_secondary = SecondaryCycles::chosen();
    placeLegend();
    drawSecondary();
}
