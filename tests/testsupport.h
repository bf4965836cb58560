#pragma once

#include "core/biostate.h"
#include "platform/prompts.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class MDIForm1;
class QWidget;

// A clean world for one test: a fresh temporary program folder, a fixed
// today's date, scripted prompts, captured help requests (no viewer), a
// fresh biorhythm state and no fast-start setting. Create one in init() and
// destroy it in cleanup().
class TestEnv
{
public:
    // The fixed "today" of every test unless a test moves it.
    static QDate defaultToday() { return QDate(2024, 3, 15); }

    TestEnv();
    ~TestEnv();

    // The temporary home every test program runs in (set before main), and
    // the home the program was started with.
    static QString isolatedHome();
    static QString realHome();

    ScriptedPrompts &prompts() { return *m_prompts; }
    const QStringList &helpRequests() const { return m_help; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file in the program folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    // Creates the main window and runs its start-up with the given arguments
    // (after the program name). The window is deleted with the environment.
    MDIForm1 *startMainWindow(const QStringList &arguments = {});
    MDIForm1 *mainWindow() const { return m_main; }

    // Finds a child of the main window (any depth) by objectName.
    template<typename T>
    T *find(const QString &name) const;

private:
    QTemporaryDir m_dir;
    ScriptedPrompts *m_prompts = nullptr;
    QStringList m_help;
    MDIForm1 *m_main = nullptr;
};

QWidget *findWidget(const QString &name);

template<typename T>
T *TestEnv::find(const QString &name) const
{
    return qobject_cast<T *>(findWidget(name));
}

// Sets a biorhythm as if the input dialog had accepted it (name, birth date,
// calculation date), without opening any view.
void setPerson(const QString &name, QDate birth, QDate calc);
