// "Importa persone…" of the system window: people from an address book join
// the open system by the rule of "Aggiungi", all at once.

#include "system/fproj.h"

#include "core/addressbook.h"
#include "core/biostate.h"
#include "core/stateowner.h"
#include "platform/prompts.h"
#include "system/systemops.h"

#include <QStringList>
#include <QTreeWidget>

namespace {

// The patterns after the bar decide which files the dialog offers; both kinds go through the same
// reader, which reports the format it found in book.format.
const QString AddressBookFilter = QStringLiteral("Rubrica vCard o CSV (*.vcf *.csv) | *.vcf;*.csv");

// Turns a failed read into the sentence shown to the user. Ok gives an empty string, but
// importPeopleFrom calls this for other results only.
QString readFailureText(ReadResult result, const QString &path)
{
    switch (result) {
    case ReadResult::Ok:
        break;
    case ReadResult::CannotOpen:
        return FProj::tr("Impossibile aprire il file ") + path + QStringLiteral(".");
    case ReadResult::TooLarge:
        return FProj::tr("Il file ") + path + FProj::tr(" è troppo grande per essere una rubrica.");
    case ReadResult::NotValid:
        return FProj::tr("Il file ") + path
               + FProj::tr(" non contiene una rubrica: né schede vCard né una tabella CSV con una colonna del "
                           "nome e una della data di nascita.");
    }
    return QString();
}

// Italian changes verb and noun with the number, so 0, 1 and the plural each have a whole sentence
// of their own; 0 happens when every entry was skipped.
QString joinedText(int joined)
{
    if (joined == 0)
        return FProj::tr("Nessun bioritmo è stato importato nel sistema.");
    if (joined == 1)
        return FProj::tr("È stato importato nel sistema 1 bioritmo.");
    return FProj::tr("Sono stati importati nel sistema %1 bioritmi.").arg(joined);
}

} // namespace

void FProj::importPeople()
{
    // An empty path ends the command here without a message or a change.
    const QString path = prompts().openFile(this, tr("Importa persone"), AddressBookFilter, bio().UserFilesDir);
    if (!path.isEmpty())
        importPeopleFrom(path);
}

int FProj::importPeopleFrom(const QString &path)
{
    AddressBook book;
    // The return comes before the state or the tree is touched, which is what keeps a failed read
    // free of effects.
    if (const ReadResult read = ReadAddressBook(path, book); read != ReadResult::Ok) {
        prompts().message(this, readFailureText(read, path), tr("Errore"));
        return 0;
    }
    BiorhythmState &s = bio();
    const ImportPlan plan = PlanImport(book, s, MaxSystemMembers);
    // Taken before ApplyImport, because the loop below treats the entries from this index on as
    // the new ones: with 3 members before and 2 joined, nodes are made for indexes 3 and 4.
    const int before = s.SystemCount;
    const int joined = ApplyImport(plan, s);

    // The new members' nodes go into the tree in one step, as a file's do.
    QList<QTreeWidgetItem *> members;
    members.reserve(joined);
    for (int i = before; i < s.SystemCount; ++i)
        members.push_back(makeMemberNodes(s.SystemEntries[size_t(i)].Name, int16_t(i)));
    TreeView1->addTopLevelItems(members);
    // Tests the system's count, not joined, so the buttons are enabled whenever there is a member
    // to act on.
    if (s.SystemCount > 0)
        setMemberButtonsEnabled(true);
    // Comes after the entries and their nodes are both in place, so whoever is notified finds the
    // two in step.
    stateOwner().notify();

    QString text = joinedText(joined);
    QStringList skipped;
    skipped.reserve(qsizetype(plan.skipped.size()));
    for (const SkippedEntry &entry : plan.skipped)
        skipped << SkippedText(book.format, entry);
    if (!skipped.isEmpty())
        text += QStringLiteral("\n\n")
                + (skipped.size() == 1 ? tr("1 voce della rubrica non è stata importata:")
                                       : tr("%1 voci della rubrica non sono state importate:").arg(skipped.size()));
    // The report comes last, when tree and buttons already show the outcome.
    prompts().messageWithList(this, text, skipped, tr("Importa persone"));
    return joined;
}
