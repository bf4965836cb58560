/*
 * Takes the members' day counts and the calculation date out of the shared state once, in the
 * constructor, and turns them into the three rows of a forecast panel. Both are kept in the
 * window, so a later Aggiorna repeats the search on the same snapshot even if the system has
 * changed since.
 */
#include "system/fprevmed.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/host.h"

#include <QGuiApplication>
#include <QPushButton>

namespace {
// From this many members on, the searches may take a noticeable moment.
constexpr size_t BusyMembers = 10000;
} // namespace

const ForecastPanel::Layout FPrevMed::DesignLayout{
    4890, 2265, {2880, 2520, 1215}, {3960, 3960, 735},
    {QT_TRANSLATE_NOOP("ForecastPanel", "Prossima inversione (Media = 0):"),
     QT_TRANSLATE_NOOP("ForecastPanel", "Prossimo massimo (Media = 9):"),
     QT_TRANSLATE_NOOP("ForecastPanel", "Prossimo minimo (Media = -9):")},
    {2280, 2160, 2085}, 240, 2520};

FPrevMed::FPrevMed(QWidget *parent)
    : QWidget(parent)
    , m_panel(this, DesignLayout)
{
    setObjectName(QStringLiteral("FPrevMed"));
    setWindowTitle(tr("Previsione di sistema"));
    connect(m_panel.Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_panel.Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });

    m_dayCounts = SystemDayCounts(bio());
    m_calcDate = bio().CalcDate;
    Aggiorna();
}

void FPrevMed::Aggiorna()
{
    const bool busy = m_dayCounts.size() >= BusyMembers;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_found = m_dayCounts.empty() ? SystemForecastDays{} : ForecastOfSystem(m_dayCounts);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    const std::array<std::optional<int32_t>, 3> rows{m_found.inversion, m_found.maximum, m_found.minimum};
    // A found value is an offset from m_calcDate: 12 is shown as the date m_calcDate + 12 and as
    // the number 12. The sum is tested in 64 bits, so a large offset cannot overflow before it is
    // compared.
    for (size_t k = 0; k < 3; ++k) {
        // Not found, or past the last day a date can have (31/12/9999): "Mai".
        if (rows[k] && int64_t(m_calcDate) + *rows[k] <= LastCalendarDay)
            m_panel.showRow(int(k), shortDate(m_calcDate + *rows[k]), QString::number(*rows[k]));
        else
            m_panel.showRow(int(k), tr("Mai"), tr("Mai"));
    }
}
