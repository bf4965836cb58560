#pragma once

#include "core/systemmath.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLineEdit;
class QPushButton;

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

    std::array<QLineEdit *, 3> Dates{}; // Text1, Text2, Text3
    std::array<QLineEdit *, 3> Days{};  // Text4, Text5, Text6
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    std::vector<int32_t> m_dayCounts;
    DaySerial m_calcDate = 0;
    SystemForecastDays m_found;
};
