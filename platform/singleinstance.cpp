#include "platform/singleinstance.h"

#include "platform/osservices.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// The first word of every request: a socket of that name that speaks
// anything else is not a copy of this program.
constexpr quint32 RequestMagic = 0x4f4e4431; // "OND1"
constexpr char Accepted = 'k';
// A connection that sends no whole request in this time is dropped.
constexpr int RequestTimeoutMs = 2000;
// A path is far shorter; anything longer is not a request.
constexpr qint64 MostRequestBytes = 1 << 20;

QString currentDisplay()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    return QGuiApplication::platformName() + QLatin1Char(':') + display;
}

QString settingsFile()
{
    const QString app = Os::applicationName();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".conf"));
}

// True when something accepts a connection at the path: a running copy,
// even one too busy to answer.
bool someoneListens(const QString &server)
{
    QLocalSocket probe;
    probe.connectToServer(server);
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::serverName(const QString &display, const QString &settingsFile)
{
    const QByteArray key = display.toUtf8() + '\n' + settingsFile.toUtf8();
    return QStringLiteral("ondara-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

QString SingleInstance::serverPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        return QString();
    return runtime + QLatin1Char('/') + serverName(currentDisplay(), settingsFile());
}

bool SingleInstance::handOver(const QString &path, const QString &server, int timeoutMs)
{
    if (server.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << RequestMagic << path;
    socket.write(request);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    while (!deadline.hasExpired() && socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    char answer = 0;
    const bool taken = socket.getChar(&answer) && answer == Accepted;
    socket.abort();
    return taken;
}

bool SingleInstance::listen(const QString &server)
{
    if (server.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Only the user's own processes may connect (the runtime folder is
        // the user's alone as well).
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    }
    if (m_server->isListening())
        return true;
    // Listening replaces a socket file of that name: never the one of a copy
    // that runs. A file nobody answers at is a crashed copy's and is removed.
    if (QFileInfo::exists(server)) {
        if (someoneListens(server))
            return false;
        QLocalServer::removeServer(server);
    }
    return m_server->listen(server);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); socket->deleteLater(); });
        const auto in = std::make_shared<QDataStream>(socket);
        in->setVersion(QDataStream::Qt_6_4);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, in] {
            if (socket->bytesAvailable() > MostRequestBytes) {
                socket->disconnect(this);
                socket->abort();
                return;
            }
            in->startTransaction();
            quint32 magic = 0;
            QString path;
            *in >> magic >> path;
            if (!in->commitTransaction())
                return; // the rest of the request has not come yet
            socket->disconnect(this);
            if (magic != RequestMagic) {
                socket->abort();
                return;
            }
            socket->putChar(Accepted);
            socket->flush();
            socket->disconnectFromServer();
            // The request is handled after the answer went out: opening the
            // file may ask questions, which the later start does not wait for.
            QTimer::singleShot(0, this, [this, path] { emit requestReceived(path); });
        });
    }
}
