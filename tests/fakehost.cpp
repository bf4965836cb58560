/*
 * Fills a plain widget with a QMdiArea, so that a window under test has a frame to open in.
 * Windows go up through addChild and addDialog, while the look-ups answer null or empty whatever
 * they are asked. The commands append their own name to one shared list, from which a test reads
 * what a window asked for and in which order.
 */
#include "tests/fakehost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QWidget>

// The frame is declared before the area, so it exists when the area takes it as parent; it then
// owns the area and deletes it.
FakeHost::FakeHost()
    : m_frame(std::make_unique<QWidget>())
    , m_area(new QMdiArea(m_frame.get()))
{
    auto *layout = new QVBoxLayout(m_frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
}

FakeHost::~FakeHost() = default;

QWidget *FakeHost::frameWidget()
{
    return m_frame.get();
}

QMdiSubWindow *FakeHost::addChild(QWidget *window, bool fixedSize)
{
    QMdiSubWindow *frame = m_area->addSubWindow(window);
    // Closing the subwindow deletes it together with the window inside, so a test must not use
    // either pointer after a close.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (fixedSize)
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    return frame;
}

QMdiSubWindow *FakeHost::addDialog(QWidget *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Null tells the caller that no subwindow was made: the dialog stays a window of its own.
    return nullptr;
}

QWidget *FakeHost::sharedWindow(Shared, bool)
{
    // Null even when the caller asks for the window to be created.
    return nullptr;
}

QPixmap FakeHost::listImage(int) const
{
    return {};
}

QPixmap FakeHost::listImage(const QString &) const
{
    return {};
}

QMenu *FakeHost::menu(const QString &) const
{
    return nullptr;
}

QAction *FakeHost::menuItem(const QString &) const
{
    return nullptr;
}

QMenu *FakeHost::popUpMenu() const
{
    return nullptr;
}

QToolBar *FakeHost::toolbar() const
{
    return nullptr;
}

QAction *FakeHost::toolbarButton(const QString &) const
{
    return nullptr;
}

QString FakeHost::panelText(int) const
{
    return {};
}

void FakeHost::mnuCalcola_Click()
{
    m_commands << QStringLiteral("mnuCalcola_Click");
}

void FakeHost::mnuNuovoSistema_Click()
{
    m_commands << QStringLiteral("mnuNuovoSistema_Click");
}

void FakeHost::mnuApriSistema_Click()
{
    m_commands << QStringLiteral("mnuApriSistema_Click");
}

void FakeHost::mnuApriBioritmo_Click()
{
    m_commands << QStringLiteral("mnuApriBioritmo_Click");
}

void FakeHost::mnuSalvaConNome_Click()
{
    m_commands << QStringLiteral("mnuSalvaConNome_Click");
}

void FakeHost::mnuSalvaSistema_Click()
{
    m_commands << QStringLiteral("mnuSalvaSistema_Click");
}

void FakeHost::ApplyNewBiorhythm()
{
    m_commands << QStringLiteral("ApplyNewBiorhythm");
}

void FakeHost::CloseBiorhythm()
{
    m_commands << QStringLiteral("CloseBiorhythm");
}

bool FakeHost::closeBiorhythmFirst()
{
    m_commands << QStringLiteral("closeBiorhythmFirst");
    // The answer is fixed, so a caller's path for a refusal cannot be reached through this host.
    return true;
}
