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
int toPixelsX(double twips) { return RoundHalfEven(twips / perPixelX()); }
int toPixelsY(double twips) { return RoundHalfEven(twips / perPixelY()); }
double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

void place(QWidget *control, const QString &name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

void place(std::initializer_list<Placement> table)
{
    for (const Placement &p : table)
        place(p.control, QString::fromLatin1(p.name), p.left, p.top, p.width, p.height);
}

void setClientSize(QWidget *window, int width, int height)
{
    window->resize(toPixelsX(width), toPixelsY(height));
}

QFont layoutFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStretch(QFont::Condensed);
    font.setPointSizeF(8.25);
    return font;
}

} // namespace Twips
