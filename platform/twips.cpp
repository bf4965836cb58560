/*
 * Converts layout measures in twips, 1440 to the inch, to pixels and back, using the primary
 * screen's logical resolution, and places and sizes widgets with the result.
 */
#include "platform/twips.h"

#include "core/cyclemath.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Twips {

namespace {
double dpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // Keeps the divisor in perPixelX() above zero.
    return dpi > 0 ? dpi : 96.0;
}
double dpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

double perPixelX() { return 1440.0 / dpiX(); }
double perPixelY() { return 1440.0 / dpiY(); }
// At 96 dpi a pixel is 1440 / 96 = 15 twips, so 1500 twips give 100 pixels.
int toPixelsX(double twips) { return RoundHalfEven(twips / perPixelX()); }
int toPixelsY(double twips) { return RoundHalfEven(twips / perPixelY()); }
double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

void place(QWidget *control, const QString &name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    // Position and size are rounded separately, so a right or bottom edge can differ by a pixel
    // from the rounded sum.
    control->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

void placeAll(std::initializer_list<Control> table)
{
    for (const Control &c : table)
        place(c.control, QString::fromLatin1(c.name), c.left, c.top, c.width, c.height);
}

void setClientSize(QWidget *window, int width, int height)
{
    window->resize(toPixelsX(width), toPixelsY(height));
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    // Unlike setClientSize(), this also stops the user from resizing the window.
    window->setFixedSize(toPixelsX(width), toPixelsY(height));
}

QFont layoutFont(double points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Steers Qt to another sans-serif font where DejaVu Sans is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace Twips
