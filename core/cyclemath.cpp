#include "core/cyclemath.h"

#include <cmath>
#include <limits>

double CycleValue(int period, int32_t dayCount)
{
    // C++ '%' truncates, so the remainder keeps the sign of the day count.
    const int32_t r = dayCount % period;
    const double k = CycleConstant / period;
    return std::sin(r * k);
}

double SecondaryCycleValue(int index, int32_t dayCount)
{
    return CycleValue(SecondaryPeriods[size_t(index)], dayCount);
}

double CycleAverage(int32_t dayCount)
{
    return ((CycleValue(PeriodPhysical, dayCount) + CycleValue(PeriodEmotional, dayCount))
            + CycleValue(PeriodIntellectual, dayCount))
           / 3;
}

int32_t DayCount(int32_t birthSerial, int32_t dateSerial)
{
    return dateSerial - birthSerial;
}

int32_t RoundHalfEven(double x)
{
    // Pixel arithmetic on a degenerate picture can give an infinite or
    // undefined value; those become 0 or the nearest end of the range
    // instead of undefined behaviour.
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int16_t ScaledValue(double x)
{
    const double product = 10 * x;
    return static_cast<int16_t>(std::nearbyint(product));
}

int DayClass(double v)
{
    const double t = 10 * v;
    if (t >= 8)
        return 2;
    if (t < -3 || t > 3)
        return 1;
    return 0;
}
