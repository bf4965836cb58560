#pragma once

#include "core/cycles.h"
#include "views/forecastpanel.h"

#include <QWidget>

#include <array>
#include <cstdint>

// The forecasts: when the mean next changes sign, reaches its maximum and
// its minimum, as days from the calculation date and as dates. Computed once,
// when the window is created, from its own copy of StartDayNumber.
class FPrev : public QWidget
{
    Q_OBJECT
public:
    explicit FPrev(QWidget *parent = nullptr);

    void Aggiorna();

    int32_t startDayNumber() const { return m_startDayNumber; }

    // The client size, the columns (days left of the dates) and the buttons.
    static const ForecastPanel::Layout DesignLayout;

private:
    int32_t m_startDayNumber = 0;
    ForecastPanel m_panel;
};
