// What the frame does as a desktop program beyond its documented windows:
// it takes the files that later starts of the program hand over to it, and
// it keeps its size and place from one run to the next.

#include "shell/mdiform1.h"

#include "core/biostate.h"
#include "platform/osservices.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QAction>
#include <QScreen>
#include <QTimer>

namespace {

const QString FrameSection = QStringLiteral("Frame");
const QString GeometryKey = QStringLiteral("Geometry");
const QString MaximizedKey = QStringLiteral("Maximized");

// While a question or dialog is shown, or the command a handed-over file
// needs is locked, the file waits this long before the next look.
constexpr int ModalRetryMs = 200;

// With ONDARA_HANDOVER_LOG set, every handed-over request is written to
// that file once it was handled: the path, then what is open afterwards (the
// biorhythm's person or the system's file), for checking the hand-over from
// outside the process.
void logHandedOver(const QString &path)
{
    const QString logFile = qEnvironmentVariable("ONDARA_HANDOVER_LOG");
    if (logFile.isEmpty())
        return;
    QFile log(logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const BiorhythmState &s = bio();
    const QString open = s.SystemOpen ? QStringLiteral("sistema ") + s.SystemFilePath
                         : s.BirthDate != 0 ? QStringLiteral("bioritmo ") + s.PersonName
                                            : QStringLiteral("niente");
    log.write((path + QLatin1Char('\t') + open + QLatin1Char('\n')).toUtf8());
}

} // namespace

// --- files handed over by later starts -----------------------------------------------

void MDIForm1::openHandedOver(const QString &path)
{
    if (m_ended)
        return;
    // The frame comes to the front as it was, only no longer minimised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    m_handedFiles.append(path);
    if (!m_handedWaiting)
        QTimer::singleShot(0, this, &MDIForm1::openHandedFiles);
}

void MDIForm1::openHandedFiles()
{
    if (m_openingHanded || m_ended || m_handedFiles.isEmpty())
        return;
    const QString path = m_handedFiles.constFirst();
    // As the command line is read: a name that does not exist, or has another
    // ending, is left alone.
    const QString ending = path.right(3).toLower();
    const bool bioFile = ending == QLatin1String("bio"), systemFile = ending == QLatin1String("osy");
    // The commands the file goes through must be available: a system being
    // exported keeps its menu locked, the frame is off while it writes a
    // picture. A question being answered (or any modal dialog) keeps its
    // place too. The file opens once that is over, with questions of its own.
    const bool ready = !bioFile && !systemFile ? true
                       : systemFile            ? menuCommandAvailable(QStringLiteral("mnuApriSistema"))
                       : bio().SystemOpen      ? menuCommandAvailable(QStringLiteral("mnuChiudiSistema"))
                                               : menuCommandAvailable(QStringLiteral("mnuApriBioritmo"));
    m_handedWaiting = QApplication::activeModalWidget() || !isEnabled() || !ready;
    if (m_handedWaiting) {
        QTimer::singleShot(ModalRetryMs, this, &MDIForm1::openHandedFiles);
        return;
    }
    m_openingHanded = true;
    m_handedFiles.removeFirst();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (bioFile) {
            // "&Apri bioritmo" with its closing question; an open system is
            // closed first, with its questions, as "&Calcola nuovo" does.
            const bool systemClosed = !bio().SystemOpen || (mnuChiudiSistema_Click(), !bio().SystemOpen);
            if (systemClosed)
                openBiorhythmFrom(path);
        } else if (systemFile) {
            openSystemFrom(path);
        }
    }
    logHandedOver(path);
    m_openingHanded = false;
    if (!m_handedFiles.isEmpty())
        QTimer::singleShot(0, this, &MDIForm1::openHandedFiles);
}

// --- the remembered geometry ------------------------------------------------------------

void MDIForm1::saveFrameGeometry() const
{
    // The normal geometry of a maximised frame is the one it takes back
    // when it is restored.
    const QRect r = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (!r.isValid())
        return;
    Os::writeSetting(FrameSection, GeometryKey,
                     QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    Os::writeSetting(FrameSection, MaximizedKey, isMaximized() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

bool MDIForm1::restoreFrameGeometry()
{
    const QStringList parts =
        Os::readSetting(FrameSection, GeometryKey).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return false;
    }
    const QRect r(values[0], values[1], values[2], values[3]);
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    if (r.width() < least.width() || r.height() < least.height())
        return false;
    // The whole frame must lie in the free area of one screen: a screen
    // since taken away, or made smaller, gives the default back.
    bool fits = false;
    for (const QScreen *screen : QGuiApplication::screens())
        fits = fits || screen->availableGeometry().contains(r);
    if (!fits)
        return false;
    setGeometry(r);
    if (Os::readSetting(FrameSection, MaximizedKey) == QLatin1String("TRUE"))
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}
