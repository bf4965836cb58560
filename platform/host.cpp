/*
 * Holds what is common to every frame: the pointer to the current one, the help handler, the
 * showing of dialogs and the locking of the system controls. The handler belongs to no frame and
 * stays set when one is destroyed.
 */
#include "platform/host.h"

#include "platform/childwindow.h"
#include "platform/dialogparts.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace {
Host *&current()
{
    static Host *host = nullptr;
    return host;
}

Host::HelpHandler &helpHandler()
{
    static Host::HelpHandler handler = nullptr;
    return handler;
}
} // namespace

// The most recently created frame is the frame of the process; a frame that
// goes away leaves none behind.
Host::Host()
{
    current() = this;
}

Host::~Host()
{
    // An older frame that goes away must not clear the pointer to a newer one.
    if (current() == this)
        current() = nullptr;
}

Host *Host::instance()
{
    return current();
}

void Host::showDialog(QWidget *dialog)
{
    DialogParts::closeOnEscape(dialog);
    addDialog(dialog);
    dialog->show();
}

void Host::showHelp(QWidget *window)
{
    if (HelpHandler handler = helpHandler())
        handler(window);
}

void Host::setHelpHandler(HelpHandler handler)
{
    helpHandler() = handler;
}

void Host::setSystemControlsEnabled(QWidget *systemWindow, bool enabled)
{
    if (QMenu *file = menu(QStringLiteral("mnuFile")))
        file->menuAction()->setEnabled(enabled);
    if (QToolBar *bar = toolbar())
        bar->setEnabled(enabled);
    if (!systemWindow)
        return;
    QWidget *frame = ChildWindow::frameOf(systemWindow);
    // Locking the outer frame disables the window inside it too. Unlocking enables both, since a
    // window disabled by itself would stay so when only its frame is enabled.
    if (enabled) {
        if (frame)
            frame->setEnabled(true);
        systemWindow->setEnabled(true);
    } else {
        (frame ? frame : systemWindow)->setEnabled(false);
    }
}
