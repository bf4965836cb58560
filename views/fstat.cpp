/*
 * Shows the state of a single day. The constructor copies StartDayNumber before calling Aggiorna,
 * which adds the current GraphSpan, has StateOfDay compute the values and hands the result to the
 * panel for drawing.
 */
#include "views/fstat.h"

#include "core/biostate.h"
#include "core/cycles.h"
#include "platform/childwindow.h"
#include "platform/host.h"

#include <QPushButton>

FStat::FStat(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_panel(this, host, DesignLayout)
{
    setObjectName(QStringLiteral("FStat"));
    setWindowTitle(tr("Stato Odierno"));
    connect(m_panel.Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_panel.Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });

    m_startDayNumber = bio().StartDayNumber;
    Aggiorna();
}

void FStat::Aggiorna()
{
    m_panel.showValues(StateOfDay(m_startDayNumber + bio().GraphSpan));
}
