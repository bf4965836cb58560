#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy of the program per user, display and settings folder.
// A later start hands its file to the copy that runs (through a local
// socket in the user's runtime folder that only the user can reach) and
// ends; the running copy raises its window and opens the file.
//
// The socket's name is made of the display and the settings location, so
// copies on two displays, or with their own settings folders (as test runs
// have), never meet.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The longest a later start waits for the running copy to take its
    // request; after that it starts as a copy of its own.
    static constexpr int AnswerTimeoutMs = 1000;

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path: the runtime folder and a name hashed from the
    // display and the settings file. Empty when there is no runtime folder.
    // Needs the application object (for the display and the settings).
    static QString serverPath();
    // The name part, from the two values it is made of.
    static QString serverName(const QString &display, const QString &settingsFile);

    // Hands a file path ("" for none: the running copy only raises its
    // window) to the copy that listens at serverPath(). True when that copy
    // confirmed it within the time-out.
    static bool handOver(const QString &path, const QString &server = serverPath(),
                         int timeoutMs = AnswerTimeoutMs);

    // Starts listening at the given path. A socket left by a copy that no
    // longer runs (nothing answers a connect) is taken over; a copy that
    // runs keeps it, and then this returns false.
    bool listen(const QString &server = serverPath());
    bool isListening() const;

signals:
    // A later start handed over this path ("" when it named no file).
    void requestReceived(const QString &path);

private:
    QLocalServer *m_server = nullptr;
    void takeConnection();
};
