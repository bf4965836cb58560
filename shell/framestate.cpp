// How the frame follows the shared state: the enabling rules and the status
// bar are redrawn from the state whenever its owner signals a change, so no
// command has to remember to update them.
//
// The caption stays "Ondara v1.1" whatever is unsaved: it has no place for a
// modified mark ("[*]"), and the frame cannot keep Qt's windowModified flag
// either, since the MDI area's sub-windows write it on the frame themselves.
// Nothing in the frame follows modifiedChanged.

#include "shell/mdiform1.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "system/systemops.h"

void MDIForm1::followStateOwner()
{
    StateOwner &owner = stateOwner();
    // The rules read whether a system is open; the biorhythm commands also
    // follow setBiorhythmCurrent.
    connect(&owner, &StateOwner::systemChanged, this, &MDIForm1::updateCommands);
    for (auto changed : {&StateOwner::systemChanged, &StateOwner::personChanged, &StateOwner::calcDateChanged})
        connect(&owner, changed, this, &MDIForm1::showStatePanels);
}

void MDIForm1::followState()
{
    stateOwner().notify();
    updateCommands();
    showStatePanels();
}

void MDIForm1::setBiorhythmCurrent(bool current)
{
    // Whatever was written without a setter (a file just read) is signalled
    // first, so the panels never show a person the state no longer holds.
    stateOwner().notify();
    if (m_biorhythmCurrent == current)
        return;
    m_biorhythmCurrent = current;
    updateCommands();
    showStatePanels();
}

void MDIForm1::showStatePanels()
{
    const BiorhythmState &s = bio();
    std::array<QString, 3> texts;
    if (s.SystemOpen)
        texts = SystemStatusTexts(s);
    else if (m_biorhythmCurrent)
        texts = {tr("Nome: ") + s.PersonName, tr("Data di nascita: ") + shortDate(s.BirthDate),
                 tr("Data in esame per il calcolo: ") + shortDate(s.CalcDate)};
    for (int i = 0; i < 3; ++i)
        setPanelText(i + 1, texts[size_t(i)]);
}
