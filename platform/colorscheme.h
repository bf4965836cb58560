#pragma once

#include <QPalette>
#include <QString>
#include <QVariant>

#include <optional>

class QApplication;
class QWidget;

// The desktop's colour scheme for the frame, the dialogs and the controls.
//
// The scheme comes from the desktop's appearance setting ("color-scheme" in
// the "org.freedesktop.appearance" namespace, read over D-Bus from the
// desktop portal and followed when it changes); without a portal, or with no
// preference, the platform's palette stays as it is. ONDARA_COLOR_SCHEME=dark
// or =light forces a scheme (and ignores the desktop).
//
// The pictures are not part of the scheme: they are drawn with the user's
// colours on the light ground they always had (lightPalette()). Where a
// window gives a control a ground of its own (a white window, a grey frame,
// a label in a chart colour), the text on it is made dark or light enough to
// read while a dark scheme is shown.
namespace ColorScheme {

// The values of the appearance setting.
enum class Scheme { NoPreference = 0, Dark = 1, Light = 2 };

// The setting as the portal sends it: a number in one or two variant
// wrappings (Read wraps it twice, ReadOne and SettingChanged once).
// Anything else, or a number out of range, is no preference.
Scheme fromPortalValue(const QVariant &value);
// "dark" / "light" (any case) as ONDARA_COLOR_SCHEME gives them; nullopt for
// anything else.
std::optional<Scheme> fromName(const QString &name);

// The palette of a dark scheme.
QPalette darkPalette();
// The palette the program had before any scheme was applied, when it is a
// light one; otherwise Fusion's light palette. Pictures take their grounds
// from it.
QPalette lightPalette();
// A palette whose windows are darker than their text.
bool isDark(const QPalette &palette);

// Applies a scheme to the application: Dark shows the dark palette (in the
// Fusion style), Light a light palette, NoPreference the platform's own.
// Texts on grounds a window chose are kept readable from then on; the
// widgets take the new palette with the events that follow.
void apply(QApplication &app, Scheme scheme);
// The scheme applied last (NoPreference before any).
Scheme current();

// Applies the forced scheme or the desktop's, and follows the desktop's
// changes from then on. Call once, after the application object is built
// and before the first window.
void follow(QApplication &app);

// Makes the texts of one widget readable on the ground it set for itself
// (run for every widget while a dark palette is shown; exposed for tests).
void keepReadable(QWidget *widget);

} // namespace ColorScheme
