/*
 * Shows the averaged state of the day of the whole system: the constructor takes the members' day
 * counts once, and Aggiorna turns them into the values the panel draws.
 */
#include "system/fstatmed.h"

#include "core/biostate.h"
#include "core/systemmath.h"
#include "platform/childwindow.h"
#include "platform/host.h"

#include <QPushButton>

FStatMed::FStatMed(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_panel(this, host, DesignLayout)
{
    setObjectName(QStringLiteral("FStatMed"));
    setWindowTitle(tr("Statistiche di sistema"));
    connect(m_panel.Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_panel.Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });

    // Must be filled before Aggiorna, which works from these counts alone.
    m_dayCounts = SystemDayCounts(bio());
    Aggiorna();
}

void FStatMed::Aggiorna()
{
    // The sums start at 0 at every load; an empty system shows zeros.
    m_state = m_dayCounts.empty() ? DayState{} : SystemStatistics(m_dayCounts);
    m_panel.showValues(m_state);
}
