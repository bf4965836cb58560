#pragma once

#include "core/cycles.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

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

private:
    int32_t m_startDayNumber = 0;
    std::array<QLineEdit *, 3> m_days{};  // Text4, Text5, Text6
    std::array<QLineEdit *, 3> m_dates{}; // Text1, Text2, Text3
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
