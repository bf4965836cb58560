#pragma once

#include "views/statepanel.h"

#include <QWidget>

#include <array>
#include <cstdint>

// The state of the day: the three cycle values and their mean on the
// calculation date, as numbers, as bars around a zero line and as arrows
// telling whether each rose or fell since the previous day. Computed once,
// when the window is created, from its own copy of StartDayNumber.
class FStat : public QWidget
{
    Q_OBJECT
public:
    explicit FStat(Host &host, QWidget *parent = nullptr);

    void Aggiorna();

    using BarTwips = StatePanel::BarTwips;
    static BarTwips barFor(double value) { return StatePanel::barFor(value); }
    // The bar Shape1(i) of row i, 1 physical ... 4 mean, as last drawn.
    BarTwips barTwips(int i) const { return m_panel.barTwips(i); }

    int32_t startDayNumber() const { return m_startDayNumber; }

    // The client size and button positions of this window.
    static constexpr StatePanel::Layout DesignLayout{5235, 2790, 360, 2760};

protected:
    // Shows today's values (index 0 physical ... 3 mean, each ten times the
    // cycle value) as numbers and bars, and the trend from the previous day's.
    void showValues(const std::array<double, 4> &today, const std::array<double, 4> &previous)
    {
        m_panel.showValues({today, previous});
    }

private:
    int32_t m_startDayNumber = 0;
    StatePanel m_panel;
};
