// The commands of the menu "File sistemi", opening a system file and the
// exit command. The system itself lives in the system window (FProj) and
// its operations (system/systemops.h); these commands open, save and close
// it on the user's behalf.

#include "shell/mdiform1.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "platform/recentfiles.h"
#include "system/fcomp.h"
#include "system/fproj.h"
#include "system/ftrova.h"
#include "system/systemops.h"

namespace {

const QString SystemOpenFilter = QStringLiteral("Ondaric Files (*.osy) | *.osy");

} // namespace

bool MDIForm1::closeForNewSystem()
{
    if (bio().SystemOpen) {
        mnuChiudiSistema_Click();
        return !bio().SystemOpen;
    }
    return closeBiorhythmFirst();
}

void MDIForm1::mnuNuovoSistema_Click()
{
    if (!closeForNewSystem())
        return;
    // Closing a biorhythm (also with the last system) leaves no calculation
    // date; a new system is then calculated for today, and the status bar
    // the window fills on opening shows that date.
    if (bio().CalcDate == 0)
        stateOwner().setCalcDate(Os::todaySerial());
    ChildWindow::bringToFront(systemWindow(true));
}

void MDIForm1::mnuApriSistema_Click()
{
    if (!closeForNewSystem())
        return;
    const QString path = prompts().openFile(this, tr("Apri"), SystemOpenFilter, bio().UserFilesDir);
    if (!path.isEmpty())
        OpenSystemFile(path);
}

void MDIForm1::mnuSalvaSistema_Click()
{
    SaveSystem(this);
}

void MDIForm1::mnuSalvaSistemaConNome_Click()
{
    SaveSystemAs(this);
}

void MDIForm1::mnuChiudiSistema_Click()
{
    if (!bio().SystemOpen)
        return;
    if (FProj *w = FProj::current())
        ChildWindow::close(w);
    else
        CloseSystem(*this);
}

void MDIForm1::mnuOpzioniSistema_Click()
{
    mnuOpzioni_Click();
}

void MDIForm1::mnuEsportaSistema_Click()
{
    systemWindow(true)->Command14_Click();
}

void MDIForm1::mnuImportaPersone_Click()
{
    if (FProj *system = FProj::current())
        system->importPeople();
}

void MDIForm1::mnuTrovaGiorni_Click()
{
    if (!ruleHolds(Rule::SystemWithMembers))
        return;
    FTrova *finder = finderWindow(true);
    finder->refreshMembers();
    ChildWindow::bringToFront(finder);
}

void MDIForm1::mnuEsci_Click()
{
    const BiorhythmState &s = bio();
    if (!s.SystemOpen) {
        if (!closeBiorhythmFirst())
            return;
        endProgram();
        return;
    }
    // An empty system ends at once only when nothing is unsaved: members
    // removed or a moved date go through the closing questions.
    if (s.SystemCount != 0 || s.BioModified) {
        mnuChiudiSistema_Click();
        if (bio().SystemOpen)
            return;
    } else {
        CloseSystem(*this);
    }
    endProgram();
}

bool MDIForm1::OpenSystemFile(const QString &path)
{
    if (const ReadResult read = ReadSystemFile(path); read != ReadResult::Ok) {
        reportReadFailure(read, path, true);
        RecentFiles::remove(RecentFiles::Kind::System, path);
        return false;
    }
    RecentFiles::add(RecentFiles::Kind::System, path);
    offerTodayAsCalcDate();
    stateOwner().setSystemFile(path);
    FProj *w = systemWindow(true);
    w->CreaDaFile();
    ChildWindow::bringToFront(w);
    return true;
}
