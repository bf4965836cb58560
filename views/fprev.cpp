/*
 * Shows when the searched events next occur, as dates and as days from CalcDate. The constructor
 * takes its copy of StartDayNumber before calling Aggiorna, which adds GraphSpan to it, searches
 * once and passes the three results to the panel's rows.
 */
#include "views/fprev.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/host.h"

#include <QPushButton>

// The dates column starts at 3480 and the days column at 2640, so the panel creates the days
// controls first in each row.
const ForecastPanel::Layout FPrev::DesignLayout{
    6195, 2280, {4560, 3480, 2535}, {2640, 2640, 735},
    {QT_TRANSLATE_NOOP("ForecastPanel", "Prossima inversione (Media = 0):"), QT_TRANSLATE_NOOP("ForecastPanel", "Prossimo massimo (Media = 10):"),
     QT_TRANSLATE_NOOP("ForecastPanel", "Prossimo minimo (Media = -10):")},
    {2280, 2250, 2175}, 840, 3360};

FPrev::FPrev(QWidget *parent)
    : QWidget(parent)
    , m_panel(this, DesignLayout)
{
    setObjectName(QStringLiteral("FPrev"));
    setWindowTitle(tr("Previsioni"));
    connect(m_panel.Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_panel.Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });

    m_startDayNumber = bio().StartDayNumber;
    Aggiorna();
}

void FPrev::Aggiorna()
{
    const ForecastDays found = searchForecast(m_startDayNumber + bio().GraphSpan);
    const std::array<int, 3> days{found.inversion, found.maximum, found.minimum};
    // A day past the last day a date can have (31/12/9999) is never reached.
    for (int k = 0; k < 3; ++k) {
        // Widened to 64 bits so that the comparison itself cannot overflow; the date is built only
        // after it has passed.
        if (int64_t(bio().CalcDate) + days[k] <= LastCalendarDay)
            m_panel.showRow(k, longDate(bio().CalcDate + days[k]), QString::number(days[k]));
        else
            m_panel.showRow(k, tr("Mai"), tr("Mai"));
    }
}
