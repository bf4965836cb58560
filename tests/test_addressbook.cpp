// People from an address book: a fixture vCard file with a card in every
// form address books export (3.0, 4.0, 2.1 with quoted-printable names,
// folded lines, dates with and without a year), CSV tables of every shape,
// the file rules, and the plan that adds them to a system by the rule of
// "Aggiungi" (duplicates, the member limit) and reopens identical.

#include "core/addressbook.h"
#include "core/biofiles.h"
#include "core/dates.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// ONDARA_TEST_DATA must expand to a string literal, because it is joined to "/addressbook/" by
// literal concatenation before QStringLiteral sees it.
QString fixture(const QString &name)
{
    return QStringLiteral(ONDARA_TEST_DATA "/addressbook/") + name;
}

// "Mario Rossi 1981-12-25 @1" per person.
QStringList peopleOf(const AddressBook &book)
{
    // The position after the @ is the card's number in a vCard file and the line where the row
    // starts in a CSV file, both counted from 1, so a wrong count fails the comparison as surely
    // as a wrong name.
    QStringList out;
    for (const ImportedPerson &p : book.people)
        out << QStringLiteral("%1 %2 @%3").arg(p.name, dateFromSerial(p.birthDate).toString(Qt::ISODate)).arg(p.position);
    return out;
}

// Takes the bare list instead of an AddressBook because both book.skipped and ImportPlan::skipped
// go through it. The format picks the word before the number: "scheda" for a vCard, "riga" for a
// CSV table.
QStringList skippedOf(AddressBookFormat format, const std::vector<SkippedEntry> &skipped)
{
    QStringList out;
    for (const SkippedEntry &s : skipped)
        out << SkippedText(format, s);
    return out;
}

// Together with FixtureSkipped this accounts for cards 1 to 17 exactly once: 11 people and 6
// skipped. Mario Rossi is listed twice (cards 1 and 13) because reading keeps repeated names;
// PlanImport is what drops the second one. A new card in rubrica.vcf shifts the positions after it
// in both lists.
const QStringList FixturePeople{
    QStringLiteral("Mario Rossi 1981-12-25 @1"),
    QStringLiteral("Łucja Kowalska 1990-06-15 @2"),
    QStringLiteral("Carla Bruni 1975-03-02 @3"),
    QStringLiteral("Giovanna Bianchi 1969-07-20 @6"),
    QStringLiteral("Nicolò Ferrè 1985-07-04 @7"),
    QStringLiteral("André Dupont 1972-11-05 @8"),
    QStringLiteral("Dott. Luca Verdi 1968-01-31 @9"),
    QStringLiteral("Mario Rossi 1955-05-05 @13"),
    QStringLiteral("Rossi, Maria 1981-12-25 @14"),
    QStringLiteral("Pietro Gialli 1960-06-06 @16"),
    QStringLiteral("Zeno Cosini 1923-03-01 @17"),
};

// An entry carries the name when one was read, even if the name itself is the reason for skipping
// (card 11). Card 10 has none, so its text goes straight from the number to the reason.
// planAgainstSystem inserts into a copy of this list by index, so its order matters there too.
const QStringList FixtureSkipped{
    QStringLiteral("scheda 4, Dario Fo: senza anno di nascita"),
    QStringLiteral("scheda 5, Elena Neri: senza data di nascita"),
    QStringLiteral("scheda 10: senza nome"),
    QStringLiteral("scheda 11, Anna \"Nanni\" Neri: il nome contiene il carattere \""),
    QStringLiteral("scheda 12, Franco Gialli: data di nascita non valida"),
    QStringLiteral("scheda 15, Paolo Conte: senza anno di nascita"),
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot is run once for each row that
// its namesake ending in _data adds. The cases share no members: each one builds its own book,
// state and temporary folder, so they can be run singly or reordered.
class TestAddressBook : public QObject
{
    Q_OBJECT

private slots:
    void vcardFixture();
    void vcardForms_data();
    void vcardForms();
    void csv_data();
    void csv();
    void birthDates_data();
    void birthDates();
    void fileRules();
    void hostileInput();
    void planAgainstSystem();
    void limitReached();
    void importedSystemReopens();
};

void TestAddressBook::vcardFixture()
{
    AddressBook book;
    // Skipped cards do not make the read fail: the result is still Ok with six entries in
    // book.skipped.
    QCOMPARE(ReadAddressBook(fixture(QStringLiteral("rubrica.vcf")), book), ReadResult::Ok);
    QCOMPARE(book.format, AddressBookFormat::VCard);
    QCOMPARE(peopleOf(book), FixturePeople);
    QCOMPARE(skippedOf(book.format, book.skipped), FixtureSkipped);
}

void TestAddressBook::vcardForms_data()
{
    // Qt Test stores a bare literal as a QString, so the expected texts can be written plainly
    // while the input has to be made a QByteArray to match this column.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // the one person, or the skipped entry

    const QByteArray begin = "BEGIN:VCARD\nVERSION:3.0\n";
    QTest::newRow("LF line ends, upper-case value") << begin + "FN:Ada\nBDAY:19811225\nEND:VCARD\n"
                                                    << "Ada 1981-12-25 @1";
    // Written out in full because the shared beginning already holds LF line ends, which would
    // make this a mixed file.
    QTest::newRow("CR line ends") << QByteArray("BEGIN:VCARD\rVERSION:3.0\rFN:Ada\rBDAY:1981-12-25\rEND:VCARD\r")
                                  << "Ada 1981-12-25 @1";
    QTest::newRow("4.0 month and day with dashes") << begin + "FN:Ada\nBDAY:--12-25\nEND:VCARD\n"
                                                   << "scheda 1, Ada: senza anno di nascita";
    QTest::newRow("4.0 text value") << begin + "FN:Ada\nBDAY;VALUE=text:circa 1800\nEND:VCARD\n"
                                    << "scheda 1, Ada: data di nascita non valida";
    QTest::newRow("a year alone") << begin + "FN:Ada\nBDAY:1981\nEND:VCARD\n"
                                  << "scheda 1, Ada: data di nascita incompleta";
    QTest::newRow("empty BDAY") << begin + "FN:Ada\nBDAY:\nEND:VCARD\n" << "scheda 1, Ada: senza data di nascita";
    // N lists the family name first and separates several given names with commas. The name is put
    // together the other way round, given names first, and the empty parts leave no extra blanks.
    QTest::newRow("empty FN, name from N with two given names")
        << begin + "FN:\nN:Lovelace;Ada,Augusta;;;\nBDAY:1815-12-10\nEND:VCARD\n"
        << "Ada Augusta Lovelace 1815-12-10 @1";
    // The doubled backslash puts a backslash and an n into the file, which is vCard's escape for a
    // line break. That break and the tab with its blank each become one space, and the blank at
    // the end goes.
    QTest::newRow("line break and tab in the name")
        << begin + "FN:Ada\\nKing\t Lovelace \nBDAY:1815-12-10\nEND:VCARD\n" << "Ada King Lovelace 1815-12-10 @1";
    // The byte F2 followed by a line end is not valid UTF-8, so the name can only come out as
    // "Nicolò" if the bytes are read as Windows-1252.
    QTest::newRow("2.1 Windows-1252 without charset")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Nicol\xf2\nBDAY:1985-07-04\nEND:VCARD\n")
        << "Nicolò 1985-07-04 @1";
    // In Windows-1252 =80 is the euro sign and =e8 is è; Latin-1 would give a control character
    // for the first. The plain " e" after them must pass through undecoded.
    QTest::newRow("2.1 QP Windows-1252, lower-case hex")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:=80=e8 e\nBDAY:1985-07-04\nEND:VCARD\n")
        << "€è e 1985-07-04 @1";
    // The name cannot be decoded, so the entry shows the card number alone, although the birth
    // date is good.
    QTest::newRow("unknown charset") << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NONE:Ada\nBDAY:1985-07-04\nEND:VCARD\n")
                                     << "scheda 1: set di caratteri sconosciuto";
    // QWRh is base64 for the three bytes of "Ada".
    QTest::newRow("base64 name") << begin + "FN;ENCODING=b:QWRh\nBDAY:1985-07-04\nEND:VCARD\n" << "Ada 1985-07-04 @1";
    // The inner END:VCARD must not close the outer card, whose own BDAY comes after it. Bob and
    // his 1900 date must neither replace Ada's data nor show up as a second person.
    QTest::newRow("a card inside a card")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Ada\nAGENT:\nBEGIN:VCARD\nFN:Bob\nBDAY:1900-01-01\nEND:VCARD\nBDAY:1985-07-04\nEND:VCARD\n")
        << "Ada 1985-07-04 @1";
    // In UTF-16 a zero byte follows each ASCII letter, so the text BEGIN:VCARD does not occur in
    // the raw bytes; the mark at the start has to be honoured before the format can be told.
    QTest::newRow("UTF-16 file with its mark")
        << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(
               QStringLiteral("BEGIN:VCARD\nFN:Łucja\nBDAY:1990-06-15\nEND:VCARD\n")))
        << "Łucja 1990-06-15 @1";
}

void TestAddressBook::vcardForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    const std::optional<AddressBook> book = ParseAddressBook(bytes);
    // QVERIFY leaves the function when it fails, so the book is not dereferenced when empty.
    QVERIFY(book);
    QCOMPARE(book->format, AddressBookFormat::VCard);
    // Joining both lists lets one expected string stand for either outcome, and also catches a
    // card that is reported twice or both accepted and skipped.
    QStringList all = peopleOf(*book) + skippedOf(book->format, book->skipped);
    QCOMPARE(all, QStringList{expected});
}

void TestAddressBook::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("people");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("semicolon, Italian header and dates")
        << QByteArray("Nome;Data di nascita\nMario Rossi;25/12/1981\nAnna Neri;13 Nov 1945\nLuca;05-06-85\n")
        << QStringList{"Mario Rossi 1981-12-25 @2", "Anna Neri 1945-11-13 @3", "Luca 1985-06-05 @4"} << QStringList{};
    QTest::newRow("comma, English header, CR LF, ISO and basic dates")
        << QByteArray("Name,E-mail,Birthday\r\nAda,ada@example.org,1815-12-10\r\nBob,,19500101\r\n")
        << QStringList{"Ada 1815-12-10 @2", "Bob 1950-01-01 @3"} << QStringList{};
    QTest::newRow("tab, no header") << QByteArray("Mario Rossi\t25/12/1981\nAnna\t1.2.1990\n")
                                    << QStringList{"Mario Rossi 1981-12-25 @1", "Anna 1990-02-01 @2"} << QStringList{};
    // With no header the columns are recognised by their contents: the one with dates is the birth
    // date, and of the two text columns the first is the name, so the town is ignored.
    QTest::newRow("no header, date first") << QByteArray("1981-12-25;Mario Rossi;Roma\n1990-02-01;Anna;Milano\n")
                                           << QStringList{"Mario Rossi 1981-12-25 @1", "Anna 1990-02-01 @2"}
                                           << QStringList{};
    // A doubled quote inside a quoted field stands for one quote character. The row is therefore
    // well formed, and it is the name "Anna "Nanni" Neri" that is refused.
    QTest::newRow("quotes, doubled quotes, separators inside")
        << QByteArray("\"nome\";\"compleanno\"\n\"Rossi; Mario\";\"25/12/1981\"\n\"Anna \"\"Nanni\"\" Neri\";01/01/1990\n")
        << QStringList{"Rossi; Mario 1981-12-25 @2"}
        << QStringList{"riga 3, Anna \"Nanni\" Neri: il nome contiene il carattere \""};
    QTest::newRow("line break inside quotes, blank lines")
        << QByteArray("nome,nascita\n\n\"Mario\nRossi\",25/12/1981\n,\nAnna,01/01/1990\n")
        << QStringList{"Mario Rossi 1981-12-25 @3", "Anna 1990-01-01 @6"} << QStringList{};
    QTest::newRow("bad dates")
        << QByteArray("Nome;Nascita\nA;31/02/1990\nB;--12-25\nC;\nD;1981\nE;25/12\nF;domani\n;01/01/1990\n")
        << QStringList{}
        << QStringList{"riga 2, A: data di nascita non valida", "riga 3, B: senza anno di nascita",
                       "riga 4, C: senza data di nascita", "riga 5, D: data di nascita incompleta",
                       "riga 6, E: senza anno di nascita", "riga 7, F: data di nascita non valida",
                       "riga 8: senza nome"};
    // Ada's row ends before the third column, which counts as an empty birth date and not as an
    // unreadable row.
    QTest::newRow("a short row") << QByteArray("nome;telefono;nascita\nAda;555\nBob;556;1950-01-01\n")
                                 << QStringList{"Bob 1950-01-01 @3"} << QStringList{"riga 2, Ada: senza data di nascita"};
    QTest::newRow("unreadable rows")
        << QByteArray("nome;nascita\n\"Mario\"x;25/12/1981\nAnna;01/01/1990\n\"Luca;02/02/1992\n")
        << QStringList{"Anna 1990-01-01 @3"} << QStringList{"riga 2: riga illeggibile", "riga 4: riga illeggibile"};
    QTest::newRow("a date column called date") << QByteArray("Nome,Data\nAda,10/12/1815\n")
                                               << QStringList{"Ada 1815-12-10 @2"} << QStringList{};
    // Next to a "Cognome" column, "Nome" means the given name, and the parts are joined without
    // gaps for the empty ones. A family name alone is enough for a person.
    QTest::newRow("given and family names")
        << QByteArray("Nome;Secondo nome;Cognome;Compleanno\nMario;;Rossi;25/12/1981\n;;Neri;1990-01-01\n")
        << QStringList{"Mario Rossi 1981-12-25 @2", "Neri 1990-01-01 @3"} << QStringList{};
    // The full name wins when it is filled in: the dot in "Bob B." shows that it came from the
    // first column and not from "Bob" and "B".
    QTest::newRow("full name column empty: given and family")
        << QByteArray("Name,Given Name,Family Name,Birthday\n,Ada,Lovelace,1815-12-10\nBob B.,Bob,B,--01-01\n")
        << QStringList{"Ada Lovelace 1815-12-10 @2"} << QStringList{"riga 3, Bob B.: senza anno di nascita"};
    QTest::newRow("Windows-1252 bytes") << QByteArray("Nicol\xf2 Ferr\xe8;25/12/1981\n")
                                        << QStringList{"Nicolò Ferrè 1981-12-25 @1"} << QStringList{};
    // The mark must be removed before the header is read, or the first column would not be called
    // "Nome". A hex escape takes in all the hex digits after it, so the text following \xBF must
    // not start with a digit or a letter from A to F.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFNome;Nascita\nŁucja;15/06/1990\n")
                                         << QStringList{"Łucja 1990-06-15 @2"} << QStringList{};
    // Each line holds one semicolon and one comma, so counting separators would be a tie. Cutting
    // at the comma would part "13 nov" from its year.
    QTest::newRow("commas in dates, semicolons between fields")
        << QByteArray("Mario;13 nov, 1945\nAnna;1 gen, 1990\n")
        << QStringList{"Mario 1945-11-13 @1", "Anna 1990-01-01 @2"} << QStringList{};
}

void TestAddressBook::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, people);
    QFETCH(QStringList, skipped);

    const std::optional<AddressBook> book = ParseAddressBook(bytes);
    QVERIFY(book);
    QCOMPARE(book->format, AddressBookFormat::Csv);
    QCOMPARE(peopleOf(*book), people);
    QCOMPARE(skippedOf(book->format, book->skipped), skipped);
}

void TestAddressBook::birthDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");

    // The kinds go through the table as plain numbers; birthDates() casts the result in the same
    // way before comparing.
    const int ok = int(BirthDateKind::Ok);
    const int noYear = int(BirthDateKind::NoYear);
    const int invalid = int(BirthDateKind::Invalid);
    QTest::newRow("basic") << "19811225" << ok << QDate(1981, 12, 25);
    QTest::newRow("extended") << "1981-12-25" << ok << QDate(1981, 12, 25);
    QTest::newRow("basic with time") << "19811225T103000" << ok << QDate(1981, 12, 25);
    QTest::newRow("with time and zone") << "1981-12-25T00:00:00Z" << ok << QDate(1981, 12, 25);
    QTest::newRow("with a blank and time") << "1981-12-25 00:00:00" << ok << QDate(1981, 12, 25);
    QTest::newRow("dialog form") << "13 Nov 1945" << ok << QDate(1945, 11, 13);
    QTest::newRow("two-digit year") << "05-06-85" << ok << QDate(1985, 6, 5);
    QTest::newRow("no year") << "--1225" << noYear << QDate();
    // 29 February exists in leap years, so without a year it is a possible day and only the year
    // is missing. 30 February exists in no year and is invalid.
    QTest::newRow("no year, 29 February") << "--0229" << noYear << QDate();
    QTest::newRow("no year, impossible") << "--0230" << invalid << QDate();
    QTest::newRow("day only") << "---25" << noYear << QDate();
    QTest::newRow("year and month") << "1981-12" << int(BirthDateKind::Incomplete) << QDate();
    QTest::newRow("impossible") << "19810230" << invalid << QDate();
    QTest::newRow("blank") << "  " << int(BirthDateKind::Missing) << QDate();
    QTest::newRow("words") << "Natale" << invalid << QDate();
}

void TestAddressBook::birthDates()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QDate, date);

    const BirthDateRead r = ReadBirthDate(text);
    QCOMPARE(int(r.kind), kind);
    // Rows without a full date hold an invalid QDate; for them only the kind is checked, and
    // nothing is expected of the serial.
    if (date.isValid())
        QCOMPARE(dateFromSerial(r.serial), date);
}

void TestAddressBook::fileRules()
{
    QTemporaryDir dir;
    AddressBook book;
    // A person already in the book, there to show at the end that none of the failed reads emptied
    // or added to it.
    book.people.push_back({QStringLiteral("kept"), 1, 1});
    QCOMPARE(ReadAddressBook(dir.filePath(QStringLiteral("missing.vcf")), book), ReadResult::CannotOpen);
    QCOMPARE(ReadAddressBook(dir.path(), book), ReadResult::CannotOpen);
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.vcf")));
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that simply opened the path would hang the test. Mode 0600 lets the owner
    // read it, so the refusal is not a matter of permissions.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QCOMPARE(ReadAddressBook(QString::fromUtf8(fifo), book), ReadResult::CannotOpen);

    QFile large(dir.filePath(QStringLiteral("large.csv")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused. Resizing sets the length
    // without writing the contents.
    QVERIFY(large.resize(MaxAddressBookSize + 1)); // sparse
    large.close();
    QCOMPARE(ReadAddressBook(large.fileName(), book), ReadResult::TooLarge);

    // Neither a vCard nor a table with a name and a birth date.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("solo un nome\naltro nome\n"),
                                    QByteArray("Nome;Telefono\nAda;555\n"), QByteArray("a;b\nc;d\n")}) {
        QFile f(dir.filePath(QStringLiteral("not.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the bytes to disk; ReadAddressBook opens the file by name and would
        // otherwise see it empty.
        f.close();
        QCOMPARE(ReadAddressBook(f.fileName(), book), ReadResult::NotValid);
    }
    // Nothing read, nothing changed.
    QCOMPARE(book.people.size(), size_t(1));
}

void TestAddressBook::hostileInput()
{
    // Cut and scrambled address books read without harm, and long runs of
    // soft line breaks, folds and quotes read in one pass.
    QFile f(fixture(QStringLiteral("rubrica.vcf")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray vcf = f.readAll();
    const QByteArray csv("Nome;Nascita\n\"Rossi; Mario\";25/12/1981\nAnna;01/01/1990\n");
    // A fixed seed gives the same cuts and bytes on each run, so a failing round can be repeated.
    QRandomGenerator random(20);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = round % 2 ? vcf : csv;
        // The bound is exclusive, hence the + 1: lengths run from 0 to the full size, which
        // includes both the empty and the uncut file.
        bytes.truncate(random.bounded(bytes.size() + 1));
        // Up to five bytes are overwritten. The empty check is needed because an empty array has
        // no index to pick.
        for (int n = random.bounded(6); n > 0 && !bytes.isEmpty(); --n)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        const std::optional<AddressBook> book = ParseAddressBook(bytes);
        // Damaged input may be rejected as a whole. If it is accepted, the people in it must still
        // have a name, and one without a quote character.
        if (book) {
            for (const ImportedPerson &p : book->people)
                QVERIFY(!p.name.isEmpty() && !p.name.contains(QLatin1Char('"')));
        }
    }
    // Each of the 200,000 "=" becomes "A=" and a line end, that is, one letter and a soft line
    // break. Joined with the final B, the name has 200,001 characters.
    const QByteArray softBreaks = "BEGIN:VCARD\nVERSION:2.1\nFN;QUOTED-PRINTABLE:" + QByteArray(200000, '=').replace("=", "A=\n")
                                  + "B\nBDAY:1990-01-01\nEND:VCARD\n";
    const std::optional<AddressBook> soft = ParseAddressBook(softBreaks);
    QVERIFY(soft);
    QCOMPARE(soft->skipped.size(), size_t(1));
    // The skipped entry keeps the whole name, so its length proves that no piece was lost while
    // joining.
    QCOMPARE(soft->skipped[0].name.size(), 200001);
    QCOMPARE(soft->skipped[0].reason, SkipReason::NameTooLong);
    // A fold is a line end plus one blank, so each replacement adds a single "a" to the first A:
    // 200,001 characters again. The card has no END line and must still be reported.
    const QByteArray folds = "BEGIN:VCARD\nFN:A" + QByteArray(200000, 'x').replace("x", "\n a") + "\nBDAY:1990-01-01\n";
    QCOMPARE(ParseAddressBook(folds)->skipped.at(0).name.size(), 200001);
    // The quote is never closed, so the 400,000 semicolons are contents of one unreadable row and
    // not separators.
    const QByteArray quotes = "nome;nascita\n\"" + QByteArray(400000, ';');
    QCOMPARE(ParseAddressBook(quotes)->skipped.size(), size_t(1));
}

void TestAddressBook::planAgainstSystem()
{
    AddressBook book;
    QCOMPARE(ReadAddressBook(fixture(QStringLiteral("rubrica.vcf")), book), ReadResult::Ok);

    // The system holds "Carla Bruni" and, beyond its count, "Zeno Cosini";
    // "carla bruni" in other letters is another name.
    BiorhythmState s;
    // The second member differs from card 9 only in its capitals. Names are compared with case, so
    // "Dott. Luca Verdi" is accepted below.
    s.SystemEntries = {{QStringLiteral("Carla Bruni"), serial(1975, 3, 2)},
                       {QStringLiteral("Dott. luca verdi"), serial(1968, 1, 31)},
                       {QStringLiteral("Zeno Cosini"), serial(1923, 3, 1)}};
    // Only the first SystemCount entries are members. Zeno Cosini at index 2 lies beyond them and
    // must not count as a duplicate.
    s.SystemCount = 2;
    const ImportPlan plan = PlanImport(book, s);

    QStringList accepted;
    for (const SystemEntry &e : plan.accepted)
        accepted << e.Name;
    QCOMPARE(accepted, (QStringList{"Mario Rossi", "Łucja Kowalska", "Giovanna Bianchi", "Nicolò Ferrè",
                                    "André Dupont", "Dott. Luca Verdi", "Rossi, Maria", "Pietro Gialli",
                                    "Zeno Cosini"}));
    // The plan's list merges the reader's skipped cards with its own in card order. After card 3
    // goes in front, the cards are 3, 4, 5, 10, 11, 12, 15, so index 6 puts card 13 just before
    // 15.
    QStringList skipped = FixtureSkipped;
    skipped.insert(0, QStringLiteral("scheda 3, Carla Bruni: già presente nel sistema"));
    skipped.insert(6, QStringLiteral("scheda 13, Mario Rossi: nome ripetuto nel file"));
    QCOMPARE(skippedOf(book.format, plan.skipped), skipped);

    // Planning changed nothing; applying adds everyone at once after the
    // counted members.
    QCOMPARE(s.SystemCount, int16_t(2));
    QCOMPARE(ApplyImport(plan, s), 9);
    QCOMPARE(s.SystemCount, int16_t(11));
    // 2 members plus 9 accepted make 11, not 12: the leftover entry beyond the count gives way,
    // Mario Rossi takes its index 2, and Zeno Cosini comes back at index 10 from the file.
    QCOMPARE(s.SystemEntries.size(), size_t(11));
    QCOMPARE(s.SystemEntries[2], (SystemEntry{QStringLiteral("Mario Rossi"), serial(1981, 12, 25)}));
    QCOMPARE(s.SystemEntries[10], (SystemEntry{QStringLiteral("Zeno Cosini"), serial(1923, 3, 1)}));
    QVERIFY(s.BioModified);

    // Nobody to add: the state stays as it was, unmodified.
    BiorhythmState same = s;
    // Cleared first, since the import above has set it; otherwise the check could not tell whether
    // the empty import touched it.
    same.BioModified = false;
    QCOMPARE(ApplyImport(PlanImport(book, same), same), 0);
    QVERIFY(!same.BioModified);
    QCOMPARE(same.SystemEntries, s.SystemEntries);
}

void TestAddressBook::limitReached()
{
    BiorhythmState s;
    // Fills all places but one with members named "0", "1", "2" and so on, which makes the "5" in
    // the book a duplicate.
    for (int i = 0; i < ImportMemberLimit - 1; ++i)
        s.SystemEntries.push_back({QString::number(i), 1000});
    s.SystemCount = int16_t(ImportMemberLimit - 1);
    AddressBook book;
    book.format = AddressBookFormat::Csv;
    // The duplicate "5" comes first and must not use up the last place: Ada gets it, and only Bob
    // meets the limit.
    book.people = {{QStringLiteral("5"), 1, 2}, {QStringLiteral("Ada"), 1, 3}, {QStringLiteral("Bob"), 1, 4}};
    const ImportPlan plan = PlanImport(book, s);
    QCOMPARE(plan.accepted, (std::vector<SystemEntry>{{QStringLiteral("Ada"), 1}}));
    QCOMPARE(skippedOf(book.format, plan.skipped),
             (QStringList{"riga 2, 5: già presente nel sistema", "riga 4, Bob: limite di 32.767 bioritmi raggiunto"}));
    QCOMPARE(ApplyImport(plan, s), 1);
    QCOMPARE(s.SystemCount, int16_t(ImportMemberLimit));
    // A plan made against another state that would pass the limit adds no one.
    QCOMPARE(ApplyImport(plan, s), 0);
    // The limit of 32,767 is also the largest value an int16_t holds, so one more member would not
    // fit in SystemCount.
    QCOMPARE(s.SystemCount, int16_t(ImportMemberLimit));
}

void TestAddressBook::importedSystemReopens()
{
    AddressBook book;
    QCOMPARE(ReadAddressBook(fixture(QStringLiteral("rubrica.vcf")), book), ReadResult::Ok);
    BiorhythmState s;
    s.SystemOpen = true;
    s.CalcDate = serial(2024, 3, 15);
    // Starting from an empty system, everyone in the fixture is added except the second Mario
    // Rossi. The names include "Łucja", so the saved file must also keep letters outside
    // Windows-1252.
    ApplyImport(PlanImport(book, s), s);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rubrica.osy"));
    QVERIFY(SaveSystemFile(path, s));
    BiorhythmState back;
    // Marked as open before reading, like the state that was saved; ReadSystemFile then fills in
    // the members.
    back.SystemOpen = true;
    QCOMPARE(ReadSystemFile(path, back), ReadResult::Ok);
    QCOMPARE(back.SystemCount, s.SystemCount);
    QCOMPARE(back.SystemEntries, s.SystemEntries);
}

// Runs with a QCoreApplication, so no display is needed. The .moc file has to be included here
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAddressBook)
#include "test_addressbook.moc"
