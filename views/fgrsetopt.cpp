/*
 * Edits three day colours in a working copy and hands them over only when the dialog closes after
 * Ok. The opener fills the copy through SetOptVal; the colour boxes and the Default button then
 * change it, and each change repaints the boxes. Ok and Cancel both close the window, and
 * closeEvent tells them apart by m_confirmed. A confirmed close may write the shared state first
 * and then emits Fatto, from which the opener takes the colours.
 */
#include "views/fgrsetopt.h"

#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/host.h"
#include "platform/picturebox.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "views/describe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// In the order of the boxes: critical, stable, optimal.
constexpr std::array<StoredColor, 3> DefaultColors{255, 65280, 65535};
}

FGrSetOpt::FGrSetOpt(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrSetOpt"));
    setWindowTitle(tr("SetOpt"));
    // The design's sizes are made for an 8 pt sans-serif window font.
    setFont(Twips::layoutFont(8));
    Twips::setFixedClientSize(this, 1590, 3390);

    static const int boxTops[] = {240, 600, 960};
    for (int i = 0; i < 3; ++i) {
        auto *box = new PictureBox(this);
        Twips::place(box, QStringLiteral("Picture1_%1").arg(i), 120, boxTops[i], 255, 255);
        box->setCursor(Qt::PointingHandCursor);
        // The box number is captured by value and is also the colour's index: a left click on the
        // second box (top 600, beside Label6) edits m_optionColors[1], the stable days.
        connect(box, &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton button) {
                    if (button == Qt::LeftButton)
                        chooseColor(i);
                });
        Picture1[i] = box;
    }
    Label3 = new QLabel(tr("Giotni critici"), this);
    Label6 = new QLabel(tr("Giorni stabili"), this);
    Label7 = new QLabel(tr("Giorni ottimi"), this);
    Command1 = new QPushButton(tr("&Ok"), this);
    Command2 = new QPushButton(tr("&Cancel"), this);
    Command3 = new QPushButton(tr("&Default"), this);
    Command4 = new QPushButton(tr("&?"), this);
    Twips::placeAll({
        {Label3, "Label3", 480, 240, 810, 195},
        {Label6, "Label6", 480, 600, 840, 195},
        {Label7, "Label7", 480, 960, 810, 195},
        {Command1, "Command1", 120, 1440, 1335, 375},
        {Command2, "Command2", 120, 1920, 1335, 375},
        {Command3, "Command3", 120, 2400, 1335, 375},
        {Command4, "Command4", 120, 2880, 1335, 375},
    });
    // A wider font than the design's widens the texts instead of clipping them.
    for (QLabel *label : {Label3, Label6, Label7})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // Each label is the caption of the colour box before it.
    Describe::caption(Label3, Picture1[0]);
    Describe::caption(Label6, Picture1[1]);
    Describe::caption(Label7, Picture1[2]);

    DialogParts::setDefaultButton(this, Command1);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // Must be set before the close, because closeEvent reads it to decide whether to apply the
        // colours.
        m_confirmed = true;
        ChildWindow::close(this);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    // Changes the working copy only, so Cancel still discards the defaults.
    connect(Command3, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 3; ++i)
            m_optionColors[i] = DefaultColors[i];
        repaintBoxes();
    });
    connect(Command4, &QPushButton::clicked, this,
            [this] { Host::showHelp(this); });

    // The colours are all zero until SetOptVal supplies the real ones.
    repaintBoxes();
}

void FGrSetOpt::SetOptVal(const std::array<StoredColor, 4> &colors)
{
    // Index 3 is carried along as it is: neither read nor written here.
    for (int i = 0; i < 3; ++i)
        m_optionColors[i] = colors[i];
    repaintBoxes();
}

void FGrSetOpt::repaintBoxes()
{
    for (int i = 0; i < 3; ++i) {
        Picture1[i]->setBackColor(toQColor(m_optionColors[i]));
        Picture1[i]->Cls();
    }
}

void FGrSetOpt::chooseColor(int index)
{
    const std::optional<StoredColor> chosen =
        prompts().chooseColor(this, m_optionColors[index], tr("Scegli il colore"));
    // No colour chosen leaves the old one in place.
    if (!chosen)
        return;
    m_optionColors[index] = *chosen;
    repaintBoxes();
}

void FGrSetOpt::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The claim comes first in the test, so a close without Ok makes it too.
    if (!m_closing.claim() || !m_confirmed)
        return;
    // With a system open, the shared colours are left to the receiver of Fatto; the options hub's
    // handler writes them in just that case.
    if (!bio().SystemOpen) {
        for (int i = 0; i < 3; ++i)
            bio().WeekColors[i] = m_optionColors[i];
    }
    // Four entries are sent but only the first three carry choices; index 3 keeps its initial
    // zero, and receivers must not use it.
    emit Fatto(m_optionColors);
}
