#pragma once

#include "platform/osservices.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// The set-up of the benchmarks that drive the real frame: before the
// application object, the offscreen platform (unless one is chosen) and the
// settings in a temporary home; after it, the program folder there, no
// fast-start window and a screen of the given size.
namespace BenchFrame {

inline void prepareEnvironment(const QTemporaryDir &home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
}

inline void prepareProgram(const QTemporaryDir &home, QSize screenPixels)
{
    Os::setProgramFolder(home.path());
    Os::setApplicationName(QStringLiteral("ondara-bench"));
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    Os::setScreenSizeTwips(screenPixels * 15); // 15 twips a pixel at 96 dots per inch
}

} // namespace BenchFrame
