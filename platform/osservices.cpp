#include "platform/osservices.h"

#include "core/dates.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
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
    if (!isInstalled() && info.isDir() && info.isWritable()) {
        // isWritable() reads permission bits; a probe file tells the truth on
        // read-only mounts too.
        QTemporaryFile probe(folder + QStringLiteral("/.ondara-write-probe-XXXXXX"));
        if (probe.open())
            return folder;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

void installItalianTranslations(QApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_it", "qt_help_it"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace Os
