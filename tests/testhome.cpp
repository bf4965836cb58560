#include "tests/testhome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Every test program moves the user's folders into a temporary home before
// anything reads them, whether CTest or a person (or an IDE) starts it: the
// settings, the help cache and the data folder never reach the real home.
// This runs before main(), so before the application object exists.
struct IsolatedHome
{
    IsolatedHome()
        : realHome(QString::fromLocal8Bit(qgetenv("HOME")))
    {
        if (!dir.isValid())
            std::abort();
        const QByteArray root = QFile::encodeName(dir.path());
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/config");
        qputenv("XDG_DATA_HOME", root + "/data");
        qputenv("XDG_CACHE_HOME", root + "/cache");
        qputenv("XDG_STATE_HOME", root + "/state");
        QDir().mkpath(dir.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(dir.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", root + "/runtime");
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QTemporaryDir dir;
    QString realHome;
};

IsolatedHome &isolatedHome()
{
    static IsolatedHome home;
    return home;
}

// Before main(): the object file is linked into every test program.
const bool homeIsolated = (isolatedHome(), true);

} // namespace

QString TestHome::isolated()
{
    return isolatedHome().dir.path();
}

QString TestHome::real()
{
    return isolatedHome().realHome;
}
