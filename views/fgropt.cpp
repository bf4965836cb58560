/*
 * Edits a private copy of the graph options and gives it out only when a confirmed dialog closes.
 * The constructor shows default values, which the owner then replaces through SetOptVal;
 * showValues carries the copy to the controls. Colour and position picks go into the copy at once,
 * but the number of days stays as text until closeEvent calls readDaysAround. The two closing
 * buttons differ only in the Confirmed flag, which closeEvent tests before it writes to bio() or
 * emits Fatto.
 */
#include "views/fgropt.h"

#include "core/cyclemath.h"
#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/dialogparts.h"
#include "platform/host.h"
#include "platform/picturebox.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "views/describe.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// In the order of the swatches: physical, emotional, intellectual and average curve.
constexpr std::array<StoredColor, 4> DefaultColors{ColorBlue, ColorRed, ColorGreen, ColorYellow};
// An index into the items of Combo1, where 2 is "Centro".
constexpr uint8_t DefaultIndexPosition = 2;
// Stored as an offset from bio().GraphSpan, so 0 means exactly that span.
constexpr int16_t DefaultDaysAround = 0;

} // namespace

FGrOpt::FGrOpt(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrOpt"));
    // The design widths fit a narrow 8-point face.
    setFont(Twips::layoutFont(8));
    // Has to run before showValues, which uses the swatches, Text1 and Combo1 without checking
    // them for null.
    buildControls();
    Confirmed = false;
    showValues();
    Twips::setFixedClientSize(this, 7545, 2670);
}

void FGrOpt::buildControls()
{
    // Labels at their design corner; a heading (underline > 0) sits with its
    // baseline just above the line that underlines it.
    struct Label
    {
        const char *name;
        const char *text;
        int left, top, underline;
    };
    const Label labels[] = {
        {"Label4", QT_TR_NOOP("Colori"), 1560, 120, 240},
        {"Label3", QT_TR_NOOP("Curva fisica"), 240, 480, 0},
        {"Label6", QT_TR_NOOP("Curva emotiva"), 240, 720, 0},
        {"Label7", QT_TR_NOOP("Curva intellettiva"), 240, 960, 0},
        {"Label8", QT_TR_NOOP("Curva media"), 240, 1200, 0},
        {"Label5", QT_TR_NOOP("Tracciamento"), 5160, 120, 240},
        {"Label2", QT_TR_NOOP("Giorni attorno alla data di calcolo"), 3720, 480, 0},
        {"Label1", QT_TR_NOOP("Varie"), 5400, 960, 1080},
        {"Label9", QT_TR_NOOP("Posizione degli indici dei giorni:"), 3720, 1440, 0},
    };
    const int ascent = fontMetrics().ascent();
    for (const Label &l : labels) {
        auto *label = new QLabel(tr(l.text), this);
        const QSize hint = label->sizeHint();
        label->setObjectName(QString::fromLatin1(l.name));
        // A heading is placed from its line upwards. With the line at pixel 16 and an ascent of 11
        // the top is 3, which puts the baseline at 14, two pixels above the line.
        const int top = l.underline > 0 ? Twips::toPixelsY(l.underline) - 2 - ascent : Twips::toPixelsY(l.top);
        label->setGeometry(Twips::toPixelsX(l.left), top, hint.width(), hint.height());
    }

    using DialogParts::LineControl;
    new LineControl(this, QStringLiteral("Line1"), 120, 240, 3360, 240);
    new LineControl(this, QStringLiteral("Line3"), 3480, 240, 3480, 1920);
    new LineControl(this, QStringLiteral("Line2"), 3600, 240, 7440, 240);
    new LineControl(this, QStringLiteral("Line4"), 3600, 1080, 7440, 1080);
    new LineControl(this, QStringLiteral("Line5"), 7440, 2040, 120, 2040);

    for (int i = 0; i < 4; ++i) {
        Picture1[i] = new PictureBox(this);
        Picture1[i]->setCursor(Qt::PointingHandCursor);
        // The tops 480, 720, 960 and 1200 match the four curve labels. Each swatch is 255 high on
        // a step of 240, so neighbours overlap by 15 twips.
        Twips::place(Picture1[i], QStringLiteral("Picture1_%1").arg(i), 3000, 480 + 240 * i, 255, 255);
        connect(Picture1[i], &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                    if (button == Qt::LeftButton)
                        Picture1_Click(i);
                });
    }

    Text1 = new QLineEdit(this);
    Combo1 = new QComboBox(this);
    Combo1->addItems({tr("Nessuno"), tr("Alto"), tr("Centro"), tr("Basso")});
    // QComboBox emits activated only for a choice by the user. The setCurrentIndex call in
    // showValues therefore cannot overwrite a stored position that matches no item.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_editIndexPosition = uint8_t(index);
    });

    // The labels beside the boxes are their captions.
    const auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name)); };
    // The lookups go by the object names set in the label loop above; a label renamed there must
    // be renamed here too.
    Describe::caption(label("Label2"), Text1);
    Describe::caption(label("Label9"), Combo1);
    const char *const colorLabels[] = {"Label3", "Label6", "Label7", "Label8"};
    for (int i = 0; i < 4; ++i)
        Describe::caption(label(colorLabels[i]), Picture1[i]);

    Command1 = new QPushButton(tr("&Ok"), this);
    Command2 = new QPushButton(tr("&Cancel"), this);
    Command3 = new QPushButton(tr("&Reimposta sui valori di default"), this);
    Command4 = new QPushButton(tr("&?"), this);
    Twips::placeAll({
        {Text1, "Text1", 6240, 360, 735, 285},
        {Combo1, "Combo1", 6000, 1320, 1455, 315},
        {Command1, "Command1", 360, 2160, 975, 375},
        {Command2, "Command2", 1680, 2160, 975, 375},
        {Command3, "Command3", 3000, 2160, 2535, 375},
        {Command4, "Command4", 6360, 2160, 855, 375},
    });
    DialogParts::setDefaultButton(this, Command1);
    connect(Command1, &QPushButton::clicked, this, &FGrOpt::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FGrOpt::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FGrOpt::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FGrOpt::Command4_Click);
}

// Copies four entries from colors, so the pointer must reach at least that many and need not stay
// valid afterwards. Text already typed in Text1 is replaced.
void FGrOpt::SetOptVal(int16_t daysAround, uint8_t indexPosition, const StoredColor *colors)
{
    for (int i = 0; i < 4; ++i)
        m_editColors[i] = colors[i];
    m_editDaysAround = daysAround;
    m_editIndexPosition = indexPosition;
    showValues();
}

void FGrOpt::showValues()
{
    for (int i = 0; i < 4; ++i) {
        Picture1[i]->setBackColor(toQColor(m_editColors[i]));
        Picture1[i]->Cls();
    }
    // The box shows the whole number of days, offset plus span, and readDaysAround subtracts the
    // span again. With a span of 20, an offset of -5 shows as 15.
    Text1->setText(QString::number(int(m_editDaysAround) + bio().GraphSpan));
    // A position from a file outside the four items shows no selection and
    // stays as it is unless the user picks an item.
    Combo1->setCurrentIndex(m_editIndexPosition < Combo1->count() ? int(m_editIndexPosition) : -1);
}

void FGrOpt::Picture1_Click(int index)
{
    const std::optional<StoredColor> chosen =
        prompts().chooseColor(this, fromQColor(Picture1[index]->BackColor), tr("Scegli il colore"));
    if (chosen) {
        Picture1[index]->setBackColor(toQColor(*chosen));
        Picture1[index]->Cls();
    }
    // Reads the swatch back whether or not a colour was picked; without a pick the swatch still
    // has its earlier colour.
    m_editColors[index] = fromQColor(Picture1[index]->BackColor);
}

void FGrOpt::Command1_Click()
{
    // Set before closing, because closeEvent reads it to tell a confirmation from a cancel.
    Confirmed = true;
    ChildWindow::close(this);
}

void FGrOpt::Command2_Click()
{
    ChildWindow::close(this);
}

// Resets only the dialog's copy and its controls. The dialog stays open, and the defaults still
// need "&Ok" to take effect.
void FGrOpt::Command3_Click()
{
    m_editColors = DefaultColors;
    m_editIndexPosition = DefaultIndexPosition;
    m_editDaysAround = DefaultDaysAround;
    showValues();
}

void FGrOpt::Command4_Click()
{
    Host::showHelp(this);
}

// Finds the end of the number by hand and converts only that part, so trailing text does no harm:
// " 12abc" gives 12, "-3.5x" gives -3.5 and "1,5" gives 1.
double FGrOpt::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the scan to 0 to 9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // Catches an empty text, a word, and a sign or point with no digit beside it, such as "-.".
    if (digits == 0)
        return 0;
    bool ok = false;
    const double value = QStringView(text).mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

void FGrOpt::readDaysAround()
{
    const int span = bio().GraphSpan;
    // Clamped first, so that a huge number cannot overflow the rounding; the
    // clamp lies far outside the accepted range on both sides.
    const double number = std::clamp(leadingNumber(Text1->text()), -1.0e6, 1.0e6);
    const int32_t days = RoundHalfEven(number);
    const QString title = tr("Ondara");
    // The limit applies to the offset, since that is what the 16-bit field holds. With a span of
    // 20, 32787 is the largest number accepted and is stored as 32767.
    if (days - span > INT16_MAX) {
        prompts().message(this,
                          tr("Valore di giorni attorno alla data di calcolo troppo grande.")
                              + QStringLiteral("\r\n") + tr("Il valore precedente sarà mantenuto"),
                          title);
        // m_editDaysAround is untouched here, so closeEvent goes on with the earlier offset.
        return;
    }
    // An empty or non-numeric text also arrives here, as leadingNumber turns it into 0.
    if (days < 1) {
        prompts().message(this,
                          tr("Valore di giorni attorno alla data di calcolo troppo piccola.")
                              + QStringLiteral("\r\n") + tr("Il valore sarà reimpostato ad 1"),
                          title);
        // The offset that makes the total one day: with a span of 20 it is -19.
        m_editDaysAround = int16_t(1 - span);
        return;
    }
    m_editDaysAround = int16_t(days - span);
}

void FGrOpt::closeEvent(QCloseEvent *event)
{
    // Runs once, should the dialog be closed a second time.
    if (Confirmed && m_commit.claim()) {
        // Must come first, because both bio() and Fatto take m_editDaysAround, which does not
        // follow the typing in Text1.
        readDaysAround();
        BiorhythmState &s = bio();
        if (!s.SystemOpen) {
            for (int i = 0; i < 4; ++i)
                s.CurveColors[i] = m_editColors[i];
            s.DaysAround = m_editDaysAround;
            s.IndexPosition = m_editIndexPosition;
            stateOwner().setModified(true);
        }
        // Emitted after bio() is written, so a directly connected slot already sees the new state.
        // The colours go as a reference to a member of this dialog; a receiver that keeps them
        // must copy them, as FGrph::Opt_Fatto does.
        emit Fatto(m_editDaysAround, m_editIndexPosition, m_editColors);
    }
    // Reached on every path: a number out of range brings up a message but does not keep the
    // dialog open.
    QWidget::closeEvent(event);
}
