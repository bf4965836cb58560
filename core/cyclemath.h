#pragma once

#include <array>
#include <cstdint>

// The cycle arithmetic shared by every window. Plain C++, bit-exact to its
// definition: the decimal constant 6.28318530717958 (not the library's two
// pi), truncating remainders, and halves rounded to even.

inline constexpr double CycleConstant = 6.28318530717958;
inline constexpr int PeriodPhysical = 23;
inline constexpr int PeriodEmotional = 28;
inline constexpr int PeriodIntellectual = 33;
inline constexpr int CommonPeriod = 23 * 28 * 33; // 21252 days

// sin((d mod period) * (6.28318530717958 / period)), remainder with the sign of d.
double CycleValue(int period, int32_t dayCount);

// The secondary cycles, in this order: intuitive (38 days), aesthetic (43),
// awareness (48) and spiritual (53). They are shown beside the three
// cycles but take no part in the mean, the classes, the states, the
// forecasts or any exported file.
inline constexpr int SecondaryCycleCount = 4;
inline constexpr std::array<int, SecondaryCycleCount> SecondaryPeriods{38, 43, 48, 53};

// A secondary cycle's value by CycleValue's formula with its period (index
// into SecondaryPeriods).
double SecondaryCycleValue(int index, int32_t dayCount);

// ((physical + emotional) + intellectual) / 3.
double CycleAverage(int32_t dayCount);

// Signed whole days from the birth date to the date.
int32_t DayCount(int32_t birthSerial, int32_t dateSerial);

// Nearest integer, halves to the even integer (the default rounding mode).
int32_t RoundHalfEven(double x);

// 10 * x to the nearest integer, halves to even: the number shown to users.
int16_t ScaledValue(double x);

// Weekly chart class of a value: 0 critical, 1 stable, 2 optimal.
int DayClass(double v);

// A trend is rising when today's value is greater than or equal to the previous day's.
inline bool IsRising(double previous, double today) { return previous - today <= 0; }
