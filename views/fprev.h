#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

// The days after a calculation day (a day count) on which the mean of the
// three cycles next changes sign, next shows 10 and next shows -10. Each is
// at least 1: the calculation day itself is never reported.
struct ForecastDays
{
    int inversion = 0;
    int maximum = 0;
    int minimum = 0;
};
ForecastDays searchForecast(int32_t calcDayCount);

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
