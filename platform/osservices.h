#pragma once

#include "core/biostate.h"

#include <QDate>
#include <QSize>
#include <QString>

class QApplication;

// Operating-system services the windows rely on. Today's date and the
// program folder can be moved by tests.
namespace Os {

QDate today();
DaySerial todaySerial();
// Sets the date that today() returns; an invalid date goes back to the clock.
void setToday(QDate date);

// The folder of the executable.
QString programFolder();
void setProgramFolder(const QString &folder);

// The per-user settings store: application name = executable base name.
QString applicationName();
void setApplicationName(const QString &name);
QString readSetting(const QString &section, const QString &key);
void writeSetting(const QString &section, const QString &key, const QString &value);

// An installed copy keeps its read-only data (the help file) in
// share/ondara beside the bin folder of the program; a build tree keeps it in
// the program folder itself.
bool isInstalled();
QString dataFolder();

// Where "UserFiles" goes: inside the program folder of a build tree when that
// folder can be written, otherwise (and always for an installed copy) in the
// per-user data folder.
QString userFilesParent();

// The screen's size in twips (the primary screen at its logical resolution).
// Tests and benchmarks can set another; an empty size goes back to the screen.
QSize screenSizeTwips();
void setScreenSizeTwips(QSize size);
// The default printer's page (the full sheet, in its default page size) in
// whole twips; an A4 sheet when no printer is installed.
QSize printerPageTwips();

// Installs Qt's Italian translations, so standard buttons read "Sì", "No", "Annulla".
void installItalianTranslations(QApplication &app);

} // namespace Os
