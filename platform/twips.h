#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// Window layouts are given in twips (1/1440 inch). These helpers convert them
// at the screen's logical resolution: 15 twips per pixel at 96 dots per inch.
namespace Twips {

double perPixelX();
double perPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

// Places a control at a position in twips relative to its container and
// gives it its objectName.
void place(QWidget *control, const QString &name, int left, int top, int width, int height);

// Sets a widget's client size from twips.
void setClientSize(QWidget *window, int width, int height);

// The font the twips layouts were drawn for: an 8-point sans serif. The
// condensed face keeps every caption inside its box.
QFont layoutFont();

} // namespace Twips
