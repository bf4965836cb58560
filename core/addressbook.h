#pragma once

#include "core/biofiles.h"
#include "core/biostate.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// People from an address book: a vCard file (versions 2.1, 3.0 and 4.0 as
// address books export them) or a CSV table with a name and a birth-date
// column, read into names and birth dates, and the plan of adding them to
// a system by the rule of the system window's "Aggiungi".
//
// Reading gives every person of the file in file order, and every entry
// that cannot become one with its position and reason. Importing is then
// two steps: PlanImport decides, against the system as it is, who joins and
// who is refused (a name already there, a name repeated in the file, the
// member limit), and ApplyImport adds the accepted people all at once. A
// file that cannot be read changes nothing, and neither does a plan until
// it is applied.
//
// vCard:
// - Cards are BEGIN:VCARD ... END:VCARD, counted from 1 in file order (a
//   card cut off by the end of the file ends there; a card inside a card,
//   as 2.1's AGENT may hold, is skipped with its parent's lines).
// - Folded lines are unfolded: a line starting with a space or a tab
//   continues the previous one (the space is dropped; in a 2.1 card, whose
//   folding keeps it, it stays). A quoted-printable value (so marked on
//   its first line) ending in "=" continues on the next line whatever it
//   starts with.
// - Property names and parameters are read case-insensitively; groups
//   ("item1.FN") are ignored. Values are decoded as ENCODING says
//   (QUOTED-PRINTABLE or the bare 2.1 parameter, B or BASE64), then from the
//   bytes in the declared CHARSET; without one, as UTF-8, or as
//   Windows-1252 when the bytes are not UTF-8. Backslash escapes are undone.
// - The name is FN; when a card has no FN or an empty one, the parts of N
//   in reading order (prefix, given, additional, family, suffix).
// - The birth date is BDAY in any form ReadBirthDate reads; a 4.0 date
//   without a year ("--1225") and an Apple card's X-APPLE-OMIT-YEAR year
//   have no birth year.
//
// CSV:
// - The bytes are UTF-8 (with or without a byte-order mark), UTF-16 or
//   UTF-32 with their marks, or else Windows-1252.
// - The separator is ';', ',' or a tab: the one that splits the first lines
//   into the same number (at least two) of fields most often; ties go to the
//   tab, then ';', then ','. Fields may be quoted with '"', a quote inside
//   doubled; a quoted field may hold separators and line breaks.
// - A header is a first row that names a column: a full name ("nome",
//   "name", "fn", "nome completo", "full name", "display name",
//   "nominativo", ...), a given and a family name ("nome" / "first name" /
//   "given name" with "cognome" / "last name" / "family name", joined as
//   "given family"), and a birth date ("nascita", "data di nascita",
//   "compleanno", "birthday", "bday", "birth date", "date of birth", "dob",
//   "data", "date", ...). Case, blanks, '_', '-' and '.' do not matter. A header that names
//   no name or no birth-date column makes the file unusable (NotValid).
// - Without a header the birth-date column is the one whose fields in the
//   first ten rows read as dates most often, and the name is the first
//   other column.
// - Rows whose fields are all empty are passed over; positions are the line
//   on which a row starts (1 is the file's first line, header included).
//
// Every name is cleaned as the input dialog's box would hold it: line
// breaks, tabs and other control characters become blanks, runs of blanks
// one blank, blanks at the ends removed. A name with a double quote is
// skipped: the input dialog refuses it, as the system files cannot hold it.

// The most members a system holds (its count is a 16-bit number); the
// system window refuses more.
inline constexpr int ImportMemberLimit = 32767;

// The largest address book read (address books carry photos).
inline constexpr qint64 MaxAddressBookSize = qint64(256) * 1024 * 1024;

enum class AddressBookFormat { VCard, Csv };

struct ImportedPerson
{
    QString name;
    DaySerial birthDate = 0;
    int position = 0; // card number (vCard) or line (CSV)

    bool operator==(const ImportedPerson &) const = default;
};

enum class SkipReason {
    NoName,              // "senza nome"
    NoBirthDate,         // "senza data di nascita"
    NoBirthYear,         // "senza anno di nascita"
    IncompleteBirthDate, // "data di nascita incompleta": a year, or a year and month
    InvalidBirthDate,    // "data di nascita non valida"
    QuoteInName,         // "il nome contiene il carattere \""
    NameTooLong,         // "nome troppo lungo": longer than MaxNameLength
    UnknownCharset,      // "set di caratteri sconosciuto"
    UnreadableRow,       // "riga illeggibile": an unterminated quote, text after a closing quote
    AlreadyInSystem,     // "già presente nel sistema"
    RepeatedInFile,      // "nome ripetuto nel file": an earlier entry of the file has the name
    LimitReached,        // "limite di 32.767 bioritmi raggiunto"
};

// The reason in Italian, as listed above.
QString SkipReasonText(SkipReason reason);

struct SkippedEntry
{
    int position = 0; // card number (vCard) or line (CSV)
    QString name;     // the cleaned name, empty when there is none
    SkipReason reason = SkipReason::NoName;

    bool operator==(const SkippedEntry &) const = default;
};

struct AddressBook
{
    AddressBookFormat format = AddressBookFormat::VCard;
    std::vector<ImportedPerson> people;
    std::vector<SkippedEntry> skipped; // in file order
};

// "scheda 3" or "riga 5".
QString PositionText(AddressBookFormat format, int position);
// One line of the list shown after an import: "scheda 3, Mario Rossi: senza
// anno di nascita" ("scheda 3: senza nome" without a name).
QString SkippedText(AddressBookFormat format, const SkippedEntry &entry);

// Reads an address book file: a vCard file when a line of it is
// BEGIN:VCARD, otherwise a CSV table. Only a regular file of at most
// MaxAddressBookSize bytes is read: CannotOpen (missing, unreadable, not a
// regular file), TooLarge; NotValid when it is a CSV table without a name
// and a birth-date column (an empty file included). `book` is set only on Ok.
ReadResult ReadAddressBook(const QString &path, AddressBook &book);

// The same over bytes in memory; nullopt where the file reader says NotValid.
std::optional<AddressBook> ParseAddressBook(const QByteArray &bytes);
AddressBook ParseVCard(const QByteArray &bytes);
std::optional<AddressBook> ParseCsv(const QByteArray &bytes);

// A birth date as address books write it: "19811225", "1981-12-25",
// "19811225T000000", "1981-12-25T00:00:00Z", "1981-12-25 00:00:00", and
// every form the input dialog reads ("25/12/1981", "13 Nov 1945",
// "05-06-85"). Without a year: "--1225", "--12-25", "---25", "25/12" (day
// first). A year alone or a year and month ("1981", "1981-12") is
// incomplete.
enum class BirthDateKind { Ok, Missing, NoYear, Incomplete, Invalid };
struct BirthDateRead
{
    BirthDateKind kind = BirthDateKind::Missing;
    DaySerial serial = 0; // on Ok
};
BirthDateRead ReadBirthDate(const QString &text);

// Who joins the system and who does not, person by person in file order,
// by the rule of "Aggiungi": a name equal (exactly, case-sensitive) to a
// member's among the first SystemCount entries is refused ("già presente
// nel sistema"), and so is a name an earlier person of the file took ("nome
// ripetuto nel file"); once the system holds `limit` members the rest are
// refused ("limite ... raggiunto"). `skipped` holds the book's skipped
// entries and the refused people together, in file order.
struct ImportPlan
{
    std::vector<SystemEntry> accepted;
    std::vector<SkippedEntry> skipped;
};
ImportPlan PlanImport(const AddressBook &book, const BiorhythmState &state, int limit = ImportMemberLimit);

// Adds the plan's people after the first SystemCount entries, all or none
// (the new list is built before it replaces the old one), updates
// SystemCount and, when someone joined, sets BioModified. The plan must
// have been made against this state as it is (one that would take the
// system past ImportMemberLimit adds no one). Returns how many joined.
int ApplyImport(const ImportPlan &plan, BiorhythmState &state);
