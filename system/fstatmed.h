#pragma once

#include "views/statepanel.h"

#include <QWidget>

#include <cstdint>
#include <vector>

// The state of the day of the whole system: the physical, emotional and
// intellectual values and the mean on the calculation date, each averaged
// over the members, as numbers, bars and trend arrows. Computed once, when
// the window is created, from the members and the date of that moment.
class FStatMed : public QWidget
{
    Q_OBJECT
public:
    explicit FStatMed(Host &host, QWidget *parent = nullptr);

    void Aggiorna();

    const std::vector<int32_t> &dayCounts() const { return m_dayCounts; }
    const DayState &shown() const { return m_state; }
    StatePanel::BarTwips barTwips(int i) const { return m_panel.barTwips(i); }

    static constexpr StatePanel::Layout DesignLayout{5250, 2775, 240, 2760};

private:
    std::vector<int32_t> m_dayCounts;
    DayState m_state;
    StatePanel m_panel;
};
