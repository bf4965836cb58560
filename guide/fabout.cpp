/*
 * Builds the About window in its constructor: the child widgets are made first, placed from one
 * table of twips, then given their picture, title font and button actions. Placement has to come
 * before the icon, because the pixmap takes its size from the placed label. Closing and help are
 * handed to ChildWindow and Host, so the window keeps no state beyond its widgets.
 */
#include "guide/fabout.h"

#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/host.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// The program's icon: the one of the resources, else the application's.
QPixmap programIcon(int size)
{
    const QString path = QStringLiteral(":/platform/images/Ondara.svg");
    // With neither icon at hand the result is an empty pixmap, which leaves the label blank.
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QApplication::windowIcon();
    return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
}

} // namespace

FAbout::FAbout(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(tr("About"));
    setFont(Twips::layoutFont());

    Picture1 = new QLabel(this);
    Label1 = new QLabel(tr("Ondaric Calculator"), this);
    Label3 = new QLabel(tr("Version: 1.1"), this);
    Label2 = new QLabel(tr("Scritto dal gruppo di sviluppo di Ondara, 2026, Italia"), this);
    Command1 = new QPushButton(tr("&Ok"), this);
    Command2 = new QPushButton(tr("&Contatti"), this);

    Twips::placeAll({
        {Picture1, "Picture1", 240, 240, 720, 720},
        {Label1, "Label1", 1200, 240, 3960, 375},
        {Label3, "Label3", 1200, 720, 3960, 255},
        {Label2, "Label2", 1200, 1080, 3960, 495},
        {Command1, "Command1", 1200, 1800, 1455, 375},
        {Command2, "Command2", 3705, 1800, 1455, 375},
    });
    Twips::setFixedClientSize(this, 5400, 2415);

    Picture1->setPixmap(programIcon(Picture1->width()));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setAccessibleName(tr("Icona di Ondara"));
    // Scaled from the label's own font and not set to a fixed size: 10 points become 15.
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    Label1->setFont(title);
    Label2->setWordWrap(true);

    DialogParts::setDefaultButton(this, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });
}
