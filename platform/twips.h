#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <initializer_list>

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

// One row of a window's layout table: a control, its name and its box in
// twips relative to its container.
struct Placement
{
    QWidget *control;
    const char *name;
    int left, top, width, height;
};
// Places every control of a layout table.
void place(std::initializer_list<Placement> table);

// Sets a widget's client size from twips.
void setClientSize(QWidget *window, int width, int height);

// The font the twips layouts were drawn for: an 8-point sans serif. The
// condensed face keeps every caption inside its box.
QFont layoutFont();

} // namespace Twips
