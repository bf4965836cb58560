// The commands of the menu "File bioritmi" and the steps they share: a
// biorhythm becomes current (ApplyNewBiorhythm), is forgotten
// (CloseBiorhythm), is read from a file (OpenBioFile) or saved.

#include "shell/mdiform1.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "export/fespbio.h"
#include "export/fstampabio.h"
#include "output/icalendar.h"
#include "output/outputrun.h"
#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "platform/recentfiles.h"
#include "shell/fins.h"
#include "system/fproj.h"
#include "system/systemops.h"
#include "views/fciclisec.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString BioFilter = QStringLiteral("Ondaric Files (*.bio) | *.bio");

} // namespace

// --- shared steps -------------------------------------------------------------

bool MDIForm1::biorhythmPresent() const
{
    // A birth date of 0 means no date. A name without a date still counts as a biorhythm, so it
    // too gets the closing questions.
    return bio().BirthDate != 0 || !bio().PersonName.isEmpty();
}

// Expects the name, birth date and calculation date to be in the shared state already, as
// OpenBioFile and the input dialog leave them. With a system open it hands the name to the system
// window and stops; otherwise it makes the biorhythm current and opens the views chosen by the
// flags.
void MDIForm1::ApplyNewBiorhythm()
{
    BiorhythmState &s = bio();
    // Derived from the state, so it is computed again here, after the dates were set and before
    // the system window or a view is opened.
    s.StartDayNumber = ComputeStartDayNumber(s);
    if (s.SystemOpen) {
        // The person joins the open system through the system window. The
        // input dialog may have moved the calculation date even when the
        // name is refused, so the state is signalled again either way.
        systemWindow(true)->Aggiungi(s.PersonName);
        stateOwner().notify();
        return;
    }
    setBiorhythmCurrent(true);
    // The views open behind the window the user works in.
    const QPointer<QMdiSubWindow> active = m_area->activeSubWindow();
    // The four flags are the tick boxes of the input dialog. Each view is opened without taking
    // the focus; with all flags cleared no view opens.
    if (s.AutoGraph)
        showView(graphWindow(true), tr("Grafico di ") + s.PersonName, false);
    if (s.AutoWeek)
        showView(weekWindow(true), tr("Grafico settimanale di ") + s.PersonName, false);
    if (s.AutoStats)
        showView(statWindow(true), tr("Statistiche di ") + s.PersonName, false);
    if (s.AutoForecast)
        showView(forecastWindow(true), tr("Previsioni di ") + s.PersonName, false);
    // The pointer is null when no window was active or when that window has been destroyed
    // meanwhile; then the area keeps whatever is active now.
    if (active && ChildWindow::isOpen(active->widget()))
        m_area->setActiveSubWindow(active);
}

// Asks nothing and saves nothing: the questions belong to mnuChiudiBioritmo_Click, and a direct
// call drops unsaved changes.
void MDIForm1::CloseBiorhythm()
{
    setBiorhythmCurrent(false);
    BiorhythmState &s = bio();
    // With the path left in place, saveBiorhythm would write the next person over this one's file
    // instead of asking for a name.
    s.BioFilePath.clear();
    closeViews();
    ChildWindow::close(sharedWindow(Shared::OptionsHub, false));
    ChildWindow::close(sharedWindow(Shared::Export, false));
    ChildWindow::close(sharedWindow(Shared::Print, false));
    // The empty name and the date 0 are what biorhythmPresent reads as no biorhythm. A calculation
    // date of 0 in turn makes the input dialog propose today.
    stateOwner().setPerson(QString(), 0);
    stateOwner().setCalcDate(0);
    ResetDisplayOptions(s);
}

// Returns true when the caller may go on. With a system open nothing is asked, because a new
// person joins that system and replaces no biorhythm.
bool MDIForm1::closeBiorhythmFirst()
{
    if (bio().SystemOpen || !biorhythmPresent())
        return true;
    mnuChiudiBioritmo_Click();
    // The command returns nothing, so its result is read from LastAnswer. It is No when the user
    // declined and also when the save before closing failed.
    return LastAnswer != Prompts::No;
}

// Reads the file into the shared state without asking about the biorhythm already there, so
// callers run closeBiorhythmFirst before it. Returns false only when the file could not be read.
bool MDIForm1::OpenBioFile(const QString &path)
{
    if (const ReadResult read = ReadBioFile(path); read != ReadResult::Ok) {
        reportReadFailure(read, path, false);
        // Any failed read takes the path off the recent list, not just a missing file.
        RecentFiles::remove(RecentFiles::Kind::Biorhythm, path);
        return false;
    }
    RecentFiles::add(RecentFiles::Kind::Biorhythm, path);
    // The question comes before ApplyNewBiorhythm, so the start day and the views opened there
    // already use the date the user chose. With a system open the date is not offered.
    if (!bio().SystemOpen)
        offerTodayAsCalcDate();
    ApplyNewBiorhythm();
    return true;
}

void MDIForm1::offerTodayAsCalcDate()
{
    BiorhythmState &s = bio();
    // The question appears only when the two dates differ; a file already set to today opens
    // without it.
    if (Os::todaySerial() != s.CalcDate
        && prompts().question(this, tr("La data di calcolo è diversa da quella di oggi. Si desidera aggiornarla?"),
                              tr("Aggiornare?"))
               == Prompts::Yes) {
        stateOwner().setCalcDate(Os::todaySerial());
        // The date no longer matches the one in the file, so closing must offer to save.
        stateOwner().setModified(true);
    }
}

// Writes the state to the path and tells the user how it went. It leaves BioFilePath alone:
// saveBiorhythmAs changes that itself, and only after a success.
bool MDIForm1::saveBio(const QString &path)
{
    if (const SaveResult saved = SaveBioFile(path); !saved) {
        prompts().message(this, SaveFailureMessage(path, saved), tr("Errore"));
        return false;
    }
    RecentFiles::add(RecentFiles::Kind::Biorhythm, path);
    stateOwner().notify();
    prompts().message(this, tr("File salvato"), tr("Ok"));
    return true;
}

void MDIForm1::showView(QWidget *window, const QString &caption, bool focus)
{
    // A null window is skipped, so callers can pass on the result of the window functions
    // unchecked.
    if (!window)
        return;
    window->setWindowTitle(ChildWindow::literalTitle(caption));
    ChildWindow::bringToFront(window, focus);
}

// Covers the four views only. The options, print and export windows stay open when the calculation
// date moves; CloseBiorhythm closes those itself.
void MDIForm1::closeViews()
{
    for (Shared view : {Shared::Graph, Shared::Week, Shared::Stat, Shared::Forecast})
        ChildWindow::close(sharedWindow(view, false));
}

// --- commands ------------------------------------------------------------------

void MDIForm1::mnuCalcola_Click()
{
    // Closing the system may be declined in its own questions and returns no result, so SystemOpen
    // is read again to learn whether to go on.
    if (bio().SystemOpen) {
        mnuChiudiSistema_Click();
        if (bio().SystemOpen)
            return;
    }
    if (!closeBiorhythmFirst())
        return;
    openInputDialog();
}

FIns *MDIForm1::openInputDialog()
{
    auto *w = shared<FIns>(Shared::Input);
    ChildWindow::bringToFront(w);
    return w;
}

void MDIForm1::mnuApriBioritmo_Click()
{
    // The closing questions come before the file dialog. Once they are accepted the biorhythm is
    // gone, even if the file dialog is then cancelled.
    if (!closeBiorhythmFirst())
        return;
    const QString path = prompts().openFile(this, tr("Apri"), BioFilter, bio().UserFilesDir);
    if (!path.isEmpty())
        OpenBioFile(path);
}

void MDIForm1::mnuSalvaBioritmo_Click()
{
    saveBiorhythm();
}

// Saves to the known file, or asks for one when there is none. Failed and Cancelled are kept apart
// because mnuChiudiBioritmo_Click goes on closing after a cancelled save but stops after a failed
// one.
MDIForm1::SaveOutcome MDIForm1::saveBiorhythm()
{
    if (!bio().BioFilePath.isEmpty())
        return saveBio(bio().BioFilePath) ? SaveOutcome::Saved : SaveOutcome::Failed;
    return saveBiorhythmAs();
}

void MDIForm1::mnuSalvaConNome_Click()
{
    saveBiorhythmAs();
}

MDIForm1::SaveOutcome MDIForm1::saveBiorhythmAs()
{
    const QString path =
        withEnding(prompts().saveFile(this, tr("Salva"), BioFilter, bio().UserFilesDir), QStringLiteral("bio"));
    // This test is how a cancelled dialog is recognised, so withEnding has to leave an empty path
    // empty.
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    // On failure BioFilePath keeps its old value, and the next plain save still goes to the
    // earlier file.
    if (!saveBio(path))
        return SaveOutcome::Failed;
    // The biorhythm now lives in the new file: the next save goes there.
    bio().BioFilePath = path;
    return SaveOutcome::Saved;
}

// Asks up to two questions: whether to close at all and, if there are unsaved changes, whether to
// save them first.
void MDIForm1::mnuChiudiBioritmo_Click()
{
    BiorhythmState &s = bio();
    // Kept in a member because closeBiorhythmFirst reads it after this command returns.
    LastAnswer = prompts().question(this,
                                    tr("Questo comporterà la chiusura del bioritmo di ") + s.PersonName
                                        + tr(". Si desidera continuare ugualmente?"),
                                    tr("Conferma"));
    if (LastAnswer == Prompts::No)
        return;
    // An unmodified biorhythm closes without the second question. Any answer to that question
    // other than Yes closes without saving.
    if (s.BioModified) {
        if (prompts().question(this,
                               tr("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il bioritmo di ")
                                   + s.PersonName + tr(" ?"),
                               tr("Conferma"))
            == Prompts::Yes) {
            // A cancelled save still closes; a save that failed keeps the
            // biorhythm open, as if the user had declined, so the commands
            // that asked stop and nothing unsaved is thrown away.
            if (saveBiorhythm() == SaveOutcome::Failed) {
                LastAnswer = Prompts::No;
                return;
            }
        }
    }
    CloseBiorhythm();
}

void MDIForm1::mnuAnteprimaDiStampa_Click()
{
    showPrintWindow(0);
}

void MDIForm1::mnuStampa_Click()
{
    showPrintWindow(1);
}

void MDIForm1::showPrintWindow(int printMode)
{
    auto *w = shared<FStampaBio>(Shared::Print);
    // The window is shared between preview and print, so the mode is set on each call, before the
    // window comes to the front.
    w->setPrintMode(printMode);
    ChildWindow::bringToFront(w);
}

// Stricter than biorhythmPresent: a name alone is not enough, a birth date is needed. The caller
// supplies the message, which names the view that was asked for.
bool MDIForm1::viewAllowed(const QString &errorText)
{
    if (bio().BirthDate != 0)
        return true;
    prompts().message(this, errorText, tr("Errore"));
    return false;
}

void MDIForm1::mnuGrafico_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere il grafico del bioritmo desiderato.")))
        showView(graphWindow(true), tr("Grafico di ") + bio().PersonName, true);
}

void MDIForm1::mnuStatoSettimanale_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere lo stato settimanale del bioritmo desiderato.")))
        showView(weekWindow(true), tr("Stato settimanale di ") + bio().PersonName, true);
}

void MDIForm1::mnuStatoOdierno_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere lo stato del bioritmo desiderato.")))
        showView(statWindow(true), tr("Stato del giorno di ") + bio().PersonName, true);
}

void MDIForm1::mnuPrevisioni_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere il grafico del bioritmo desiderato.")))
        showView(forecastWindow(true), tr("Previsioni di ") + bio().PersonName, true);
}

void MDIForm1::mnuSpostaDataDiCalcolo_Click()
{
    BiorhythmState &s = bio();
    const std::optional<DaySerial> date = DialogParts::askCalculationDate(this);
    // A cancelled dialog leaves the views, the date and the modified flag as they were.
    if (!date)
        return;
    // The views were opened for the old date, so they are closed rather than updated; the user
    // opens them again for the new one.
    closeViews();
    stateOwner().setCalcDate(*date);
    prompts().message(this, tr("La nuova data di calcolo è stata inserita."), tr("Operazione eseguita."));
    s.StartDayNumber = ComputeStartDayNumber(s);
    stateOwner().setModified(true);
}

void MDIForm1::mnuOpzioni_Click()
{
    ChildWindow::bringToFront(optionsHub(true));
}

// The secondary cycles dialog, one at a time: a second click brings the open
// one to the front.
void MDIForm1::mnuCicliSecondari_Click()
{
    // The QPointer becomes null when the dialog is deleted, so a later click creates a new dialog
    // instead of following a dangling pointer.
    static QPointer<FCicliSec> open;
    if (ChildWindow::isOpen(open)) {
        ChildWindow::bringToFront(open);
        return;
    }
    open = new FCicliSec;
    Host::showDialog(open);
}

void MDIForm1::mnuEsporta_Click()
{
    if (bio().SystemOpen) {
        showNotAvailable();
        return;
    }
    auto *w = shared<FEspBio>(Shared::Export);
    // The export window is shared and may have been opened for another person, so its title is set
    // each time.
    w->setWindowTitle(ChildWindow::literalTitle(tr("Esporta bioritmo di ") + bio().PersonName));
    ChildWindow::bringToFront(w);
}

// Writes the critical days of a period from the calculation date as an
// iCalendar file, the same file as the companion's "critici --ics". The
// period ends on 31/12/9999 at the latest: near it fewer days are offered,
// and a number that would go past it is refused, saying why.
void MDIForm1::mnuEsportaGiorniCritici_Click()
{
    constexpr int MostDays = 36525; // a hundred years
    const BiorhythmState &s = bio();
    // The calculation date counts as the first day, hence the + 1: from 31/12/9999 itself 1 day is
    // left, from ten days earlier 11. The subtraction is done in 64 bits and the result is held
    // between 1 and MostDays, so the conversion to int cannot overflow.
    const int daysLeft = int(std::clamp<int64_t>(int64_t(LastCalendarDay) - s.CalcDate + 1, 1, MostDays));
    const QString title = tr("Esporta giorni critici");
    const QString answer =
        prompts()
            .inputBox(this,
                      tr("Per quanti giorni, a partire dalla data di calcolo (%1), si desidera esportare i giorni "
                         "critici?")
                          .arg(shortDate(s.CalcDate)),
                      title, QString::number(std::min(365, daysLeft)))
            .trimmed();
    // An empty answer ends the command silently; the check below would report it as an invalid
    // number.
    if (answer.isEmpty())
        return;
    bool ok = false;
    const int days = answer.toInt(&ok);
    // toInt clears ok for text and for numbers too large for an int. With 11 days left, 11 is
    // accepted and 12 refused.
    if (!ok || days < 1 || days > daysLeft) {
        // Below MostDays the end of the calendar sets the limit, so the message also gives the
        // last date; otherwise the number alone explains it.
        const QString range = daysLeft < MostDays
                                  ? tr("inserire un numero da 1 a %1 (il %2 è l'ultimo giorno che una data può avere)")
                                        .arg(daysLeft)
                                        .arg(shortDate(LastCalendarDay))
                                  : tr("inserire un numero da 1 a %1").arg(MostDays);
        prompts().message(this, tr("Il numero di giorni non è valido: %1. Nessuna operazione eseguita.").arg(range),
                          tr("Errore"));
        return;
    }
    // A reminder the evening before each critical day, at a time of the
    // user's; an empty answer (or a cancelled box) exports without one.
    const QString time = prompts()
                             .inputBox(this,
                                       tr("Promemoria: il giorno prima alle") + QLatin1Char('\n')
                                           + tr("(ore e minuti, per esempio 20:00; vuoto per nessun promemoria)"),
                                       title, QString())
                             .trimmed();
    std::optional<CriticalDayReminder> reminder;
    if (!time.isEmpty()) {
        // A time that cannot be read stops the whole export before a file is chosen, rather than
        // exporting without the reminder asked for.
        const std::optional<int> minute = parseClockTime(time);
        if (!minute) {
            prompts().message(this,
                              tr("L'ora del promemoria non è valida: inserire ore e minuti da 00:00 a 23:59. Nessuna "
                                 "operazione eseguita."),
                              tr("Errore"));
            return;
        }
        reminder = CriticalDayReminder{*minute, true};
    }
    const QString path = withEnding(
        prompts().saveFile(this, title, QStringLiteral("Calendario iCalendar (*.ics) | *.ics"), calendarFolder(s)),
        QStringLiteral("ics"));
    if (path.isEmpty())
        return;
    // Both ends are included, hence the - 1: 1 day runs from the calculation date to itself, 365
    // days end 364 days after it. As days is at most daysLeft, the end never passes
    // LastCalendarDay.
    const OutputRun run = criticalDaysRun(s, s.CalcDate, s.CalcDate + (days - 1), path, reminder);
    if (const SaveResult saved = saveCalendar(run, QDateTime::currentDateTimeUtc()); !saved) {
        prompts().message(this, SaveFailureMessage(path, saved), tr("Errore"));
        return;
    }
    prompts().message(this, tr("File salvato"), tr("Ok"));
}

void MDIForm1::mnuEsci2_Click()
{
    mnuEsci_Click();
}
