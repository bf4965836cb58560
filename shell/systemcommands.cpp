// The commands of the menu "File sistemi", opening a system file and the
// exit command. The system window is not part of the program yet: the
// commands that need it say so and change nothing.

#include "shell/mdiform1.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "platform/prompts.h"

namespace {

const QString SystemSaveFilter = QStringLiteral("Ondaric Sistem (*.osy) | *.osy");

} // namespace

void MDIForm1::mnuNuovoSistema_Click()
{
    showNotAvailable();
}

void MDIForm1::mnuApriSistema_Click()
{
    showNotAvailable();
}

void MDIForm1::mnuSalvaSistema_Click()
{
    if (!bio().SystemFilePath.isEmpty()) {
        if (SaveSystemFile(bio().SystemFilePath))
            prompts().message(this, tr("Sistema salvato"), tr("Ok"));
        else
            prompts().message(this, tr("Impossibile salvare il file ") + bio().SystemFilePath + QStringLiteral("."),
                              tr("Errore"));
        return;
    }
    mnuSalvaSistemaConNome_Click();
}

void MDIForm1::mnuSalvaSistemaConNome_Click()
{
    const QString path = withEnding(prompts().saveFile(this, tr("Salva"), SystemSaveFilter, bio().UserFilesDir),
                                    QStringLiteral("osy"));
    if (path.isEmpty())
        return;
    if (SaveSystemFile(path)) {
        // The system now lives in the new file: the next save goes there.
        bio().SystemFilePath = path;
        prompts().message(this, tr("File salvato"), tr("Ok"));
    } else
        prompts().message(this, tr("Impossibile salvare il file ") + path + QStringLiteral("."), tr("Errore"));
}

void MDIForm1::mnuChiudiSistema_Click()
{
    // Closing the system goes through the system window, not part of this build yet.
}

void MDIForm1::mnuOpzioniSistema_Click()
{
    mnuOpzioni_Click();
}

void MDIForm1::mnuEsportaSistema_Click()
{
    showNotAvailable();
}

void MDIForm1::mnuEsci_Click()
{
    const BiorhythmState &s = bio();
    if (!s.SystemOpen) {
        if (biorhythmPresent()) {
            mnuChiudiBioritmo_Click();
            if (LastAnswer == Prompts::No)
                return;
        }
        endProgram();
        return;
    }
    if (s.SystemCount != 0) {
        mnuChiudiSistema_Click();
        if (bio().SystemOpen)
            return;
    }
    endProgram();
}

bool MDIForm1::OpenSystemFile(const QString &)
{
    // A system needs the system window to hold it; until that window is part
    // of the program a system file is not read, so its people, date and
    // options cannot leak into the next biorhythm.
    return false;
}
