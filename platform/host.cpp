#include "platform/host.h"

#include "platform/dialogparts.h"

#include <QWidget>

namespace {
Host *&current()
{
    static Host *host = nullptr;
    return host;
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
    if (Host *host = instance())
        host->addDialog(dialog);
    else
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
