#pragma once

#include "core/systemmath.h"
#include "views/forecastpanel.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

// The system forecast: from the calculation date on (the date itself
// included), the next sign change of the system mean, the next day it shows
// 9 and the next day it shows -9, as dates and as days; "Mai" where the
// search finds nothing. Computed once, when the window is created, from the
// members and the calculation date of that moment.
class FPrevMed : public QWidget
{
    Q_OBJECT
public:
    explicit FPrevMed(QWidget *parent = nullptr);

    void Aggiorna();

    const std::vector<int32_t> &dayCounts() const { return m_dayCounts; }
    const SystemForecastDays &found() const { return m_found; }

    // The client size, the columns (dates left of the days) and the buttons.
    static const ForecastPanel::Layout DesignLayout;

    // Text1 to Text3 (dates) and Text4 to Text6 (days).
    const std::array<QLineEdit *, 3> &Dates() const { return m_panel.Dates; }
    const std::array<QLineEdit *, 3> &Days() const { return m_panel.Days; }

private:
    ForecastPanel m_panel;
    std::vector<int32_t> m_dayCounts;
    DaySerial m_calcDate = 0;
    SystemForecastDays m_found;
};
