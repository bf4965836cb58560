#include "system/systemops.h"

#include "core/biofiles.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/prompts.h"
#include "platform/recentfiles.h"
#include "system/fproj.h"
#include "views/fgropt.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"

#include <QFileInfo>
#include <QObject>

// --- module operations ------------------------------------------------------

int16_t FindSystemEntry(const QString &name, const BiorhythmState &state)
{
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    for (size_t i = 0; i < count; ++i)
        if (state.SystemEntries[i].Name == name)
            return int16_t(i);
    return -1;
}

std::array<QString, 3> SystemStatusTexts(const BiorhythmState &s)
{
    return {QObject::tr("Nome: ") + s.SystemFilePath,
            QString::number(s.SystemCount) + QObject::tr(" bioritmi nel sistema"),
            QObject::tr("Data in esame per il calcolo: ") + shortDate(s.CalcDate)};
}

void CloseSystem(Host &host)
{
    BiorhythmState &s = bio();
    s.SystemFilePath.clear();
    if (FProj *window = FProj::current())
        window->closeWithoutQuestions();
    if (!s.PersonName.isEmpty())
        host.CloseBiorhythm();
    // The options hub and the option dialogs it opened act on the system;
    // with the system gone the hub would open a graph for nobody and the
    // dialogs would write into whatever comes next. They close with it,
    // also when no member was ever loaded.
    ChildWindow::close(host.sharedWindow(Host::Shared::OptionsHub, false));
    ChildWindow::close(FOpt::graphOptions());
    ChildWindow::close(FOpt::weekOptions());
    // The day-finder lists the system's members and moves its date.
    ChildWindow::close(host.sharedWindow(Host::Shared::Finder, false));
    s.SystemCount = 0;
    s.SystemEntries.clear();
    // Nothing is open any more, so nothing is unsaved: the next system or
    // biorhythm starts clean.
    s.BioModified = false;
    // The menus, the toolbar and the panels follow: the biorhythm commands
    // come back.
    stateOwner().setSystemOpen(false);
}

namespace {
const QString SystemSaveFilter = QStringLiteral("Ondaric Sistem (*.osy) | *.osy");

bool writeSystem(QWidget *parent, const QString &path, const QString &success)
{
    if (const SaveResult saved = SaveSystemFile(path); !saved) {
        prompts().message(parent, SaveFailureMessage(path, saved), QObject::tr("Errore"));
        return false;
    }
    RecentFiles::add(RecentFiles::Kind::System, path);
    stateOwner().notify();
    prompts().message(parent, success, QObject::tr("Ok"));
    return true;
}
} // namespace

SystemSaveOutcome SaveSystem(QWidget *parent)
{
    const QString path = bio().SystemFilePath;
    if (path.isEmpty())
        return SaveSystemAs(parent);
    return writeSystem(parent, path, QObject::tr("Sistema salvato")) ? SystemSaveOutcome::Saved
                                                                      : SystemSaveOutcome::Failed;
}

SystemSaveOutcome SaveSystemAs(QWidget *parent)
{
    QString path = prompts().saveFile(parent, QObject::tr("Salva"), SystemSaveFilter, bio().UserFilesDir);
    if (path.isEmpty())
        return SystemSaveOutcome::Cancelled;
    // A name without an ending gets the system files' one, so the open
    // dialog and the command line find it again.
    if (QFileInfo(path).suffix().isEmpty())
        path += path.endsWith(QLatin1Char('.')) ? QStringLiteral("osy") : QStringLiteral(".osy");
    if (!writeSystem(parent, path, QObject::tr("File salvato")))
        return SystemSaveOutcome::Failed;
    // The new file is the system's file from now on.
    stateOwner().setSystemFile(path);
    return SystemSaveOutcome::Saved;
}

