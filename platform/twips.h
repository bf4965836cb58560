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

// One row of a window's layout table: the control, its objectName and its
// position in twips relative to its container.
struct Control
{
    QWidget *control;
    const char *name;
    int left, top, width, height;
};
// Places every control of a layout table.
void placeAll(std::initializer_list<Control> table);

// Sets a widget's client size from twips.
void setClientSize(QWidget *window, int width, int height);
// Sets a widget's client size from twips and keeps it: a window the user
// cannot resize.
void setFixedClientSize(QWidget *window, int width, int height);

// The font the twips layouts were drawn for: a small sans serif whose
// condensed face keeps every caption inside its box; 8.25 points unless a
// control asks for another size.
QFont layoutFont(double points = 8.25, bool bold = false);

} // namespace Twips
