/*
 * Shows the progress of an export and keeps the main window disabled while it runs. A run starts
 * with InizioEsportazione, passes through beginPicture and endPicture for each picture, and ends
 * with FineEsportazione, which alone enables the main window again. The enabled state of Command1
 * doubles as the mark of a run in progress, which closeEvent reads.
 */
#include "export/fesp.h"

#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/pixwerk.h"
#include "platform/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// Disables or enables the main window. A menu passes its widget's enabled
// state on to its menu-bar entry, which would undo an entry disabled on
// purpose (the system window locks "File sistemi" during an export): the
// entries keep the states they had.
void setFrameEnabled(Host &host, bool enabled)
{
    QWidget *frame = host.frameWidget();
    std::vector<std::pair<QPointer<QAction>, bool>> entries;
    for (QMenu *menu : frame->findChildren<QMenu *>())
        entries.emplace_back(menu->menuAction(), menu->menuAction()->isEnabled());
    frame->setEnabled(enabled);
    // The states were saved before the frame changed, and the guarded pointers skip an entry
    // destroyed meanwhile.
    for (const auto &[entry, on] : entries)
        if (entry)
            entry->setEnabled(on);
}

} // namespace

FEsp::FEsp(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FEsp"));
    setWindowTitle(tr("Esporta Informazioni"));
    setFont(Twips::layoutFont());

    Label1 = new QLabel(tr("Apertura delle funzioni di esportazione"), this);
    ProgressBar1 = new QProgressBar(this);
    Command1 = new QPushButton(tr("Ok"), this);
    Twips::place(Label1, QStringLiteral("Label1"), 120, 240, 2670, 195);
    Twips::place(ProgressBar1, QStringLiteral("ProgressBar1"), 120, 600, 3855, 255);
    Twips::place(Command1, QStringLiteral("Command1"), 1200, 960, 1695, 495);
    ProgressBar1->setTextVisible(false);
    Twips::setClientSize(this, 4050, 1515);
    setFixedSize(size());

    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
}

FEsp::~FEsp() = default;

// In a window 270 wide, a text of 100 gets x = (270 - 100) / 2 = 85; one wider than the window
// gets a negative x and is cut at both ends.
void FEsp::setLabel(const QString &text)
{
    Label1->setText(text);
    const int textWidth = QFontMetrics(Label1->font()).horizontalAdvance(text);
    Label1->setGeometry((width() - textWidth) / 2, Label1->y(), textWidth, Label1->height());
}

void FEsp::step()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

// StatusText must be set before this call, because endPicture leaves its own text there. For 6
// steps the bar runs from 1 to 7, so the sixth step() fills it. The value comes after the range
// because Qt ignores values outside it.
void FEsp::InizioEsportazione(int32_t steps)
{
    setLabel(StatusText);
    ProgressBar1->setMinimum(1);
    ProgressBar1->setMaximum(steps + 1);
    ProgressBar1->setValue(1);
    Command1->setEnabled(false);
}

uint8_t FEsp::Esporta(const QImage &picture, const QString &fileName, const QString &labelText)
{
    beginPicture(labelText);
    const uint8_t result = uint8_t(Pixwerk::ExportPng(picture, fileName));
    endPicture();
    return result;
}

void FEsp::beginPicture(const QString &labelText)
{
    setLabel(labelText);
    setFrameEnabled(m_host, false);
    // The current folder belongs to the whole process; relative file names resolve against it from
    // here on.
    QDir::setCurrent(Os::programFolder());
}

void FEsp::endPicture()
{
    StatusText = tr("Operazione completata");
    setLabel(StatusText);
    step();
}

void FEsp::FineEsportazione()
{
    setLabel(tr("Esportazioni completate"));
    setFrameEnabled(m_host, true);
    Command1->setEnabled(true);
}

void FEsp::closeEvent(QCloseEvent *event)
{
    if (!Command1->isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
