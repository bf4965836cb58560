/*
 * Answers what the program asks of its surroundings: the day, its folders and name, stored
 * settings, the sizes of screen and printed page, and Qt's Italian texts. Day, program folder,
 * name and screen size each have a process-wide override; an invalid date or an empty value means
 * none, and setting that again restores the system's answer. The folder override also steers
 * dataFolder() and userFilesParent(), and the name override selects the settings store.
 */
#include "platform/osservices.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPageSize>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTranslator>

namespace Os {

namespace {
QDate &fixedToday()
{
    static QDate d;
    return d;
}
QString &fixedFolder()
{
    static QString f;
    return f;
}
QString &fixedAppName()
{
    static QString n;
    return n;
}
} // namespace

QDate today()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

DaySerial todaySerial()
{
    return serialFromDate(today());
}

void setToday(QDate date)
{
    fixedToday() = date;
}

QString programFolder()
{
    return fixedFolder().isEmpty() ? QCoreApplication::applicationDirPath() : fixedFolder();
}

void setProgramFolder(const QString &folder)
{
    fixedFolder() = folder;
}

QString applicationName()
{
    if (!fixedAppName().isEmpty())
        return fixedAppName();
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

void setApplicationName(const QString &name)
{
    fixedAppName() = name;
}

namespace {
// QSettings reads its per-user files as soon as it is made. A pipe there
// would block the program, a link to a device would never end: the store
// is used only while each of those files is a regular file or absent.
bool settingsFilesUsable()
{
    // For a name x these are x/x.conf and x.conf in the configuration folder, the two per-user
    // files of a store whose organisation and application are both x. They must match the
    // QSettings constructed below.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString app = applicationName();
    for (const QString &file : {config + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".conf"),
                                config + QLatin1Char('/') + app + QStringLiteral(".conf")}) {
        const QFileInfo info(file);
        if (info.exists() && !info.isFile())
            return false;
    }
    return true;
}
} // namespace

QString readSetting(const QString &section, const QString &key)
{
    if (!settingsFilesUsable())
        return QString();
    QSettings settings(applicationName(), applicationName());
    // A missing key reads as an empty string, the same result as an unusable store.
    return settings.value(section + QLatin1Char('/') + key).toString();
}

void writeSetting(const QString &section, const QString &key, const QString &value)
{
    if (!settingsFilesUsable())
        return;
    QSettings settings(applicationName(), applicationName());
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
}

bool isInstalled()
{
    // A program folder /usr/bin counts as installed when /usr/share/ondara is a folder.
    return QFileInfo(programFolder() + QStringLiteral("/../share/ondara")).isDir();
}

QString dataFolder()
{
    return isInstalled() ? QDir::cleanPath(programFolder() + QStringLiteral("/../share/ondara")) : programFolder();
}

QString userFilesParent()
{
    const QString folder = programFolder();
    const QFileInfo info(folder);
    // An installed copy keeps user files out of its program folder even when that is writable.
    if (!isInstalled() && info.isDir() && info.isWritable()) {
        // isWritable() reads permission bits; a probe file tells the truth on
        // read-only mounts too.
        QTemporaryFile probe(folder + QStringLiteral("/.ondara-write-probe-XXXXXX"));
        // The probe file removes itself when it goes out of scope.
        if (probe.open())
            return folder;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

namespace {
QSize &fixedScreen()
{
    static QSize s;
    return s;
}
} // namespace

QSize screenSizeTwips()
{
    if (!fixedScreen().isEmpty())
        return fixedScreen();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen 800 x 600 pixels are assumed; at 15 twips to the pixel that is 12000 x
    // 9000.
    if (!screen)
        return QSize(RoundHalfEven(800 * Twips::perPixelX()), RoundHalfEven(600 * Twips::perPixelY()));
    const QSize pixels = screen->size();
    return QSize(RoundHalfEven(pixels.width() * Twips::perPixelX()), RoundHalfEven(pixels.height() * Twips::perPixelY()));
}

void setScreenSizeTwips(QSize size)
{
    fixedScreen() = size;
}

QSize printerPageTwips()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    QPageSize page = printer.isNull() ? QPageSize() : printer.defaultPageSize();
    // A default-made QPageSize is invalid, so having no printer leads to A4 as well.
    if (!page.isValid())
        page = QPageSize(QPageSize::A4);
    const QSizeF mm = page.size(QPageSize::Millimeter);
    // Millimetres become inches and then twips, 1440 to the inch: A4, 210 x 297 mm, gives 11906 x
    // 16838.
    return QSize(RoundHalfEven(mm.width() / 25.4 * 1440), RoundHalfEven(mm.height() / 25.4 * 1440));
}

void installItalianTranslations(QApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_it", "qt_help_it"}) {
        // Installing does not hand over ownership, so the application is made the parent and the
        // translator lives as long as it does. One that fails to load is deleted at once, and
        // those texts stay untranslated.
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace Os
