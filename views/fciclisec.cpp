/*
 * Shows four check boxes for the secondary cycles and ticks them from the stored choice when the
 * dialog is built. Ticking a box changes nothing outside the dialog: Command1_Click reads all the
 * boxes together and hands them to SecondaryCycles before closing. Command2 closes without that
 * step, so the stored choice stays.
 */
#include "views/fciclisec.h"

#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/twips.h"
#include "views/secondarycycles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

FCicliSec::FCicliSec(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FCicliSec"));
    setWindowTitle(tr("Cicli secondari"));
    setFont(Twips::layoutFont(8));

    auto *label = new QLabel(tr("Curve sottili da mostrare nel grafico:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    // One index k ties together the caption, the stored flag, the colour and the box, so the order
    // here must match the order of SecondaryCycles. QT_TR_NOOP only marks the texts; tr()
    // translates them in the loop.
    const char *const captions[SecondaryCycleCount] = {
        QT_TR_NOOP("&Intuitivo (38 giorni)"),
        QT_TR_NOOP("&Estetico (43 giorni)"),
        QT_TR_NOOP("&Consapevolezza (48 giorni)"),
        QT_TR_NOOP("&Spirituale (53 giorni)"),
    };
    const SecondaryCycles::Choice stored = SecondaryCycles::chosen();
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        QCheckBox *box = new QCheckBox(tr(captions[k]), this);
        box->setChecked(stored[size_t(k)]);
        // The box's text in the curve's colour: the dialog is its own legend.
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, SecondaryCycles::color(k));
        box->setPalette(pal);
        Check[size_t(k)] = box;
    }
    new DialogParts::LineControl(this, QStringLiteral("Line1"), 120, 1560, 3720, 1560);
    Command1 = new QPushButton(tr("&Ok"), this);
    Command2 = new QPushButton(tr("&Annulla"), this);
    // Positions are in twips. The boxes step by 270 and are 255 high, so the first ends at 675 and
    // the second starts at 690.
    Twips::placeAll({
        {label, "Label1", 240, 120, 3360, 255},
        {Check[0], "Check1", 360, 420, 3240, 255},
        {Check[1], "Check2", 360, 690, 3240, 255},
        {Check[2], "Check3", 360, 960, 3240, 255},
        {Check[3], "Check4", 360, 1230, 3240, 255},
        {Command1, "Command1", 600, 1680, 1095, 375},
        {Command2, "Command2", 2145, 1680, 1095, 375},
    });
    DialogParts::setDefaultButton(this, Command1);
    connect(Command1, &QPushButton::clicked, this, &FCicliSec::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    Twips::setFixedClientSize(this, 3840, 2205);
}

void FCicliSec::Command1_Click()
{
    SecondaryCycles::Choice choice{};
    for (int k = 0; k < SecondaryCycleCount; ++k)
        choice[size_t(k)] = Check[size_t(k)]->isChecked();
    SecondaryCycles::setChosen(choice);
    ChildWindow::close(this);
}
