#pragma once

#include "core/biostate.h"

#include <QColor>

// Stored colours keep red in the lowest byte; drawing uses their low 24 bits.
inline QColor toQColor(StoredColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline StoredColor fromQColor(const QColor &c)
{
    return StoredColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// A stored colour from its three channels.
inline constexpr StoredColor rgbColor(int r, int g, int b)
{
    return StoredColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
