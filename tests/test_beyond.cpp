// The additions to "File sistemi": people imported from an address book into
// the open system, and the day-finder window of a system, driven through the
// frame's menu items with scripted answers.

#include "tests/testsupport.h"

#include "core/stateowner.h"
#include "core/dates.h"
#include "core/dayfinder.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "shell/mdiform1.h"
#include "system/fproj.h"
#include "system/ftrova.h"
#include "system/systemops.h"
#include "views/fgrph.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Takes year, month, day, so serial(1981, 12, 25) is the day the windows write as 25/12/1981.
// Expected serials go through serialFromDate, and a difference of two serials is a number of days.
DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// ONDARA_TEST_DATA is joined to the literal beside it at compile time, so the build must define it
// as a quoted string, not as a bare path.
QString fixture(const QString &name)
{
    return QStringLiteral(ONDARA_TEST_DATA "/addressbook/") + name;
}

// Reads the names from MemberRole, not from the labels, and from the top-level nodes alone: the
// view nodes under a member are its children and would otherwise be counted as people.
QStringList treeMembers(const FProj *w)
{
    QStringList out;
    for (int i = 0; i < w->TreeView1->topLevelItemCount(); ++i)
        out << w->TreeView1->topLevelItem(i)->data(0, FProj::MemberRole).toString();
    return out;
}

// Counts up to SystemCount, not to the size of SystemEntries, so it shows the members the state
// says it has. A test that cares about entries left over must check the size of the vector too.
QStringList stateMembers()
{
    QStringList out;
    for (int i = 0; i < bio().SystemCount; ++i)
        out << bio().SystemEntries[size_t(i)].Name;
    return out;
}

// Compared as one text with what the open dialog received, so a change of wording, of a pattern or
// of the blanks around the bar fails the import test.
const QString ImportFilter = QStringLiteral("Rubrica vCard o CSV (*.vcf *.csv) | *.vcf;*.csv");

} // namespace

// Each slot runs between init() and cleanup() with a TestEnv of its own. Scripted answers are
// queued before the action that asks for them, and what the program showed is read back from
// prompts().
class TestBeyond : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importFromTheAddressBook();
    void importNothingFromAnUnreadableFile_data();
    void importNothingFromAnUnreadableFile();
    void finderFollowsTheMembers();
    void finderListsWhatFindDaysFinds_data();
    void finderListsWhatFindDaysFinds();
    void finderRefusesWhatItCannotSearch_data();
    void finderRefusesWhatItCannotSearch();
    void finderMovesTheDateAsTheSystemWindowDoes();

    void screenshots();

private:
    // A new system through the frame, with the members given.
    FProj *newSystem(const std::vector<SystemEntry> &members = {});
    // Gives nullptr when the menu item is missing or disabled, so a test can use the result to
    // check that the command is refused as well as to get the window.
    FTrova *openFinder();

    // Holds the main window and the scripted prompts of the running test; the windows the helpers
    // return must not be used once it is reset.
    std::unique_ptr<TestEnv> m_env;
};

void TestBeyond::init()
{
    m_env = std::make_unique<TestEnv>();
    // Written after the new environment exists and before the main window starts, so that the
    // window starts with the option in place.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    // Drops whatever starting the window recorded; the tests compare the whole list of prompts,
    // and one left over would shift the indexes.
    m_env->prompts().clear();
}

void TestBeyond::cleanup()
{
    // Destroys the old environment before the next init() builds another. With the assignment in
    // init() alone, the new one would be constructed while the old one still existed.
    m_env.reset();
}

// Builds the system the way a user does: the menu handler makes the window, then its own Aggiungi
// adds the members in the order given. Tree and state are thus filled by the program, and the
// index of a member is its place in the vector.
FProj *TestBeyond::newSystem(const std::vector<SystemEntry> &members)
{
    MDIForm1 *main = m_env->mainWindow();
    main->mnuNuovoSistema_Click();
    FProj *w = main->systemWindow(false);
    for (const SystemEntry &e : members) {
        // Aggiungi gets just the name; the birth date travels through the shared state, so it has
        // to be set before each call or the member would take the date of the one before.
        bio().BirthDate = e.BirthDate;
        w->Aggiungi(e.Name);
    }
    // From here on BioModified and the prompts tell what the test itself caused, not what building
    // the system did.
    bio().BioModified = false;
    m_env->prompts().clear();
    return w;
}

FTrova *TestBeyond::openFinder()
{
    MDIForm1 *main = m_env->mainWindow();
    // The menu is not opened on screen here, so its signal is sent by hand; whatever is connected
    // to it runs before the enabled state is read two lines below.
    emit main->menu(QStringLiteral("mnuFile"))->aboutToShow();
    QAction *item = main->menuItem(QStringLiteral("mnuTrovaGiorni"));
    if (!item || !item->isEnabled())
        return nullptr;
    // A disabled QAction ignores trigger(), which is why the state is checked first: the caller
    // gets nullptr instead of a window left from an earlier call.
    item->trigger();
    return main->finderWindow(false);
}

// The fixture's people join after the member already there, in the order of
// the file, in the tree as in the state; the duplicates and unusable cards
// are listed with their reasons, and the system is modified.
void TestBeyond::importFromTheAddressBook()
{
    MDIForm1 *main = m_env->mainWindow();
    QAction *item = main->menuItem(QStringLiteral("mnuImportaPersone"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Importa persone…"));
    // Without an open system there is nothing to import into; the same item has to be enabled once
    // newSystem() has run.
    QVERIFY(!item->isEnabled());
    FProj *w = newSystem({{QStringLiteral("Carla Bruni"), serial(1975, 3, 2)}});
    QVERIFY(item->isEnabled());

    // Queued before the trigger, because the dialog is asked for inside trigger() and that call
    // returns when the import is done.
    m_env->prompts().answerFile(fixture(QStringLiteral("rubrica.vcf")));
    item->trigger();

    // One member already there and nine from the file. The card with that member's name is not
    // added a second time, so the name stays at index 0 and the first imported person gets index
    // 1.
    const QStringList expected{"Carla Bruni",      "Mario Rossi",  "Łucja Kowalska", "Giovanna Bianchi",
                               "Nicolò Ferrè",     "André Dupont", "Dott. Luca Verdi", "Rossi, Maria",
                               "Pietro Gialli",    "Zeno Cosini"};
    QCOMPARE(stateMembers(), expected);
    QCOMPARE(treeMembers(w), expected);
    // stateMembers() stops at SystemCount, so the size of the vector is compared on its own to
    // catch entries beyond the count.
    QCOMPARE(bio().SystemEntries.size(), size_t(10));
    QCOMPARE(bio().SystemEntries[1], (SystemEntry{QStringLiteral("Mario Rossi"), serial(1981, 12, 25)}));
    QCOMPARE(bio().SystemEntries[9], (SystemEntry{QStringLiteral("Zeno Cosini"), serial(1923, 3, 1)}));
    QVERIFY(bio().BioModified);
    QCOMPARE(main->panelText(2), QStringLiteral("10 bioritmi nel sistema"));

    // Two prompts in this order, the file dialog and the report. What extra holds depends on the
    // kind: the starting folder for the dialog, the listed lines for the message.
    const auto &shown = m_env->prompts().shown();
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown[0].kind, ScriptedPrompts::Kind::OpenFile);
    QCOMPARE(shown[0].title, QStringLiteral("Importa persone"));
    QCOMPARE(shown[0].text, ImportFilter);
    QCOMPARE(shown[0].extra, bio().UserFilesDir);
    QCOMPARE(shown[1].kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(shown[1].title, QStringLiteral("Importa persone"));
    QCOMPARE(shown[1].text, QStringLiteral("Sono stati importati nel sistema 9 bioritmi.\n\n"
                                           "8 voci della rubrica non sono state importate:"));
    // One line per card left out. The numbers count the cards of the file, the imported ones
    // included, which is why they have gaps; card 10 has no name to show after its number.
    QCOMPARE(shown[1].extra.split(QLatin1Char('\n')),
             (QStringList{"scheda 3, Carla Bruni: già presente nel sistema",
                          "scheda 4, Dario Fo: senza anno di nascita",
                          "scheda 5, Elena Neri: senza data di nascita",
                          "scheda 10: senza nome",
                          "scheda 11, Anna \"Nanni\" Neri: il nome contiene il carattere \"",
                          "scheda 12, Franco Gialli: data di nascita non valida",
                          "scheda 13, Mario Rossi: nome ripetuto nel file",
                          "scheda 15, Paolo Conte: senza anno di nascita"}));

    // The new nodes are whole members: their index is theirs, a view node
    // opens the member's window, and the member can be removed.
    QTreeWidgetItem *zeno = w->memberNode(QStringLiteral("Zeno Cosini"));
    QVERIFY(zeno);
    // The index is zero-based, so the tenth member has 9, and its first view node repeats the same
    // index.
    QCOMPARE(zeno->data(0, FProj::IndexRole).toInt(), 9);
    QCOMPARE(zeno->childCount(), 4);
    QCOMPARE(zeno->child(0)->data(0, FProj::IndexRole).toInt(), 9);
    w->TreeView1_NodeClick(zeno->child(0));
    QVERIFY(main->mdiArea()->activeSubWindow());
    QCOMPARE(main->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Grafico di Zeno Cosini"));
    QVERIFY(w->Command[7]->isEnabled());

    // Importing the same file again adds no one and leaves the system as it is.
    bio().BioModified = false;
    m_env->prompts().clear();
    m_env->prompts().answerFile(fixture(QStringLiteral("rubrica.vcf")));
    item->trigger();
    QCOMPARE(treeMembers(w), expected);
    QVERIFY(!bio().BioModified);
    // The nine people imported the first time are now refused as present and join the eight
    // refused before: 9 + 8 = 17.
    QCOMPARE(m_env->prompts().texts().last(), QStringLiteral("Nessun bioritmo è stato importato nel sistema.\n\n"
                                                             "17 voci della rubrica non sono state importate:"));
}

void TestBeyond::importNothingFromAnUnreadableFile_data()
{
    QTest::addColumn<QString>("name");     // in the test folder; "" cancels the dialog
    QTest::addColumn<QByteArray>("bytes"); // written there unless empty
    QTest::addColumn<QString>("message");  // after the path; "" for none
    // With no bytes the file is not written, so the path names nothing and the test expects the
    // message about a file that cannot be opened.
    QTest::newRow("missing") << "nessuna.vcf" << QByteArray() << QString();
    QTest::newRow("a table without a birth-date column")
        << "tabella.csv" << QByteArray("Nome;Telefono\nAnna;123\n")
        << " non contiene una rubrica: né schede vCard né una tabella CSV con una colonna del nome e una della "
           "data di nascita.";
    QTest::newRow("dialog cancelled") << "" << QByteArray() << QString();
}

void TestBeyond::importNothingFromAnUnreadableFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    FProj *w = newSystem({{QStringLiteral("Anna"), serial(1981, 12, 25)}});
    // An empty name stays an empty path, which is the scripted answer for a cancelled dialog; it
    // must not be joined to the test folder.
    const QString path = name.isEmpty() ? QString() : m_env->path(name);
    if (!bytes.isEmpty())
        m_env->writeFile(name, bytes);
    m_env->prompts().answerFile(path);
    m_env->mainWindow()->menuItem(QStringLiteral("mnuImportaPersone"))->trigger();

    QCOMPARE(treeMembers(w), QStringList{QStringLiteral("Anna")});
    QCOMPARE(stateMembers(), QStringList{QStringLiteral("Anna")});
    QVERIFY(!bio().BioModified);
    // Cancelling is not an error, so not even one message may appear; the rows with a path go on
    // to the error text.
    if (path.isEmpty()) {
        QCOMPARE(m_env->prompts().texts(), QStringList());
        return;
    }
    // Two different sentences: "Impossibile aprire il file", the path and a full stop when the
    // file cannot be opened, or "Il file", the path and the row's text, which starts with its own
    // blank, when it was read but holds no address book.
    const QString expected = message.isEmpty() ? QStringLiteral("Impossibile aprire il file ") + path + QStringLiteral(".")
                                               : QStringLiteral("Il file ") + path + message;
    QCOMPARE(m_env->prompts().texts(), QStringList{expected});
    QCOMPARE(m_env->prompts().titles().last(), QStringLiteral("Errore"));
}

// "Trova giorni…" waits for a member, lists the members all chosen, proposes
// ninety days from the calculation date, and closes with the system.
void TestBeyond::finderFollowsTheMembers()
{
    MDIForm1 *main = m_env->mainWindow();
    QAction *item = main->menuItem(QStringLiteral("mnuTrovaGiorni"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Trova giorni…"));
    QVERIFY(!item->isEnabled());
    FProj *w = newSystem();
    // An open system without members is not enough: the item stays disabled until the first
    // Aggiungi.
    QCOMPARE(openFinder(), nullptr);
    bio().BirthDate = serial(1981, 12, 25);
    w->Aggiungi(QStringLiteral("Anna"));
    FTrova *finder = openFinder();
    QVERIFY(finder);
    QVERIFY(ChildWindow::frameOf(finder));
    QCOMPARE(finder->windowTitle(), QStringLiteral("Trova giorni"));
    QCOMPARE(finder->TextDal->text(), QStringLiteral("15/03/2024"));
    // Ninety days with both ends counted: 17 in March from the 15th, 30 in April, 31 in May and 12
    // in June.
    QCOMPARE(finder->TextAl->text(), QStringLiteral("12/06/2024"));
    QCOMPARE(finder->ListMembri->count(), 1);

    // A member left out stays out; a new member joins the choice.
    finder->ListMembri->item(0)->setCheckState(Qt::Unchecked);
    bio().BirthDate = serial(1990, 1, 1);
    w->Aggiungi(QStringLiteral("Bruno"));
    // The same pointer shows that the command brings back the open window instead of making a
    // second one; the unchecked first member below depends on that.
    QCOMPARE(openFinder(), finder);
    QCOMPARE(finder->ListMembri->count(), 2);
    QCOMPARE(finder->ListMembri->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(finder->ListMembri->item(1)->text(), QStringLiteral("Bruno"));
    QCOMPARE(finder->ListMembri->item(1)->checkState(), Qt::Checked);

    // "?" shows the system window's page.
    finder->CmdAiuto->click();
    QCOMPARE(m_env->helpRequests().size(), 1);
    QVERIFY(m_env->helpRequests().constFirst().contains(QStringLiteral("Sistemi.html")));

    // A QPointer turns null when its object is destroyed, while the plain pointer would be left
    // dangling after the system closes.
    QPointer<FTrova> open = finder;
    CloseSystem(*m_env->mainWindow());
    // Deferred deletions wait for the event loop, which does not run inside a test function, so
    // they are sent by hand before the window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ChildWindow::isOpen(open));
    QVERIFY(!item->isEnabled());
}

void TestBeyond::finderListsWhatFindDaysFinds_data()
{
    QTest::addColumn<bool>("noCritical");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<double>("minimumValue");
    QTest::addColumn<bool>("withoutSecond");
    QTest::newRow("no conditions") << false << "" << 0.0 << false;
    QTest::newRow("no critical day") << true << "" << 0.0 << false;
    // The text typed and the number expected are separate columns, so the parsing is tested too: a
    // decimal comma here, a decimal point with blanks around it in the last row.
    QTest::newRow("a minimum with a comma") << false << "0,5" << 0.5 << false;
    QTest::newRow("both, two of the three members") << true << " -1.75 " << -1.75 << true;
}

// Over two years of a three-member system the list holds FindDays' days in
// its order, the mean column sorts back to it, the date column by date, and
// the selected day shows each chosen member's values.
void TestBeyond::finderListsWhatFindDaysFinds()
{
    QFETCH(bool, noCritical);
    QFETCH(QString, minimum);
    QFETCH(double, minimumValue);
    QFETCH(bool, withoutSecond);
    const std::vector<SystemEntry> members{{QStringLiteral("Anna"), serial(1981, 12, 25)},
                                           {QStringLiteral("Bruno"), serial(1975, 6, 5)},
                                           {QStringLiteral("Carla"), serial(1990, 9, 14)}};
    newSystem(members);
    FTrova *finder = openFinder();
    QVERIFY(finder);
    finder->TextDal->setText(QStringLiteral("01/01/2024"));
    finder->TextAl->setText(QStringLiteral("31/12/2025"));
    finder->CheckCritici->setChecked(noCritical);
    finder->TextMinimo->setText(minimum);
    if (withoutSecond)
        finder->ListMembri->item(1)->setCheckState(Qt::Unchecked);
    finder->CmdCerca->click();
    // No prompt at all means that the window accepted the period, the minimum and the choice of
    // members.
    QCOMPARE(m_env->prompts().texts(), QStringList());

    // The query is built from the numbers of the row, without the window's fields, so a mistake in
    // reading those fields shows up as a different list.
    DayFinderQuery query;
    query.first = serial(2024, 1, 1);
    query.last = serial(2025, 12, 31);
    query.noCritical = noCritical;
    // Left unset for an empty text. A minimum of 0.0 would be a real condition and would drop days
    // that the window lists.
    if (!minimum.isEmpty())
        query.minimum = minimumValue;
    QStringList names;
    // Dates and names are collected in the same pass, so that the values at position m belong to
    // names[m] even when the second member is left out.
    for (size_t i = 0; i < members.size(); ++i)
        if (!(withoutSecond && i == 1)) {
            query.births.push_back(members[i].BirthDate);
            names << members[i].Name;
        }
    const DayFinderResult expected = FindDays(query);
    // An empty result would make the row comparisons below pass without testing a row, and front()
    // needs a first day.
    QVERIFY(!expected.days.empty());
    // Both ends count: 366 days in 2024 and 365 in 2025.
    QCOMPARE(expected.periodDays, 731);

    QTreeWidget *list = finder->ListGiorni;
    QCOMPARE(list->topLevelItemCount(), int(expected.days.size()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const FoundDay &d = expected.days[size_t(i)];
        QCOMPARE(list->topLevelItem(i)->data(FTrova::DayDate, FTrova::DayRole).toInt(), d.day);
        QCOMPARE(list->topLevelItem(i)->text(FTrova::DayDate), shortDate(d.day));
    }
    QCOMPARE(finder->LabelEsito->text(),
             QStringLiteral("%1 giorni trovati su 731 del periodo.").arg(expected.days.size()));

    // The best day is selected and its members' values shown, as the state
    // window rounds them.
    QCOMPARE(finder->selectedDay(), expected.days.front().day);
    QVERIFY(finder->CmdSposta->isEnabled());
    QCOMPARE(finder->LabelGiorno->text(), QStringLiteral("Valori del giorno ") + shortDate(expected.days.front().day));
    const std::vector<MemberDayValues> values = expected.membersOn(expected.days.front().day);
    QCOMPARE(finder->ListValori->topLevelItemCount(), int(names.size()));
    for (int m = 0; m < finder->ListValori->topLevelItemCount(); ++m) {
        const QTreeWidgetItem *row = finder->ListValori->topLevelItem(m);
        QCOMPARE(row->text(FTrova::MemberName), names[m]);
        // Relies on the four value columns standing next to each other from MemberPhysical on, in
        // the order of the values in shown.
        for (int v = 0; v < 4; ++v)
            QCOMPARE(row->text(FTrova::MemberPhysical + v), QString::number(values[size_t(m)].shown[size_t(v)]));
    }

    // Sorted by date, then by the mean again.
    list->sortByColumn(FTrova::DayDate, Qt::AscendingOrder);
    // The comparison is on day numbers. Sorted as text, 01/02/2024 would come before 02/01/2024,
    // and this loop would fail.
    for (int i = 1; i < list->topLevelItemCount(); ++i)
        QVERIFY(list->topLevelItem(i - 1)->data(0, FTrova::DayRole).toInt()
                < list->topLevelItem(i)->data(0, FTrova::DayRole).toInt());
    // Going back to the mean must restore FindDays' order row by row, days with equal means
    // included.
    list->sortByColumn(FTrova::DayMean, Qt::DescendingOrder);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        QCOMPARE(list->topLevelItem(i)->data(0, FTrova::DayRole).toInt(), expected.days[size_t(i)].day);
}

void TestBeyond::finderRefusesWhatItCannotSearch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("nobody");
    QTest::addColumn<QString>("message");
    const QString minimumText =
        QStringLiteral("La media minima deve essere un numero da -10 a 10 (oppure vuota, per nessun minimo).");
    QTest::newRow("first day not a date") << "31/02/2024" << "01/03/2024" << "" << false
                                          << "Il primo giorno del periodo non è una data valida.";
    QTest::newRow("last day empty") << "01/03/2024" << "" << "" << false
                                    << "L'ultimo giorno del periodo non è una data valida.";
    QTest::newRow("last before first") << "02/03/2024" << "01/03/2024" << "" << false
                                       << "L'ultimo giorno del periodo viene prima del primo.";
    // From 01/01/2020 to 31/12/2029 is ten full years, so one more day is the first period
    // refused; the test also checks that the shorter one is accepted.
    QTest::newRow("ten years and a day") << "01/01/2020" << "01/01/2030" << "" << false
                                         << "Il periodo non può superare dieci anni.";
    QTest::newRow("nobody chosen") << "01/01/2024" << "31/01/2024" << "" << true
                                   << "Nessun bioritmo scelto. Scegliere almeno un bioritmo del sistema.";
    QTest::newRow("minimum not a number") << "01/01/2024" << "31/01/2024" << "alto" << false << minimumText;
    QTest::newRow("minimum beyond the scale") << "01/01/2024" << "31/01/2024" << "10,5" << false << minimumText;
}

void TestBeyond::finderRefusesWhatItCannotSearch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, minimum);
    QFETCH(bool, nobody);
    QFETCH(QString, message);
    newSystem({{QStringLiteral("Anna"), serial(1981, 12, 25)}, {QStringLiteral("Bruno"), serial(1975, 6, 5)}});
    FTrova *finder = openFinder();
    QVERIFY(finder);
    // A first search with the proposed period and no conditions lists all ninety days. That gives
    // a list which the refused search must leave in place.
    finder->CmdCerca->click();
    const int before = finder->ListGiorni->topLevelItemCount();
    QCOMPARE(before, 90);
    finder->TextDal->setText(from);
    finder->TextAl->setText(to);
    finder->TextMinimo->setText(minimum);
    if (nobody)
        finder->CmdNessuno->click();
    finder->CmdCerca->click();
    QCOMPARE(m_env->prompts().texts(), QStringList{message});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore")});
    // The last list stays.
    QCOMPARE(finder->ListGiorni->topLevelItemCount(), before);
    // Nine years, 364 days and the bound are searched.
    if (from == QLatin1String("01/01/2020")) {
        m_env->prompts().clear();
        finder->TextAl->setText(QStringLiteral("31/12/2029"));
        finder->CmdCerca->click();
        QCOMPARE(m_env->prompts().texts(), QStringList());
        // Ten years of 365 days and the leap days of 2020, 2024 and 2028: 3650 + 3.
        QCOMPARE(finder->ListGiorni->topLevelItemCount(), 3653);
    }
}

// The button moves the date exactly as the system window's own move does:
// the same state, status bar and notice.
void TestBeyond::finderMovesTheDateAsTheSystemWindowDoes()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = newSystem({{QStringLiteral("Anna"), serial(1981, 12, 25)}});
    FTrova *finder = openFinder();
    QVERIFY(finder);
    // Before a search no day is selected, so there is no date to move to.
    QVERIFY(!finder->CmdSposta->isEnabled());
    finder->CmdCerca->click();
    QTreeWidgetItem *row = finder->ListGiorni->topLevelItem(5);
    finder->ListGiorni->setCurrentItem(row);
    const DaySerial day = row->data(FTrova::DayDate, FTrova::DayRole).toInt();
    // If the row were the calculation date itself, the moves below would change nothing and prove
    // nothing.
    QVERIFY(day != bio().CalcDate);

    m_env->prompts().answerText(shortDate(day));
    w->Command[3]->click();
    // Copied by value, since the prompts are cleared before the finder's notice is compared with
    // this one.
    const ScriptedPrompts::Shown own = m_env->prompts().shown().back();
    const QString ownPanel = main->panelText(3);
    // Back to the old date through the state owner, as the frame would see it.
    stateOwner().setCalcDate(serial(2024, 3, 15));
    // Cleared again so that the check of BioModified further down is about the finder's button and
    // not about the first move.
    stateOwner().setModified(false);
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 15/03/2024"));
    m_env->prompts().clear();

    finder->CmdSposta->click();
    QCOMPARE(bio().CalcDate, day);
    QVERIFY(bio().BioModified);
    QCOMPARE(main->panelText(3), ownPanel);
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: ") + shortDate(day));
    // A single prompt, the notice: unlike the system window's command, the button already has the
    // date and does not ask for it.
    QCOMPARE(m_env->prompts().shown().size(), size_t(1));
    QCOMPARE(m_env->prompts().shown()[0].text, own.text);
    QCOMPARE(m_env->prompts().shown()[0].title, own.title);

    // While an export holds the system, the date stays.
    m_env->mainWindow()->setSystemControlsEnabled(w, false);
    m_env->prompts().clear();
    // Another row than the one moved to before, so a move that went through would change CalcDate
    // and be noticed.
    finder->ListGiorni->setCurrentItem(finder->ListGiorni->topLevelItem(0));
    finder->CmdSposta->click();
    QCOMPARE(bio().CalcDate, day);
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral(
                 "Durante l'esportazione o la stampa non è possibile cambiare la data di calcolo del sistema.")});
    m_env->mainWindow()->setSystemControlsEnabled(w, true);
}

void TestBeyond::screenshots()
{
    // Runs just when a folder is given in the environment; otherwise the slot reports itself as
    // skipped and leaves no files.
    const QString folder = qEnvironmentVariable("ONDARA_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("ONDARA_SCREENSHOTS is not set");
    MDIForm1 *main = m_env->mainWindow();
    main->resize(1200, 950);
    FProj *w = newSystem({{QStringLiteral("Carla Bruni"), serial(1975, 3, 2)}});
    m_env->prompts().answerFile(fixture(QStringLiteral("rubrica.vcf")));
    main->menuItem(QStringLiteral("mnuImportaPersone"))->trigger();
    const ScriptedPrompts::Shown report = m_env->prompts().shown().back();
    w->TreeView1->expandItem(w->memberNode(QStringLiteral("Zeno Cosini")));
    // Grabs the frame around a child window when there is one, so the title bar is in the picture.
    // The short wait runs the event loop so that pending layout and painting are done first.
    const auto save = [&](QWidget *window, const QString &name) {
        QWidget *frame = ChildWindow::frameOf(window) ? static_cast<QWidget *>(ChildWindow::frameOf(window)) : window;
        QTest::qWait(50);
        frame->grab().save(folder + QLatin1Char('/') + name);
    };
    save(w, QStringLiteral("import-system.png"));

    // The list message as the program shows it.
    QTimer::singleShot(300, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->grab().save(folder + QStringLiteral("/import-message.png"));
            box->close();
        }
    });
    QtPrompts().messageWithList(main, report.text, report.extra.split(QLatin1Char('\n')), report.title);

    FTrova *finder = openFinder();
    QVERIFY(finder);
    finder->CmdNessuno->click();
    for (int i : {0, 1, 3})
        finder->ListMembri->item(i)->setCheckState(Qt::Checked);
    finder->CheckCritici->setChecked(true);
    finder->TextMinimo->setText(QStringLiteral("1"));
    finder->CmdCerca->click();
    ChildWindow::frameOf(finder)->resize(900, 620);
    save(finder, QStringLiteral("finder.png"));

    QMenu *file = main->menu(QStringLiteral("mnuFile"));
    // popup() returns at once, unlike exec(), so the wait is needed for the menu to be drawn
    // before it is grabbed.
    file->popup(main->mapToGlobal(QPoint(10, 30)));
    QTest::qWait(200);
    file->grab().save(folder + QStringLiteral("/menu-file-sistemi.png"));
    file->close();
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it for the slots to be found.
QTEST_MAIN(TestBeyond)
#include "test_beyond.moc"
