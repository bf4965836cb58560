// The system window and the system views, driven as a user drives them,
// with scripted answers to every question.

#include "tests/testsupport.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "export/fespbio.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/twips.h"
#include "guide/ffaststart.h"
#include "shell/fins.h"
#include "shell/mdiform1.h"
#include "system/fcomp.h"
#include "system/fprevmed.h"
#include "system/fgrphmed.h"
#include "system/fstatmed.h"
#include "views/curvegraph.h"
#include "views/curveview.h"
#include "core/systemmath.h"
#include "system/fproj.h"
#include "platform/picturebox.h"
#include "platform/colors.h"
#include "system/systemops.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgropt.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {

// Widgets that delete themselves with deleteLater survive until their deferred delete event is
// delivered, and a test that runs without returning to the event loop would still find them alive.
// Passing nullptr as the receiver delivers these events for whatever object posted them. Call it
// after closing a window and before checking that a QPointer to it has become null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Dates in these tests are day serials, so adding or subtracting an integer moves by that many
// days: serial(2024, 3, 15) - 20 is the serial of 24 February 2024, because 2024 is a leap year.
// The three arguments must form a real date, since QDate makes an invalid one of anything else.
DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// The texts are compared whole with what the prompts recorded, so accents, blanks and punctuation
// count.
const QString RemoveInvalid =
    QStringLiteral("L'elemento selezionato non è valido. Selezionare un bioritmo da rimuovere.");
// Closing a system asks this first. SaveQuestion follows only after a Yes here and only when the
// state is modified, which is why tests queue either one answer or two.
const QString CloseQuestion = QStringLiteral(
    "Questo comporterà la chiusura del sistema aperto attualmente. Si desidera continuare ugualmente?");
const QString SaveQuestion =
    QStringLiteral("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il sistema ?");

// The view windows of the frame of one class, in creation order.
template<typename T>
QList<T *> windowsOf(MDIForm1 *main)
{
    // Creation order makes list positions follow the order in which a test opened its windows. The
    // isOpen check leaves out windows that are closed but still wait for their deferred delete, so
    // a count here means open windows even without flushDeletes.
    QList<T *> out;
    for (QMdiSubWindow *f : main->mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto *w = qobject_cast<T *>(f->widget()); w && ChildWindow::isOpen(w))
            out << w;
    return out;
}

} // namespace

class TestSystem : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each test function, and around each data row of a
    // data-driven one, so no row sees members, answers or windows left by the row before it.
    void init();
    void cleanup();

    void newSystemModeAndStatus();
    void addMembers();
    void addRefusedBeyondMaximum();
    void removeFirstOfThree();
    void removeOnlyMember();
    void invalidSelection_data();
    void invalidSelection();
    void moveCalculationDate_data();
    void moveCalculationDate();
    void tabsShowTheirFrames();
    void viewNodesOpenMemberWindows();
    void viewNodesOpenFromTheKeyboard_data();
    void viewNodesOpenFromTheKeyboard();
    void treeOfAFile();
    void nodeIdentityBesidePrefixedNames();
    void repeatedNameFromAFile();
    void closingQuestions();
    void closingWithFailedSave();
    void exportLocksTheSystemUntilItsWindowCloses();
    void closingWhileTheSystemIsExported();
    void saveMemberAsBiorhythm();
    void saveAsMakesNewFileCurrent();
    void closingLeavesNothingOfTheSystem();

    void compatPercentages_data();
    void compatPercentages();
    void compatNeedsBothChoices();
    void compatBornOnCalculationDate();
    void compatStaleListPosition();
    void compatFollowsTheShownMember();
    void compatColoursAndBands();
    void compatPicturesDayByDay_data();
    void compatPicturesDayByDay();
    void compatManyDaysByColumns();

    void forecastOffsetZero();
    void forecastNeverShowsMai();
    void forecastOneMemberAgainstSingle();

    void statOneMemberAgainstSingle();
    void statOppositeValuesCancel();
    void statKeepsItsDate();

    void graphOneMemberAgainstSingle();
    void graphHalfPeriodApart();
    void graphWithoutMembersAndTooLow();
    void graphZoomAndMove();
    void graphDayWidthFits_data();
    void graphDayWidthFits();
    void graphResizeAndBack();

    void helpAndClose();

    void systemRoundTripThroughTheWindow();
    void refusedPersonStillShowsTheDate();
    void newSystemAfterABiorhythmIsDatedToday_data();
    void newSystemAfterABiorhythmIsDatedToday();
    void systemFromTheCommandLine();
    void invalidSystemFileChangesNothing();
    void existingBiorhythmJoins();
    void exitWithASystem();
    void sharedSystemWindows();

    void screenshots();

private:
    FProj *openSystem();
    void add(FProj *w, const QString &name, DaySerial birth);
    QTreeWidgetItem *viewNode(FProj *w, const QString &member, int child);

    // Replaced in init and destroyed in cleanup, so a pointer taken from it, such as the main
    // window, is good for the current test row at most.
    std::unique_ptr<TestEnv> m_env;
};

void TestSystem::init()
{
    // The setting goes in before the main window starts, so that the start already finds it;
    // written later it could not influence that start. The prompts are cleared last because many
    // tests compare the complete list of recorded texts, and anything asked during the start would
    // shift it.
    m_env = std::make_unique<TestEnv>();
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    m_env->prompts().clear();
}

void TestSystem::cleanup()
{
    m_env.reset();
}

// Opens the system window directly instead of through the menu command, which leaves out whatever
// that command asks or changes beforehand. Creating and showing the window is enough to switch the
// state to system mode, as newSystemModeAndStatus checks. Tests that close the window hold the
// result in a QPointer.
FProj *TestSystem::openSystem()
{
    auto *w = new FProj(*m_env->mainWindow());
    m_env->mainWindow()->addChild(w, true);
    w->show();
    return w;
}

// Aggiungi receives just the name and takes the birth date from the shared state, so BirthDate has
// to be written first. After the call BirthDate still holds the date given here, even when the
// name was refused; a test that cares about the current person must set it again.
void TestSystem::add(FProj *w, const QString &name, DaySerial birth)
{
    bio().BirthDate = birth;
    w->Aggiungi(name);
}

// The child number follows the order in which view nodes are built: 0 Grafico, 1 Settimanale, 2
// Statistiche, 3 Previsioni. The result is null for a member without a node, and for a name that
// occurs twice it cannot say which of the two is meant; repeatedNameFromAFile therefore goes by
// tree position.
QTreeWidgetItem *TestSystem::viewNode(FProj *w, const QString &member, int child)
{
    QTreeWidgetItem *m = w->memberNode(member);
    return m ? m->child(child) : nullptr;
}

void TestSystem::newSystemModeAndStatus()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    QVERIFY(bio().SystemOpen);
    QCOMPARE(w->windowTitle(), QStringLiteral("Sistema corrente"));
    // A new system shows its status at once.
    QCOMPARE(main->panelText(1), QStringLiteral("Nome: "));
    QCOMPARE(main->panelText(2), QStringLiteral("0 bioritmi nel sistema"));
    // The environment's current day is 15 March 2024, the same day the "oggi" row of
    // moveCalculationDate expects. A new system takes it as its calculation date without a
    // question.
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 15/03/2024"));
    QVERIFY(!main->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled());
    // In system mode the two sets of commands exclude each other: the system's own commands become
    // available here while the menu and buttons for a single biorhythm are disabled.
    // closingQuestions checks the opposite state.
    for (const char *item : {"mnuSalvaSistema", "mnuSalvaSistemaConNome", "mnuChiudiSistema", "mnuOpzioniSistema",
                             "mnuEsportaSistema"})
        QVERIFY2(main->menuItem(QString::fromLatin1(item))->isEnabled(), item);
    for (const char *key : {"SalvaSistema", "Opzioni", "Esporta"})
        QVERIFY2(main->toolbarButton(QString::fromLatin1(key))->isEnabled(), key);
    for (const char *key : {"NuovoBioritmo", "ApriBioritmo"})
        QVERIFY2(!main->toolbarButton(QString::fromLatin1(key))->isEnabled(), key);
    // The member buttons wait for a member; the compatibility button does not.
    for (int n : {4, 5, 6, 7, 12, 13, 14, 15})
        QVERIFY2(!w->Command[size_t(n)]->isEnabled(), qPrintable(QString::number(n)));
    // These seven and the eight above make up buttons 1 to 15. Button 8 opens the compatibility
    // window, which is why it appears here and not among those that depend on a member.
    for (int n : {1, 2, 3, 8, 9, 10, 11})
        QVERIFY2(w->Command[size_t(n)]->isEnabled(), qPrintable(QString::number(n)));
    QCOMPARE(w->Command[4]->toolTip(),
             QStringLiteral("Previsioni del sistema.  ATTENZIONE: questo calcolo potrebbe prendere alcuni secondi"));
    QCOMPARE(w->Command[6]->toolTip(), QStringLiteral("Statische del sistema"));
    QCOMPARE(w->size(), QSize(510, 558));
}

void TestSystem::addMembers()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    QCOMPARE(main->panelText(2), QStringLiteral("1 bioritmi nel sistema"));
    // Same name, different birth date: the refusal shows that the name alone decides what counts
    // as a duplicate. The count stays at 1 and the first birth date is kept, as the entries
    // compared further down confirm.
    add(w, QStringLiteral("Anna"), serial(1990, 1, 1));
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Esiste già un bioritmo relativo a questo nome. Nessuna azione compiuta.")});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore")});
    QCOMPARE(bio().SystemCount, int16_t(1));
    // Names are compared with regard to case, so "anna" is a second person beside "Anna" and is
    // appended after her.
    add(w, QStringLiteral("anna"), serial(1990, 1, 1));
    QCOMPARE(bio().SystemCount, int16_t(2));
    QCOMPARE(bio().SystemEntries,
             (std::vector<SystemEntry>{{QStringLiteral("Anna"), serial(1981, 12, 25)},
                                       {QStringLiteral("anna"), serial(1990, 1, 1)}}));
    QCOMPARE(main->panelText(2), QStringLiteral("2 bioritmi nel sistema"));
    // Aggiungi alone leaves the system unmodified.
    QVERIFY(!bio().BioModified);

    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem *anna = w->TreeView1->topLevelItem(0);
    QCOMPARE(anna->text(0), QStringLiteral("Bioritmo di Anna"));
    QCOMPARE(anna->data(0, FProj::KeyRole).toString(), QStringLiteral("Anna"));
    const QStringList texts{"Grafico", "Settimanale", "Statistiche", "Previsioni"};
    // A view node's key is a four-letter prefix followed by the member's name. Such a key can
    // equal another member's name, which is the case nodeIdentityBesidePrefixedNames builds on.
    const QStringList keys{"GrafAnna", "SettAnna", "StatAnna", "PrevAnna"};
    QCOMPARE(anna->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(anna->child(i)->text(0), texts[i]);
        QCOMPARE(anna->child(i)->data(0, FProj::KeyRole).toString(), keys[i]);
    }
    for (int n : {4, 5, 6, 7, 12, 13, 14, 15})
        QVERIFY(w->Command[size_t(n)]->isEnabled());
    // The lookup gives the zero-based position in SystemEntries and -1 when nothing matches. It
    // neither folds case, since "anna" is found at 1 and not at 0, nor trims, since "Anna " with a
    // trailing blank is not found.
    QCOMPARE(FindSystemEntry(QStringLiteral("anna")), int16_t(1));
    QCOMPARE(FindSystemEntry(QStringLiteral("Anna ")), int16_t(-1));
}

void TestSystem::addRefusedBeyondMaximum()
{
    FProj *w = openSystem();
    // The entries are written straight into the state because 32767, the largest int16_t and so
    // the largest possible SystemCount, would otherwise mean building that many groups of tree
    // nodes. The loop gives them the distinct names "0" to "32766", none of which is "Nuovo", so
    // the refusal can come from the limit and not from a duplicate.
    bio().SystemEntries.assign(32767, SystemEntry{QStringLiteral("x"), serial(1980, 1, 1)});
    for (size_t i = 0; i < bio().SystemEntries.size(); ++i)
        bio().SystemEntries[i].Name = QString::number(i);
    // The count and the vector describe the same list and have to agree, so a test that fills one
    // by hand fills the other too.
    bio().SystemCount = 32767;
    add(w, QStringLiteral("Nuovo"), serial(1990, 1, 1));
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Il sistema contiene già il numero massimo di bioritmi.")});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore")});
    QCOMPARE(bio().SystemCount, int16_t(32767));
    QCOMPARE(bio().SystemEntries.size(), size_t(32767));
    // The entries written by hand have no nodes, so a tree still empty shows that the refused
    // person got none either.
    QCOMPARE(w->TreeView1->topLevelItemCount(), 0);
}

void TestSystem::removeFirstOfThree()
{
    FProj *w = openSystem();
    add(w, QStringLiteral("Primo"), serial(1970, 1, 1));
    add(w, QStringLiteral("Secondo"), serial(1980, 2, 2));
    add(w, QStringLiteral("Terzo"), serial(1990, 3, 3));
    // The removal works on the selected node, and setCurrentItem both makes the node current and
    // selects it.
    w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Primo")));
    m_env->prompts().answerNo();
    w->Command7_Click();
    QCOMPARE(bio().SystemCount, int16_t(3));
    QCOMPARE(m_env->prompts().texts(), QStringList{QStringLiteral("Rimuovere il bioritmo di Primo ?")});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Conferma eliminazione")});

    // The earlier prompts are not cleared here, so the recorded texts go on growing from the No
    // round. That does no harm because the texts were compared before this answer was queued.
    m_env->prompts().answerYes();
    w->Command7_Click();
    QCOMPARE(bio().SystemCount, int16_t(2));
    // The gap is filled with the last entry instead of shifting the rest: removing index 0 from
    // Primo, Secondo, Terzo puts Terzo at 0 and leaves Secondo at 1. Array order and tree order
    // differ from here on, so code must go by a node's stored index and not by its position in the
    // tree.
    QCOMPARE(bio().SystemEntries[0].Name, QStringLiteral("Terzo"));
    QCOMPARE(bio().SystemEntries[1].Name, QStringLiteral("Secondo"));
    QVERIFY(bio().BioModified);
    QCOMPARE(m_env->mainWindow()->panelText(2), QStringLiteral("2 bioritmi nel sistema"));
    // The tree keeps its order.
    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    QCOMPARE(w->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Bioritmo di Secondo"));
    QCOMPARE(w->TreeView1->topLevelItem(1)->text(0), QStringLiteral("Bioritmo di Terzo"));
    // The saved order is the array's: third, second.
    const QString path = m_env->path(QStringLiteral("tre.osy"));
    QVERIFY(SaveSystemFile(path));
    // The file's lines end in CR LF. Splitting at the line feed leaves the carriage return at the
    // end of each piece, hence trimmed() before comparing. The first line holds the number of
    // members and the members follow.
    const QList<QByteArray> lines = m_env->readFile(path).split('\n');
    QCOMPARE(lines[0].trimmed(), QByteArray("2"));
    QCOMPARE(lines[1].trimmed(), QByteArray("\"Terzo\",#1990-03-03#"));
    QCOMPARE(lines[2].trimmed(), QByteArray("\"Secondo\",#1980-02-02#"));
}

// The one member is first and last at once, so there is no last entry to move into the gap. The
// test also checks that the window returns to the state of an empty system, with the member
// buttons disabled again.
void TestSystem::removeOnlyMember()
{
    FProj *w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Anna")));
    m_env->prompts().answerYes();
    w->Command7_Click();
    QCOMPARE(bio().SystemCount, int16_t(0));
    QVERIFY(bio().SystemEntries.empty());
    QCOMPARE(w->TreeView1->topLevelItemCount(), 0);
    for (int n : {4, 5, 6, 7, 12, 13, 14, 15})
        QVERIFY(!w->Command[size_t(n)]->isEnabled());
    // Compatibility stays available with no members left, just as in a new system.
    QVERIFY(w->Command[8]->isEnabled());
    QCOMPARE(m_env->mainWindow()->panelText(2), QStringLiteral("0 bioritmi nel sistema"));
}

void TestSystem::invalidSelection_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // Buttons 7, 12, 13 and 15 act on the selected member and each has its own refusal text.
    // Button 14 is absent because it exports the whole system and needs no selection.
    QTest::newRow("remove") << 7 << RemoveInvalid;
    QTest::newRow("export") << 12
                            << "L'elemento selezionato non è valido. Selezionare un bioritmo da esportare.";
    QTest::newRow("export to file")
        << 13 << "L'elemento selezionato non è valido. Selezionare un bioritmo da esportare a file.";
    QTest::newRow("print") << 15 << "L'elemento selezionato non è valido. Selezionare un bioritmo da stampare.";
}

void TestSystem::invalidSelection()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    FProj *w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    // A name that belongs to no member acts as a marker: if a refused command loaded Anna before
    // checking the selection, PersonName would no longer be "Altro".
    bio().PersonName = QStringLiteral("Altro");
    // No node selected, then a view node selected: both are refused alike.
    for (QTreeWidgetItem *node : {static_cast<QTreeWidgetItem *>(nullptr), viewNode(w, QStringLiteral("Anna"), 1)}) {
        // Clearing the selection does not change which item is current. A node may therefore still
        // be current in the first round while none is selected, and the command must refuse that
        // as well.
        w->TreeView1->clearSelection();
        if (node)
            w->TreeView1->setCurrentItem(node);
        // Without this the second round would also find the first round's text and the comparison
        // with a single entry would fail.
        m_env->prompts().clear();
        w->Command[size_t(button)]->click();
        QCOMPARE(m_env->prompts().texts(), QStringList{text});
        QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore.")});
        QCOMPARE(bio().SystemCount, int16_t(1));
        QCOMPARE(bio().PersonName, QStringLiteral("Altro"));
        // Export and print lock the system while their window is open. A refusal has to leave both
        // the system window and the toolbar usable.
        QVERIFY(w->isEnabled());
        QVERIFY(m_env->mainWindow()->toolbar()->isEnabled());
    }
}

void TestSystem::moveCalculationDate_data()
{
    QTest::addColumn<QString>("typed");
    // The value 0 serves as the mark for refused input, so a row cannot use serial 0 as a date
    // that is expected to be accepted.
    QTest::addColumn<DaySerial>("expected"); // 0: refused
    // The word for today is recognised regardless of case and of blanks around it, and becomes the
    // environment's date.
    QTest::newRow("oggi in capitals with blanks") << "  OGGI " << serial(2024, 3, 15);
    QTest::newRow("a date") << "25/12/2023" << serial(2023, 12, 25);
    QTest::newRow("empty or cancelled") << "" << 0;
    // February 2024 has 29 days, so this text has the right form but names no day. It must be
    // refused rather than carried over into March.
    QTest::newRow("impossible") << "31/02/2024" << 0;
    QTest::newRow("words") << "domani" << 0;
}

void TestSystem::moveCalculationDate()
{
    QFETCH(QString, typed);
    QFETCH(DaySerial, expected);
    FProj *w = openSystem();
    // 1 January 2000 is none of the expected results, so an unchanged date and a changed one
    // cannot be confused in the checks below.
    bio().CalcDate = serial(2000, 1, 1);
    m_env->prompts().answerText(typed);
    w->Command[3]->click();
    // The first recorded prompt is the question for the date and the last is the message about the
    // outcome. The reference stays usable below because the checks read from the list while no
    // further prompt is raised.
    const auto &shown = m_env->prompts().shown();
    QCOMPARE(shown.front().title, QStringLiteral("Inserimento"));
    QCOMPARE(shown.front().text,
             QStringLiteral("Inserire la data di calcolo desiderata.\n\nUn trucco: per la data di oggi, inserire "
                            "semplicemente la parola 'oggi'."));
    QCOMPARE(shown.front().extra, QString());
    // A refused date leaves both the calculation date and the modified flag alone. Empty text
    // follows the same path as nonsense, so cancelling the question gives the same message as a
    // wrong date.
    if (expected == 0) {
        QCOMPARE(m_env->prompts().texts().last(),
                 QStringLiteral("La data inserita non è valida. Nessuna operazione eseguita."));
        QCOMPARE(m_env->prompts().titles().last(), QStringLiteral("Errore"));
        QCOMPARE(bio().CalcDate, serial(2000, 1, 1));
        QVERIFY(!bio().BioModified);
        return;
    }
    QCOMPARE(bio().CalcDate, expected);
    QVERIFY(bio().BioModified);
    QCOMPARE(m_env->mainWindow()->panelText(3), QStringLiteral("Data in esame per il calcolo: ") + shortDate(expected));
    QCOMPARE(m_env->prompts().texts().last(),
             QStringLiteral("La nuova data di calcolo è stata inserita.\n\nATTENZIONE: il contenuto delle finestre "
                            "aperte NON cambierà finche saranno aperte.\nChiudere e riaprire quindi le finestre "
                            "interessate."));
    QCOMPARE(m_env->prompts().titles().last(), QStringLiteral("Operazione eseguita."));
}

void TestSystem::tabsShowTheirFrames()
{
    FProj *w = openSystem();
    // The result lists frames by number and not by their place on screen, so the expected lists
    // are in that order as well. Frame4 occurs in each of the three, being the one frame that
    // stays when the tab changes.
    const auto visible = [w] {
        QStringList out;
        for (QGroupBox *f : {w->Frame1, w->Frame2, w->Frame3, w->Frame4, w->Frame5, w->Frame6})
            if (f->isVisible())
                out << f->objectName();
        return out;
    };
    QCOMPARE(visible(), (QStringList{"Frame1", "Frame2", "Frame4"}));
    const QStringList captions{"Bioritmi", "Esportazioni/Stampa", "Opzioni"};
    const QStringList tips{"Gestire i bioritmi del sistema", "Gestione della stampa e delle esportazioni",
                           "Gestire opzioni"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w->TabStrip1->tabText(i), captions[i]);
        QCOMPARE(w->TabStrip1->tabToolTip(i), tips[i]);
    }
    // Clicks go to the real tab bar, at the centre of a tab, so the test runs through the same
    // signals as a user's click instead of calling the slot itself.
    QTabBar *bar = w->TabStrip1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(visible(), (QStringList{"Frame4", "Frame5", "Frame6"}));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(visible(), (QStringList{"Frame3", "Frame4"}));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(visible(), (QStringList{"Frame1", "Frame2", "Frame4"}));
    // The keyboard selects tabs too (the arrows on the strip): the frames
    // follow the selected tab however it was chosen.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(w->TabStrip1->currentIndex(), 1);
    QCOMPARE(visible(), (QStringList{"Frame4", "Frame5", "Frame6"}));
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(w->TabStrip1->currentIndex(), 2);
    QCOMPARE(visible(), (QStringList{"Frame3", "Frame4"}));
}

void TestSystem::viewNodesOpenMemberWindows()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    bio().CalcDate = serial(2024, 3, 15);
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(w, QStringLiteral("Bruno"), serial(1975, 6, 5));
    // Carla and the day number 7 are markers. Opening a member's view must leave the current
    // person as it is, yet it replaces StartDayNumber, because the view windows take the member's
    // day count from there.
    bio().PersonName = QStringLiteral("Carla");
    bio().BirthDate = serial(2001, 1, 1);
    bio().StartDayNumber = 7;

    // A member node opens nothing.
    w->TreeView1_NodeClick(w->memberNode(QStringLiteral("Anna")));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);

    // A real click on Anna's weekly node.
    QTreeWidgetItem *sett = viewNode(w, QStringLiteral("Anna"), 1);
    // A node inside a collapsed parent has no rectangle in the viewport, so the tree has to be
    // expanded before visualItemRect can give a point to click.
    w->TreeView1->expandAll();
    QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                      w->TreeView1->visualItemRect(sett).center());
    const QList<FGrphSet *> weeks = windowsOf<FGrphSet>(main);
    QCOMPARE(weeks.size(), 1);
    QCOMPARE(weeks[0]->windowTitle(), QStringLiteral("Grafico settimanale per Anna"));
    QCOMPARE(bio().PersonName, QStringLiteral("Carla"));
    QCOMPARE(bio().BirthDate, serial(2001, 1, 1));
    // The day count a graph starts from: days lived from birth to 20 days before the calculation
    // date, here to 24 February 2024. The windows are compared with this value to tell whose birth
    // date they used.
    const int32_t annaStart = DayCount(serial(1981, 12, 25), serial(2024, 3, 15) - 20);
    QCOMPARE(bio().StartDayNumber, annaStart);
    {
        // The comparison window has to be built now, because the next node click puts another
        // member's count into StartDayNumber. It is a local object and is gone at the end of the
        // block, so it adds nothing to the window counts that follow.
        FGrphSet annasWeek(*m_env->mainWindow()); // built straight from Anna's day count
        QCOMPARE(weeks[0]->weekDayCount(), annasWeek.weekDayCount());
        QCOMPARE(weeks[0]->weekStart(), annasWeek.weekStart());
    }

    // Each click opens a further window of the member clicked.
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Bruno"), 0));
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Anna"), 0));
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Bruno"), 2));
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Anna"), 3));
    const QList<FGrph *> graphs = windowsOf<FGrph>(main);
    // Bruno's graph node was clicked before Anna's, hence the order of the two titles.
    QCOMPARE(graphs.size(), 2);
    QCOMPARE(graphs[0]->windowTitle(), QStringLiteral("Grafico di Bruno"));
    QCOMPARE(graphs[1]->windowTitle(), QStringLiteral("Grafico di Anna"));
    // StartDayNumber has been overwritten three times since Bruno's graph was opened. That this
    // window still reports Bruno's first day shows that it copied the number when it was built.
    QCOMPARE(graphs[0]->firstDrawnDay(), DayCount(serial(1975, 6, 5), serial(2024, 3, 15) - 20));
    QCOMPARE(graphs[1]->firstDrawnDay(), annaStart);
    const QList<FStat *> stats = windowsOf<FStat>(main);
    QCOMPARE(stats.size(), 1);
    QCOMPARE(stats[0]->windowTitle(), QStringLiteral("Statistiche per Bruno"));
    QCOMPARE(stats[0]->startDayNumber(), DayCount(serial(1975, 6, 5), serial(2024, 3, 15) - 20));
    const QList<FPrev *> prevs = windowsOf<FPrev>(main);
    QCOMPARE(prevs.size(), 1);
    QCOMPARE(prevs[0]->windowTitle(), QStringLiteral("Previsioni per Anna"));
    QCOMPARE(prevs[0]->startDayNumber(), annaStart);
    QCOMPARE(bio().PersonName, QStringLiteral("Carla"));
}

void TestSystem::viewNodesOpenFromTheKeyboard_data()
{
    QTest::addColumn<int>("key"); // 0: a double click
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // A real keypad Enter arrives with the keypad modifier set. A handler that accepts the key
    // only without modifiers would pass the Return row and fail this one.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("double click") << 0 << int(Qt::NoModifier);
}

void TestSystem::viewNodesOpenFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    bio().CalcDate = serial(2024, 3, 15);
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(w, QStringLiteral("Bruno"), serial(1975, 6, 5));
    QTreeWidget *tree = w->TreeView1;
    // One lambda performs whichever way of opening the row describes, so the steps below read the
    // same for keys and mouse. Key 0 is no key code here but the mark for the double click.
    const auto press = [&](QTreeWidgetItem *node) {
        if (key == 0) {
            // As the window system delivers one: a click, then a second
            // press that is a double click, and its release.
            tree->scrollToItem(node);
            const QPoint at = tree->visualItemRect(node).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        } else {
            // The key goes to the tree widget and acts on its current item, so both focus and
            // current item are set first.
            tree->setFocus();
            tree->setCurrentItem(node);
            QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
    };
    tree->expandAll();
    // A member node opens nothing, and the key still reaches the tree.
    press(w->memberNode(QStringLiteral("Bruno")));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    // Down from Bruno's member node to his graph node, then its window (a
    // double click on the member node has folded it).
    tree->expandAll();
    // The arrow key moves from the current item to the next visible one. Starting at Bruno's
    // member node with the tree expanded, that is his first child, the graph node.
    tree->setCurrentItem(w->memberNode(QStringLiteral("Bruno")));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem(), viewNode(w, QStringLiteral("Bruno"), 0));
    press(tree->currentItem());
    QList<FGrph *> graphs = windowsOf<FGrph>(main);
    QCOMPARE(graphs.size(), 1);
    QCOMPARE(graphs[0]->windowTitle(), QStringLiteral("Grafico di Bruno"));
    QCOMPARE(graphs[0]->firstDrawnDay(), DayCount(serial(1975, 6, 5), serial(2024, 3, 15) - 20));
    // Each view node its own window, one per press.
    press(viewNode(w, QStringLiteral("Anna"), 1));
    press(viewNode(w, QStringLiteral("Anna"), 3));
    // In the double click row a press consists of two clicks on the node. One window per view
    // shows that the second click does not open another.
    QCOMPARE(windowsOf<FGrphSet>(main).size(), 1);
    QCOMPARE(windowsOf<FGrphSet>(main)[0]->windowTitle(), QStringLiteral("Grafico settimanale per Anna"));
    QCOMPARE(windowsOf<FPrev>(main).size(), 1);
    QCOMPARE(windowsOf<FPrev>(main)[0]->windowTitle(), QStringLiteral("Previsioni per Anna"));
    QCOMPARE(windowsOf<FGrph>(main).size(), 1);
}

void TestSystem::treeOfAFile()
{
    // A system read from a file: every member node with its four view nodes,
    // in file order, their texts, keys, member data and images.
    MDIForm1 *main = m_env->mainWindow();
    BiorhythmState &s = bio();
    s.SystemEntries = {{QStringLiteral("Anna"), serial(1981, 12, 25)},
                       {QStringLiteral("GrafAnna"), serial(1960, 4, 4)},
                       {QStringLiteral("Bruno"), serial(1975, 6, 5)}};
    s.SystemCount = 3;
    // Saving today's date keeps OpenSystemFile from asking whether the date should be brought up
    // to date; no answer is queued for that question.
    s.CalcDate = Os::todaySerial();
    const QString path = m_env->path(QStringLiteral("tre.osy"));
    QVERIFY(SaveSystemFile(path, s));
    // The members are dropped from the state after saving, so the ones found in the tree below
    // must have come from the file.
    s.SystemEntries.clear();
    s.SystemCount = 0;
    QVERIFY(main->OpenSystemFile(path));
    FProj *w = FProj::current();
    QVERIFY(w);
    QTreeWidget *tree = w->TreeView1;
    QCOMPARE(tree->topLevelItemCount(), 3);
    // GrafAnna is a member whose name equals the key of Anna's graph node. The loop thus also
    // checks that such a pair is built correctly side by side.
    const QStringList names{"Anna", "GrafAnna", "Bruno"};
    const QStringList texts{"Grafico", "Settimanale", "Statistiche", "Previsioni"};
    const QStringList prefixes{"Graf", "Sett", "Stat", "Prev"};
    // Member nodes have kind 0 and the four views have 1 to 4 in child order. Kind, member and
    // index are stored apart from the key because the key alone may be ambiguous.
    const int kinds[] = {1, 2, 3, 4};
    // Image numbers do not follow the order of the views: Settimanale uses 5, and 4 belongs to the
    // member nodes.
    const int images[] = {1, 5, 2, 3};
    // Two QIcon objects cannot be compared for equality, so both are rendered at 32 by 32 and the
    // pixels compared. The null check comes first, as an absent icon would otherwise be compared
    // as an empty image.
    const auto sameImage = [](const QIcon &icon, int image) {
        return !icon.isNull()
               && icon.pixmap(32, 32).toImage() == FProj::ImageList1(image).pixmap(32, 32).toImage();
    };
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *m = tree->topLevelItem(i);
        QCOMPARE(m->text(0), "Bioritmo di " + names[i]);
        QCOMPARE(m->data(0, FProj::KindRole).toInt(), 0);
        QCOMPARE(m->data(0, FProj::KeyRole).toString(), names[i]);
        QCOMPARE(m->data(0, FProj::MemberRole).toString(), names[i]);
        QCOMPARE(m->data(0, FProj::IndexRole).toInt(), i);
        QVERIFY(sameImage(m->icon(0), 4));
        QCOMPARE(m->childCount(), 4);
        for (int v = 0; v < 4; ++v) {
            QTreeWidgetItem *n = m->child(v);
            QCOMPARE(n->text(0), texts[v]);
            QCOMPARE(n->data(0, FProj::KindRole).toInt(), kinds[v]);
            QCOMPARE(n->data(0, FProj::KeyRole).toString(), prefixes[v] + names[i]);
            QCOMPARE(n->data(0, FProj::MemberRole).toString(), names[i]);
            QCOMPARE(n->data(0, FProj::IndexRole).toInt(), i);
            QVERIFY(sameImage(n->icon(0), images[v]));
            QCOMPARE(n->childCount(), 0);
        }
    }
    for (int n : {4, 5, 6, 7, 12, 13, 14, 15})
        QVERIFY(w->Command[size_t(n)]->isEnabled());
    // A member added afterwards goes last, built the same way.
    bio().BirthDate = serial(1990, 1, 1);
    w->Aggiungi(QStringLiteral("Carla"));
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Bioritmo di Carla"));
    QCOMPARE(tree->topLevelItem(3)->child(1)->data(0, FProj::KeyRole).toString(), QStringLiteral("SettCarla"));
    // The index stored in the nodes is the entry's position in SystemEntries, 3 for the fourth
    // member. The view nodes carry it as well as the member node, so a click on a view can find
    // its person without a search by name.
    QCOMPARE(tree->topLevelItem(3)->child(1)->data(0, FProj::IndexRole).toInt(), 3);
    QVERIFY(sameImage(tree->topLevelItem(3)->child(1)->icon(0), 5));
}

void TestSystem::nodeIdentityBesidePrefixedNames()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    bio().CalcDate = serial(2024, 3, 15);
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(w, QStringLiteral("GrafAnna"), serial(1960, 4, 4));
    // Anna's graph node has the same key as the member node of GrafAnna.
    QCOMPARE(viewNode(w, QStringLiteral("Anna"), 0)->data(0, FProj::KeyRole).toString(), QStringLiteral("GrafAnna"));
    // If the click were resolved by key, "GrafAnna" could lead to the wrong node or the wrong
    // person. The title and the day count both have to be Anna's.
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Anna"), 0));
    QCOMPARE(windowsOf<FGrph>(main).size(), 1);
    QCOMPARE(windowsOf<FGrph>(main)[0]->windowTitle(), QStringLiteral("Grafico di Anna"));
    QCOMPARE(windowsOf<FGrph>(main)[0]->firstDrawnDay(), DayCount(serial(1981, 12, 25), serial(2024, 3, 15) - 20));
    // GrafAnna's member node opens nothing.
    w->TreeView1_NodeClick(w->memberNode(QStringLiteral("GrafAnna")));
    QCOMPARE(windowsOf<FGrph>(main).size(), 1);
    // Removing Anna removes Anna alone.
    w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Anna")));
    m_env->prompts().answerYes();
    w->Command7_Click();
    // Anna's entry at index 0 is replaced by the last one, GrafAnna, and the tree keeps that
    // member with its four children. A removal by key could have hit Anna's graph node or
    // GrafAnna's member node instead.
    QCOMPARE(bio().SystemEntries, (std::vector<SystemEntry>{{QStringLiteral("GrafAnna"), serial(1960, 4, 4)}}));
    QCOMPARE(w->TreeView1->topLevelItemCount(), 1);
    QCOMPARE(w->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Bioritmo di GrafAnna"));
    QCOMPARE(w->TreeView1->topLevelItem(0)->childCount(), 4);
}

void TestSystem::repeatedNameFromAFile()
{
    // A file written elsewhere may name a person twice; each node stays the
    // member it was built for, in its views and in its removal.
    const QString path = m_env->writeFile(
        QStringLiteral("doppio.osy"),
        "3\r\n\"Anna\",#1981-12-25#\r\n\"Anna\",#1990-01-01#\r\n\"Bruno\",#1975-06-05#\r\n#2024-03-15#\r\n");
    MDIForm1 *main = m_env->mainWindow();
    QVERIFY(main->OpenSystemFile(path));
    FProj *w = FProj::current();
    QVERIFY(w);
    QCOMPARE(w->TreeView1->topLevelItemCount(), 3);
    QTreeWidgetItem *second = w->TreeView1->topLevelItem(1);
    w->TreeView1_NodeClick(second->child(0));
    // The title would read the same for both Annas. The day count tells them apart, since it must
    // run from 1990 and not from 1981.
    QCOMPARE(bio().StartDayNumber, DayCount(serial(1990, 1, 1), bio().CalcDate - 20));
    w->TreeView1->setCurrentItem(second);
    m_env->prompts().answerYes();
    w->Command7_Click();
    // Index 1 is removed and Bruno moves there from index 2. Removing by name would have taken the
    // first Anna, born in 1981, instead of the selected one.
    QCOMPARE(bio().SystemEntries, (std::vector<SystemEntry>{{QStringLiteral("Anna"), serial(1981, 12, 25)},
                                                           {QStringLiteral("Bruno"), serial(1975, 6, 5)}}));
    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    // Bruno moved into the freed index; his nodes followed him.
    w->TreeView1_NodeClick(w->TreeView1->topLevelItem(1)->child(3));
    // Bruno's nodes were built with index 2, which lies past the end of the two remaining entries.
    // The click gives his day count only because the removal rewrote that index to 1 in his nodes,
    // the view nodes included.
    QCOMPARE(bio().StartDayNumber, DayCount(serial(1975, 6, 5), bio().CalcDate - 20));
    w->TreeView1->setCurrentItem(w->TreeView1->topLevelItem(1));
    m_env->prompts().answerYes();
    w->Command7_Click();
    QCOMPARE(bio().SystemEntries, (std::vector<SystemEntry>{{QStringLiteral("Anna"), serial(1981, 12, 25)}}));
    QCOMPARE(w->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Bioritmo di Anna"));
}

void TestSystem::closingQuestions()
{
    MDIForm1 *main = m_env->mainWindow();
    // The pointer must turn null by itself once the window is deleted; a plain pointer would
    // dangle and could not be checked.
    QPointer<FProj> w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    // Set by hand because adding a member through Aggiungi does not mark the system as modified,
    // and without the mark the question about saving would not come up.
    bio().BioModified = true;

    // No to the first question: everything stays.
    m_env->prompts().answerNo();
    w->Command[11]->click();
    flushDeletes();
    QVERIFY(ChildWindow::isOpen(w));
    QVERIFY(bio().SystemOpen);
    QCOMPARE(m_env->prompts().texts(), QStringList{CloseQuestion});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Conferma")});

    // Yes, then No to saving: the system closes and system mode ends.
    bio().PersonName = QStringLiteral("Anna");
    m_env->prompts().clear();
    // Answers are used in the order in which the questions appear: Yes to closing, No to saving.
    m_env->prompts().answerYes().answerNo();
    w->Command[11]->click();
    flushDeletes();
    QCOMPARE(m_env->prompts().texts(), (QStringList{CloseQuestion, SaveQuestion}));
    // Closing has to delete the window, clear the members and the current person, and hand the
    // menus and buttons back to single biorhythms. A part left behind would show up in the next
    // system or in the next biorhythm.
    QVERIFY(!w);
    QVERIFY(!bio().SystemOpen);
    QCOMPARE(bio().SystemCount, int16_t(0));
    QVERIFY(bio().SystemEntries.empty());
    QVERIFY(bio().PersonName.isEmpty());
    QCOMPARE(main->panelText(1), QString());
    QCOMPARE(main->panelText(2), QString());
    QVERIFY(main->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled());
    QVERIFY(!main->menuItem(QStringLiteral("mnuChiudiSistema"))->isEnabled());
    QVERIFY(!main->toolbarButton(QStringLiteral("SalvaSistema"))->isEnabled());
    QVERIFY(main->toolbarButton(QStringLiteral("NuovoBioritmo"))->isEnabled());
    QVERIFY(main->toolbarButton(QStringLiteral("ApriBioritmo"))->isEnabled());
    QCOMPARE(FProj::current(), nullptr);

    // Unmodified: one question only; a cancelled save dialog still closes.
    w = openSystem();
    m_env->prompts().clear();
    m_env->prompts().answerYes();
    QVERIFY(ChildWindow::close(w));
    QCOMPARE(m_env->prompts().texts(), QStringList{CloseQuestion});
    QVERIFY(!bio().SystemOpen);
    w = openSystem();
    bio().BioModified = true;
    m_env->prompts().clear();
    // Yes to closing, Yes to saving, then a file dialog that is cancelled, which the null file
    // name stands for. The system is new and has no path, so saving has to ask for one. Cancelling
    // there gives up the save but not the closing.
    m_env->prompts().answerYes().answerYes().answerFile(QString());
    QVERIFY(ChildWindow::close(w));
    QVERIFY(!bio().SystemOpen);
    // A queued answer left over would mean that one of the three questions was never asked, so
    // this confirms that the file dialog appeared.
    QVERIFY(m_env->prompts().allAnswered());
}

void TestSystem::closingWithFailedSave()
{
    QPointer<FProj> w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    bio().BioModified = true;
    // The folder is not created, so writing must fail. With the path already in SystemFilePath the
    // save goes straight there and needs no file dialog, which leaves two answers to queue.
    const QString blocked = m_env->path(QStringLiteral("nocartella/sistema.osy"));
    bio().SystemFilePath = blocked;
    m_env->prompts().answerYes().answerYes();
    // A save that fails stops the closing, unlike a cancelled file dialog. The members exist
    // nowhere else at this moment, so closing anyway would lose them; path and count stay as they
    // were so the user can try again.
    QVERIFY(!ChildWindow::close(w));
    QCOMPARE(m_env->prompts().texts().last(),
             QStringLiteral("Impossibile salvare il file ") + blocked + ".\nLa cartella non esiste.");
    QVERIFY(ChildWindow::isOpen(w));
    QVERIFY(bio().SystemOpen);
    QCOMPARE(bio().SystemCount, int16_t(1));
    QCOMPARE(bio().SystemFilePath, blocked);
}

void TestSystem::exportLocksTheSystemUntilItsWindowCloses()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Anna")));
    const QString notice = QStringLiteral(
        "Durante l'esportazione non sarà possibile effettuare cambiamenti sul sistema.\nIl controllo del sistema "
        "sarà ripristinato con la chiusura della finestra esportazioni.");
    const QString printNotice = QStringLiteral(
        "Durante la procedura per la stampa non sarà possibile effettuare cambiamenti sul sistema.\nIl controllo "
        "del sistema sarà ripristinato con la chiusura della finestra di stampa.");
    // The lock covers four places: the window, its frame in the main window, the toolbar and the
    // File menu. All four have to be released together, because a single one left disabled would
    // block part of the program.
    const auto unlocked = [&] {
        return w->isEnabled() && ChildWindow::frameOf(w)->isEnabled() && main->toolbar()->isEnabled()
               && main->menu(QStringLiteral("mnuFile"))->menuAction()->isEnabled();
    };
    struct Case
    {
        int button;
        QString text;
        Host::Shared window;
        QString caption;
    };
    // Buttons 12 and 14 share the notice and the export window but differ in their scope, a member
    // or the whole system, which the caption shows. Button 15 has its own notice and its own
    // window.
    const Case cases[] = {
        {12, notice, Host::Shared::Export, QStringLiteral("Esportazione bioritmo di Anna")},
        {14, notice, Host::Shared::Export, QStringLiteral("Esportazione del sistema")},
        {15, printNotice, Host::Shared::Print, QStringLiteral("Stampa bioritmo di Anna")},
    };
    for (const Case &c : cases) {
        m_env->prompts().clear();
        // Set again for each case so that finding Anna afterwards proves that this click loaded
        // her and not an earlier one.
        bio().PersonName = QStringLiteral("Altro");
        w->Command[size_t(c.button)]->click();
        QCOMPARE(m_env->prompts().texts().value(0), c.text);
        QCOMPARE(m_env->prompts().titles().value(0), QStringLiteral("Avviso"));
        if (c.button != 14) {
            // Export and print load the member.
            QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
            QCOMPARE(bio().BirthDate, serial(1981, 12, 25));
            QCOMPARE(bio().StartDayNumber, DayCount(serial(1981, 12, 25), bio().CalcDate - 20));
        }
        // With false the call looks up a window that is already open and gives null otherwise. The
        // check would prove nothing if asking for the window created it.
        QPointer<QWidget> shown = main->sharedWindow(c.window, false);
        if (!shown) {
            // Without the export and print windows the system is never left locked.
            QCOMPARE(m_env->prompts().texts().value(1), QStringLiteral("Attualmente non disponibile."));
            QVERIFY(unlocked());
            QVERIFY(!bio().SystemExportMode);
            continue;
        }
        QCOMPARE(shown->windowTitle(), c.caption);
        // SystemExportMode separates an export of the whole system from that of one member, so it
        // is set for button 14 and for neither of the others.
        QCOMPARE(bio().SystemExportMode, c.button == 14);
        QVERIFY(!unlocked());
        ChildWindow::close(shown);
        // The lock is checked after the closed window has been deleted, so the test does not
        // depend on whether closing or destruction lifts it.
        flushDeletes();
        QVERIFY(unlocked());
    }
}

void TestSystem::closingWhileTheSystemIsExported()
{
    // The export lets window events run between members; a close of the
    // system then (the main window's close box stays reachable) must not
    // empty the members under the running export.
    MDIForm1 *main = m_env->mainWindow();
    QPointer<FProj> w = openSystem();
    for (const char *name : {"Anna", "Bruno", "Carla"})
        add(w, QString::fromLatin1(name), serial(1981, 12, 25));
    w->Command14_Click();
    QPointer<FEspBio> exporter = main->shared<FEspBio>(Host::Shared::Export, false);
    QVERIFY(exporter);
    exporter->Check1->setChecked(true);
    exporter->Combo1->setCurrentIndex(0);
    bool asked = false;
    // The timer fires as soon as events are processed, which next happens inside the export
    // started by the click below. The prompts are cleared in there, after the export has begun, so
    // that only what the attempted close asks is recorded.
    QTimer::singleShot(0, main, [&] {
        m_env->prompts().clear();
        // Two answers are queued although the attempt may use just the first: after Yes to
        // closing, the system refuses because the export is running and the question about saving
        // does not follow.
        m_env->prompts().answerYes().answerNo();
        main->mnuChiudiSistema_Click();
        asked = true;
    });
    exporter->Command1->click();
    // Nothing else between setting the timer and this line processes events, so the flag proves
    // that the close really was attempted while the export ran.
    QVERIFY(asked);
    QVERIFY(bio().SystemOpen);
    QVERIFY(ChildWindow::isOpen(w));
    QCOMPARE(bio().SystemCount, int16_t(3));
    QCOMPARE(m_env->prompts().texts(), QStringList{CloseQuestion});
    // One file for each of the three members: the export went through to the end in spite of the
    // attempted close.
    QCOMPARE(QDir(bio().ExportDir).entryList(QDir::Files).size(), 3);

    // Once the run is over, closing the system closes the idle export window
    // with it.
    m_env->prompts().clear();
    m_env->prompts().answerYes().answerNo();
    main->mnuChiudiSistema_Click();
    flushDeletes();
    QVERIFY(!bio().SystemOpen);
    QVERIFY(!exporter);
    QVERIFY(main->toolbar()->isEnabled());
    QVERIFY(main->menu(QStringLiteral("mnuFile"))->menuAction()->isEnabled());
}

void TestSystem::saveMemberAsBiorhythm()
{
    FProj *w = openSystem();
    bio().CalcDate = serial(2024, 3, 15);
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(w, QStringLiteral("Bruno"), serial(1975, 6, 5));
    w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Bruno")));
    const QString path = m_env->path(QStringLiteral("bruno.bio"));
    m_env->prompts().answerFile(path);
    w->Command[13]->click();
    QCOMPARE(m_env->prompts().shown().front().title, QStringLiteral("Salva"));
    QCOMPARE(bio().PersonName, QStringLiteral("Bruno"));
    QCOMPARE(bio().BirthDate, serial(1975, 6, 5));
    // A member's file starts with the person and then the system's calculation date, not with a
    // number of members as a system file does. Saving also makes Bruno the current person.
    QVERIFY(m_env->readFile(path).startsWith("\"Bruno\",#1975-06-05#\r\n#2024-03-15#\r\n"));

    // The member's file is not the system's: unsaved changes of the system
    // stay unsaved, and closing it still offers to save them.
    bio().BioModified = true;
    m_env->prompts().clear();
    m_env->prompts().answerFile(m_env->path(QStringLiteral("bruno2.bio")));
    w->Command[13]->click();
    // Writing a single biorhythm normally settles unsaved changes; here the flag belongs to the
    // system and has to survive, or closing would drop the changes without asking.
    QVERIFY(bio().BioModified);
    m_env->prompts().clear();
    m_env->prompts().answerYes().answerNo();
    QVERIFY(ChildWindow::close(w));
    QCOMPARE(m_env->prompts().texts(), (QStringList{CloseQuestion, SaveQuestion}));
}

void TestSystem::saveAsMakesNewFileCurrent()
{
    FProj *w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    // The name is given without an extension, and the window adds ".osy". The path stored in the
    // state and shown in the panel has to be the completed one, since later saves use it.
    const QString typed = m_env->path(QStringLiteral("gruppo"));
    m_env->prompts().answerFile(typed);
    QCOMPARE(SaveSystemAs(w), SystemSaveOutcome::Saved);
    QCOMPARE(bio().SystemFilePath, typed + ".osy");
    QCOMPARE(m_env->prompts().texts(), QStringList{QStringLiteral("File salvato")});
    QCOMPARE(m_env->mainWindow()->panelText(1), "Nome: " + typed + ".osy");
    // The next save writes there.
    add(w, QStringLiteral("Bruno"), serial(1975, 6, 5));
    m_env->prompts().clear();
    // No file answer is queued for this call. It can succeed only by writing to the path
    // remembered from the previous save, and the message differs too: "Sistema salvato" in place
    // of "File salvato".
    QCOMPARE(SaveSystem(w), SystemSaveOutcome::Saved);
    QCOMPARE(m_env->prompts().texts(), QStringList{QStringLiteral("Sistema salvato")});
    // The first line counts the members, so 2 shows that Bruno was written to the same file.
    QVERIFY(m_env->readFile(typed + ".osy").startsWith("2\r\n"));
}

// --- compatibility -------------------------------------------------------------

void TestSystem::closingLeavesNothingOfTheSystem()
{
    // A system opened from a file and closed again without any member having
    // been loaded (PersonName stays empty): its options hub and its option
    // dialogs must not outlive it.
    MDIForm1 *main = m_env->mainWindow();
    // The windows nest: button 10 opens the options hub, whose own button opens the graph options.
    // Both are followed with QPointer, because closing the system may delete them before the
    // checks.
    QPointer<FProj> w = openSystem();
    add(w, QStringLiteral("Anna"), serial(1981, 12, 25));
    bio().PersonName.clear();
    bio().BirthDate = 0;
    w->Command[10]->click();
    QPointer<FOpt> hub = main->shared<FOpt>(Host::Shared::OptionsHub, false);
    QVERIFY(hub);
    hub->Command1->click();
    QPointer<FGrOpt> options = FOpt::graphOptions();
    QVERIFY(options);
    // One answer is enough, since add leaves the system unmodified and the question about saving
    // does not come up.
    m_env->prompts().answerYes();
    QVERIFY(ChildWindow::close(w));
    flushDeletes();
    QVERIFY(!bio().SystemOpen);
    QVERIFY(!ChildWindow::isOpen(hub));
    QVERIFY(!ChildWindow::isOpen(options));
    QVERIFY(main->toolbarButton(QStringLiteral("NuovoBioritmo"))->isEnabled());
    QVERIFY(!main->toolbarButton(QStringLiteral("Opzioni"))->isEnabled());
}

namespace {
// The window fills its two lists from the members when it loads and does not follow later changes.
// Members therefore have to be added before this call; the tests for stale lists rely on exactly
// that.
FComp *openCompat(MDIForm1 *main)
{
    auto *w = new FComp;
    main->addChild(w, false);
    w->show();
    return w;
}

// Setting the index in code does not emit activated, which Qt reserves for a choice made by the
// user. The signal is emitted by hand for that reason, and this also covers choosing a position
// that is already shown.
void pick(QComboBox *combo, int position)
{
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

// True when every pixel of the picture is its background colour.
bool blank(PictureBox *pic)
{
    // The colour of the top left pixel is taken as the background, so blank means that the whole
    // picture has one colour. A single curve, grid or text pixel is enough to end the search with
    // false.
    const QImage img = pic->image();
    const QRgb bg = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg)
                return false;
    return true;
}
} // namespace

void TestSystem::compatPercentages_data()
{
    QTest::addColumn<int>("apart");
    QTest::addColumn<QStringList>("texts"); // pictures 0 to 3
    QTest::newRow("same day") << 0
                              << QStringList{"Compatibilità: 100,00%", "Compatibilità fisica: 100,00%",
                                             "Compatibilità emotiva: 100,00%", "Compatibilità intellettiva: 100,00%"};
    // One day apart gives 1 - 2/23 = 91.30% for the 23-day cycle, 1 - 2/28 = 92.86% for 28 days
    // and 1 - 2/33 = 93.94% for 33 days. The overall figure is the mean of the unrounded three,
    // 92.70%.
    QTest::newRow("1 day") << 1
                           << QStringList{"Compatibilità: 92,70%", "Compatibilità fisica: 91,30%",
                                          "Compatibilità emotiva: 92,86%", "Compatibilità intellettiva: 93,94%"};
    // Fourteen days are half of 28, so the emotional cycles are opposite and give 0%. In the
    // 23-day cycle 14 days are also 9 days the other way round, and 1 - 18/23 = 21.74%.
    QTest::newRow("14 days") << 14
                             << QStringList{"Compatibilità: 12,30%", "Compatibilità fisica: 21,74%",
                                            "Compatibilità emotiva: 0,00%", "Compatibilità intellettiva: 15,15%"};
    QTest::newRow("7 days") << 7
                            << QStringList{"Compatibilità: 48,90%", "Compatibilità fisica: 39,13%",
                                           "Compatibilità emotiva: 50,00%", "Compatibilità intellettiva: 57,58%"};
    // More than 32767 days apart: the formula goes on with a wider difference.
    QTest::newRow("40000 days") << 40000
                                << QStringList{"Compatibilità: 54,65%", "Compatibilità fisica: 73,91%",
                                               "Compatibilità emotiva: 14,29%", "Compatibilità intellettiva: 75,76%"};
}

void TestSystem::compatPercentages()
{
    QFETCH(int, apart);
    QFETCH(QStringList, texts);
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1981, 12, 25) + apart);
    FComp *w = openCompat(m_env->mainWindow());
    QCOMPARE(w->windowTitle(), QStringLiteral("Compatibilità bioritmica"));
    QCOMPARE(w->Combo1->count(), 2);
    QCOMPARE(w->Combo2->itemText(1), QStringLiteral("Bruno"));
    pick(w->Combo1, 0);
    // For the row with no days between them Anna is compared with herself, so choosing one person
    // in both lists must work and give 100%.
    pick(w->Combo2, apart == 0 ? 0 : 1);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(w->pictureText(n), texts[n]);
    // Resizing recomputes and redraws with the same texts.
    ChildWindow::setOuterSize(w, ChildWindow::outerSize(w) + QSize(40, 30));
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(w->pictureText(n), texts[n]);
        QVERIFY(!blank(w->Picture1[size_t(n)]));
    }
}

void TestSystem::compatNeedsBothChoices()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    FComp *w = openCompat(m_env->mainWindow());
    // Before a choice is made the pictures show their background and nothing else, not even the
    // grid.
    for (PictureBox *pic : w->Picture1)
        QVERIFY(blank(pic));
    pick(w->Combo1, 1);
    QVERIFY(w->chosen(0));
    // The count is taken up to the calculation date itself, without the 20 days that the graph
    // windows go back.
    QCOMPARE(w->personDays()[0], DayCount(serial(1975, 6, 5), bio().CalcDate));
    for (int n = 0; n < 4; ++n) {
        QVERIFY(blank(w->Picture1[size_t(n)]));
        QCOMPARE(w->pictureText(n), QString());
    }
    pick(w->Combo2, 0);
    for (PictureBox *pic : w->Picture1)
        QVERIFY(!blank(pic));
    // Stacked 1, 2, 3, 0 from the top.
    QVERIFY(w->Picture1[1]->y() < w->Picture1[2]->y());
    QVERIFY(w->Picture1[2]->y() < w->Picture1[3]->y());
    QVERIFY(w->Picture1[3]->y() < w->Picture1[0]->y());
}

void TestSystem::compatBornOnCalculationDate()
{
    // A person born on the calculation date has a day count of 0, which is a proper value here. It
    // cannot double as the mark for no choice, so chosen() is asked separately; Ieri is one day
    // older and gives the 91.30% of one day apart.
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Oggi"), bio().CalcDate);
    add(sys, QStringLiteral("Ieri"), bio().CalcDate - 1);
    FComp *w = openCompat(m_env->mainWindow());
    pick(w->Combo1, 0);
    pick(w->Combo2, 1);
    QCOMPARE(w->personDays()[0], 0);
    QVERIFY(w->chosen(0));
    QCOMPARE(w->pictureText(1), QStringLiteral("Compatibilità fisica: 91,30%"));
}

void TestSystem::compatStaleListPosition()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    FComp *w = openCompat(m_env->mainWindow());
    pick(w->Combo1, 0);
    pick(w->Combo2, 1);
    QVERIFY(!blank(w->Picture1[0]));
    // Bruno leaves the system; the lists keep him.
    sys->TreeView1->setCurrentItem(sys->memberNode(QStringLiteral("Bruno")));
    m_env->prompts().answerYes();
    sys->Command7_Click();
    // The list still has two entries, but position 1 now points past the end of the members. The
    // choice has to be recognised as stale, and the pictures drawn for the earlier pair have to be
    // wiped.
    QCOMPARE(w->Combo2->count(), 2);
    pick(w->Combo2, 1);
    QVERIFY(!w->chosen(1));
    for (int n = 0; n < 4; ++n) {
        QVERIFY(blank(w->Picture1[size_t(n)]));
        QCOMPARE(w->pictureText(n), QString());
    }
    // A resize with a stale choice draws nothing and does not fail.
    pick(w->Combo2, 0);
    QVERIFY(!blank(w->Picture1[0]));
    // Members vanish here without a word to the window, while both choices were good a moment ago.
    // The resize makes it compute again, so it has to check its choices against the state at that
    // point and not trust the earlier check.
    bio().SystemEntries.clear();
    bio().SystemCount = 0;
    ChildWindow::setOuterSize(w, ChildWindow::outerSize(w) + QSize(10, 10));
    for (PictureBox *pic : w->Picture1)
        QVERIFY(blank(pic));
}

void TestSystem::compatFollowsTheShownMember()
{
    // Removing the first of three moves the third into index 0; the lists
    // still show the three at load. Each choice compares the person shown.
    FProj *sys = openSystem();
    // Carla is born one day after Anna, so mixing up the two would still give plausible figures.
    // The day counts and the physical value are compared with Carla's in order to notice it.
    const DaySerial anna = serial(1981, 12, 25);
    const DaySerial bruno = serial(1975, 6, 5);
    const DaySerial carla = serial(1981, 12, 26);
    add(sys, QStringLiteral("Anna"), anna);
    add(sys, QStringLiteral("Bruno"), bruno);
    add(sys, QStringLiteral("Carla"), carla);
    FComp *w = openCompat(m_env->mainWindow());
    sys->TreeView1->setCurrentItem(sys->memberNode(QStringLiteral("Anna")));
    m_env->prompts().answerYes();
    sys->Command7_Click();
    QCOMPARE(w->Combo1->itemText(2), QStringLiteral("Carla"));
    // The members are now Carla, Bruno while the list shows Anna, Bruno, Carla. Position 2 lies
    // outside the two entries and is nevertheless a good choice, because the person is sought by
    // the name shown.
    pick(w->Combo1, 2);
    pick(w->Combo2, 1);
    QVERIFY(w->chosen(0) && w->chosen(1));
    QCOMPARE(w->personDays()[0], DayCount(carla, bio().CalcDate));
    QCOMPARE(w->compatibility().physical, CompatibilityOf(carla, bruno).physical);
    QCOMPARE(w->pictureText(0), "Compatibilità: " + CompatibilityText(CompatibilityOf(carla, bruno).overall));
    // Anna, shown at position 0, has left: index 0 now holds Carla, whom
    // the list does not show there.
    pick(w->Combo1, 0);
    QVERIFY(!w->chosen(0));
    for (int n = 0; n < 4; ++n)
        QCOMPARE(w->pictureText(n), QString());

    // A new system reuses the indices: the old lists compare nobody in it
    // but the members they show.
    m_env->prompts().answerYes().answerNo();
    QVERIFY(ChildWindow::close(sys));
    flushDeletes();
    sys = openSystem();
    add(sys, QStringLiteral("Zeno"), serial(1950, 1, 1));
    // Bruno returns in the new system one day younger. The old list entry must lead to this new
    // birth date, which shows that it kept the name and not the date; Carla, at position 2, is not
    // in the new system and counts as not chosen.
    add(sys, QStringLiteral("Bruno"), bruno + 1);
    pick(w->Combo1, 1);
    QCOMPARE(w->personDays()[0], DayCount(bruno + 1, bio().CalcDate));
    pick(w->Combo2, 2);
    QVERIFY(!w->chosen(1));
    QCOMPARE(w->pictureText(1), QString());
}

void TestSystem::compatColoursAndBands()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    FComp *w = openCompat(m_env->mainWindow());
    pick(w->Combo1, 0);
    pick(w->Combo2, 1);
    const FComp::Geometry g = w->chartGeometry();
    QVERIFY(g.S > 0);
    QCOMPARE(w->stepCount(), 20);
    // The second person's physical curve: 0xFF0000 - 50 = 0xFEFFCE.
    bool found = false;
    // In a stored colour the lowest byte is red, so 0xFEFFCE reads as red 0xCE, green 0xFF, blue
    // 0xFE, which is the qRgb value searched for. Finding it once is enough to show that the
    // second curve was drawn in the shifted colour.
    const QImage img = w->Picture1[1]->image();
    for (int y = 0; y < img.height() && !found; ++y)
        for (int x = 0; x < img.width() && !found; ++x)
            found = img.pixel(x, y) == qRgb(0xCE, 0xFF, 0xFE);
    QVERIFY(found);
    // A band's colour, away from curves and grid: picture 2 (emotional), step 0,
    // near the bottom edge.
    const int32_t a = w->personDays()[0] % 28;
    const int32_t b = w->personDays()[1] % 28;
    // The sine is rounded to -1, 0 or 1 before it is scaled, so a channel has just three possible
    // values: 9 * 255 / 20 gives 115, 10 gives 127.5 and by rounding to even 128, and 11 gives
    // 140.
    const auto channel = [](double k, double x, int d) {
        const int s = RoundHalfEven(std::sin(k * (x + d)));
        return RoundHalfEven(((s + 10) * 255) / 20.0);
    };
    const QColor expected(channel(CycleConstant / 23, a, 0), channel(CycleConstant / 28, b, 0),
                          channel(CycleConstant / 33, 1, 0));
    // The middle of the first step stays clear of the grid lines at its sides, and three pixels
    // above the lower edge, which lies at B + A, stays clear of the border.
    const int x = RoundHalfEven(g.L + g.S / 2);
    const int y = g.B + g.A - 3;
    QCOMPARE(QColor(w->Picture1[2]->image().pixel(x, y)), expected);
}

namespace {
// Picture n of the compatibility window as its steps describe it, drawn the
// plain way: a box per band, three lines per day step and person, a grid
// line per step, then the text.
QImage plainCompatPicture(FComp *w, int n)
{
    // The pixel comparison holds only if size, background and font equal those of the picture
    // shown, so they are copied first. The geometry and the days come from the window too, which
    // leaves the drawing itself as the thing being compared.
    const PictureBox *shown = w->Picture1[size_t(n)];
    PictureBox pic;
    pic.setBounds(0, 0, shown->width(), shown->height());
    pic.setBackColor(shown->BackColor);
    pic.setDrawFont(shown->drawFont());
    const FComp::Geometry g = w->chartGeometry();
    const int steps = 2 * w->stepCount();
    const std::array<int, 2> days = w->personDays();
    const int periods[] = {0, 23, 28, 33};
    // Picture 0 shows the mean and uses the fourth curve colour. Pictures 1 to 3 use the first
    // three, in the order of the periods 23, 28 and 33.
    const int colourIndex[] = {3, 0, 1, 2};
    const auto k = [](int p) { return 6.28318530717958 / p; };
    const auto c = [&](int p, double x, int d) {
        const int sign = RoundHalfEven(std::sin(k(p) * (x + d)));
        return RoundHalfEven(((sign + 10) * 255) / 20.0);
    };
    pic.Cls();
    pic.DrawWidth = 1;
    // For the mean picture there is no single period to reduce by, so the bands take the mean
    // cycle values of the two persons where the other pictures take a phase in days.
    const double a = n == 0 ? CycleAverage(days[0]) : days[0] % periods[n];
    const double b = n == 0 ? CycleAverage(days[1]) : days[1] % periods[n];
    // A box ends one pixel short of the step on either side. The background stays visible there
    // until the grid lines are drawn over it, so the bands must come before the grid.
    for (int d = 0; d < steps; ++d)
        pic.Box(g.L + d * g.S + 1, g.B + g.A, g.L + (d + 1) * g.S - 1, g.B - g.A,
                QColor(c(23, a, d), c(28, b, d), c(33, 1, d)), true);
    const StoredColor first = bio().CurveColors[size_t(colourIndex[n])];
    for (int p = 0; p < 2; ++p) {
        // The second person is told apart by subtracting 50 from the stored number as a whole. The
        // borrow runs through the bytes, so blue 0xFF0000 becomes 0xFEFFCE, a very light colour
        // and not a slightly darker blue.
        const QColor colour = toQColor(p == 0 ? first : StoredColor(first - 50));
        // Each day count is reduced by its period before the step is added, which does not change
        // the sine but has to be done in the same way as in the window, or the last digits could
        // move a pixel.
        const auto v = [&](int d) {
            const auto sine = [&](int period) { return std::sin(k(period) * (days[size_t(p)] % period + d)); };
            return n == 0 ? (sine(28) + sine(23) + sine(33)) / 3 : sine(periods[n]);
        };
        // A cycle curve is drawn three times, moved by -1, 0 and 1 pixel in both directions, which
        // makes it thick. The mean curve gets a single pass and stays thin.
        for (int shift : n == 0 ? std::vector<int>{0} : std::vector<int>{-1, 0, 1})
            for (int d = 1; d <= steps; ++d)
                pic.Line(g.L + (d - 1) * g.S + shift, g.B - g.A * v(d - 1) + shift, g.L + d * g.S + shift,
                         g.B - g.A * v(d) + shift, colour);
    }
    // The zero line, grid and borders come after the curves and lie on top of them. Changing the
    // order would change the pixels wherever they cross.
    const double right = g.L + steps * g.S;
    pic.Line(g.L, g.B, right, g.B, Qt::black);
    for (int d = 0; d <= steps; ++d)
        pic.Line(g.L + d * g.S, g.B + g.A, g.L + d * g.S, g.B - g.A, QColor(150, 150, 150));
    pic.DrawWidth = 2;
    pic.Line(g.L + (steps / 2) * g.S, g.B - g.A, g.L + (steps / 2) * g.S, g.B + g.A, Qt::black);
    pic.Line(g.L, g.B + g.A, right, g.B + g.A, Qt::black);
    pic.Line(g.L, g.B - g.A, right, g.B - g.A, Qt::black);
    // The text is printed last, from the upper left corner of the plot, so no line runs through
    // it.
    pic.CurrentX = g.L;
    pic.CurrentY = g.B - g.A;
    pic.setFontBold(true);
    pic.ForeColor = Qt::white;
    pic.Print(w->pictureText(n));
    return pic.image();
}
} // namespace

void TestSystem::compatPicturesDayByDay_data()
{
    QTest::addColumn<int>("daysAround");
    // An empty QSize is invalid, and the test then leaves the window at the size it opens with.
    QTest::addColumn<QSize>("outer"); // empty: the design size
    QTest::newRow("design size") << 0 << QSize();
    QTest::newRow("larger") << 0 << QSize(900, 700);
    QTest::newRow("more days") << 30 << QSize(1000, 600);
    QTest::newRow("days of 4 pixels") << 193 << QSize(1920, 1080);
}

void TestSystem::compatPicturesDayByDay()
{
    // Where a day step is a few pixels wide or more, every picture is the
    // one its drawing steps make, pixel for pixel.
    QFETCH(int, daysAround);
    QFETCH(QSize, outer);
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    // Set before the window opens, so the window works out its steps with this value from the
    // start.
    bio().DaysAround = int16_t(daysAround);
    FComp *w = openCompat(m_env->mainWindow());
    if (outer.isValid())
        ChildWindow::setOuterSize(w, outer);
    pick(w->Combo1, 0);
    pick(w->Combo2, 1);
    // The plain drawing is a fair reference only while a step is several pixels wide. Narrower
    // steps are drawn another way, which compatManyDaysByColumns covers.
    QVERIFY(w->chartGeometry().S >= 4);
    for (int n = 0; n < 4; ++n)
        QVERIFY2(w->Picture1[size_t(n)]->image() == plainCompatPicture(w, n), qPrintable(QString::number(n)));
}

void TestSystem::compatManyDaysByColumns()
{
    // Thousands of days in a picture: both persons' curves, the bands and
    // the borders stay in sight instead of a block of grid lines.
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    bio().DaysAround = 1000;
    FComp *w = openCompat(m_env->mainWindow());
    pick(w->Combo1, 0);
    pick(w->Combo2, 1);
    const FComp::Geometry g = w->chartGeometry();
    // Less than a pixel per step means that several days fall into one column. Drawing a grid line
    // for each of them would turn the plot grey.
    QVERIFY(g.S < 1);
    const QImage img = w->Picture1[1]->image();
    const QRgb first = qRgb(0, 0, 255);
    const QRgb second = qRgb(0xCE, 0xFF, 0xFE);
    const QRgb grey = qRgb(150, 150, 150);
    int firsts = 0, seconds = 0, greys = 0, plot = 0;
    // The loops stay inside the borders, which are two pixels thick and would otherwise be counted
    // with the plot.
    for (int y = g.B - g.A + 2; y < g.B + g.A - 1; ++y)
        for (int x = g.L + 2; x < RoundHalfEven(g.L + 2 * w->stepCount() * g.S) - 1; ++x) {
            const QRgb c = img.pixel(x, y);
            ++plot;
            firsts += c == first;
            seconds += c == second;
            greys += c == grey;
        }
    // Each person's colour has to fill more than a twentieth of the plot and grey less than a
    // fifth. These are loose limits on purpose: they catch a curve that is covered or a plot full
    // of grid lines without fixing the exact pixels.
    QVERIFY2(firsts > plot / 20 && seconds > plot / 20, qPrintable(QStringLiteral("%1 %2 of %3").arg(firsts).arg(seconds).arg(plot)));
    QVERIFY2(greys < plot / 5, qPrintable(QString::number(greys)));
    // The mean curves leave the bands in sight above and below them.
    const QImage mean = w->Picture1[0]->image();
    int meanBands = 0;
    for (int y = g.B - g.A + 2; y < g.B + g.A - 1; ++y)
        for (int x = g.L + 2; x < RoundHalfEven(g.L + 2 * w->stepCount() * g.S) - 1; ++x) {
            const QRgb c = mean.pixel(x, y);
            // The range from 115 to 140 spans the values a band channel can take. It is a range
            // and not three exact numbers, so a colour mixed from several days in one column still
            // counts.
            meanBands += qRed(c) >= 115 && qRed(c) <= 140 && qGreen(c) >= 115 && qGreen(c) <= 140
                         && qBlue(c) >= 115 && qBlue(c) <= 140;
        }
    QVERIFY2(meanBands > plot / 10, qPrintable(QStringLiteral("%1 of %2").arg(meanBands).arg(plot)));
    // The thick middle line and the texts.
    const int middle = RoundHalfEven(g.L + w->stepCount() * g.S);
    // Halfway between the zero line and the lower border, so the black found here belongs to the
    // vertical middle line and not to one of the horizontal ones.
    QCOMPARE(img.pixel(middle, g.B + g.A / 2), qRgb(0, 0, 0));
    QCOMPARE(w->pictureText(1), "Compatibilità fisica: " + CompatibilityText(w->compatibility().physical));
}

// --- system forecast -----------------------------------------------------------

void TestSystem::forecastOffsetZero()
{
    // A day count whose mean shows 9 and one where the mean changes sign
    // between the day before and the calculation date.
    int32_t nine = 0;
    // The smallest day count whose scaled mean is 9 is looked up and not written down, so the test
    // keeps to the formula itself. A person born that many days before the calculation date
    // reaches 9 on that very date.
    while (ScaledValue(CycleAverage(nine)) != 9)
        ++nine;
    int32_t turn = 1;
    // The product of two neighbouring days is positive while both have the same sign. The loop
    // therefore stops at the first day on which the sign differs from the day before or the mean
    // is exactly zero.
    while (CycleAverage(turn - 1) * CycleAverage(turn) > 0)
        ++turn;
    FProj *sys = openSystem();
    const DaySerial calc = bio().CalcDate;
    add(sys, QStringLiteral("Nove"), calc - nine);
    auto *w = new FPrevMed;
    QCOMPARE(w->windowTitle(), QStringLiteral("Previsione di sistema"));
    // Position 1 of the labels holds the maximum and position 0 the inversion. An offset of 0
    // shows that the search includes the calculation date and does not begin with the next day.
    QCOMPARE(w->Dates()[1]->text(), shortDate(calc));
    QCOMPARE(w->Days()[1]->text(), QStringLiteral("0"));
    delete w;

    // Nove has to leave before Svolta joins, because the forecast works on the mean of all members
    // and two persons would move the turning point.
    sys->TreeView1->setCurrentItem(sys->memberNode(QStringLiteral("Nove")));
    m_env->prompts().answerYes();
    sys->Command7_Click();
    add(sys, QStringLiteral("Svolta"), calc - turn);
    w = new FPrevMed;
    QCOMPARE(w->Dates()[0]->text(), shortDate(calc));
    QCOMPARE(w->Days()[0]->text(), QStringLiteral("0"));
    delete w;
}

void TestSystem::forecastNeverShowsMai()
{
    // Two members whose mean never reaches 9 within the searched days.
    int apart = 1;
    // A pair of persons is searched whose means cancel enough to miss 9. The search has an upper
    // end, and reaching it fails the test at once instead of testing with an unsuitable pair.
    for (; apart < 400; ++apart) {
        const std::vector<int32_t> days{1000, 1000 + apart};
        if (!ForecastOfSystemPlain(days).maximum)
            break;
    }
    QVERIFY(apart < 400);
    FProj *sys = openSystem();
    const DaySerial calc = bio().CalcDate;
    // Born 1000 and 1000 + apart days before the calculation date, the two members have exactly
    // the day counts tried in the loop, in the same order.
    add(sys, QStringLiteral("A"), calc - 1000);
    add(sys, QStringLiteral("B"), calc - 1000 - apart);
    FPrevMed w;
    QCOMPARE(w.Dates()[1]->text(), QStringLiteral("Mai"));
    QCOMPARE(w.Days()[1]->text(), QStringLiteral("Mai"));
    const SystemForecastDays expected = ForecastOfSystemPlain(w.dayCounts());
    QCOMPARE(w.found(), expected);
    // The inversion is an optional and is read without a check here, which needs the pair to have
    // one. The mean still changes its sign even though it does not climb to 9.
    QCOMPARE(w.Days()[0]->text(), QString::number(*expected.inversion));
}

void TestSystem::forecastOneMemberAgainstSingle()
{
    FProj *sys = openSystem();
    const DaySerial calc = bio().CalcDate;
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    FPrevMed w;
    const int32_t c = DayCount(serial(1981, 12, 25), calc);
    const ForecastDays single = searchForecast(c);
    // The search starts at the calculation date itself and the thresholds are 9 and -9.
    int32_t k = 0;
    // The expected result is counted out day by day: the loop compares each day with the day
    // before it and starts with the calculation date, so k may be 0.
    while (CycleAverage(c + k - 1) * CycleAverage(c + k) > 0)
        ++k;
    QCOMPARE(w.Days()[0]->text(), QString::number(k));
    // When the change falls on the calculation date itself the forecast for one person is not
    // compared, as its search need not start on the same day.
    if (k > 0)
        QCOMPARE(k, single.inversion);
    QCOMPARE(w.Dates()[0]->text(), shortDate(calc + k));
    int32_t m = 0;
    while (ScaledValue(CycleAverage(c + m)) != 9)
        ++m;
    QCOMPARE(w.Days()[1]->text(), QString::number(m));
    QCOMPARE(w.Dates()[1]->text(), shortDate(calc + m));
}

// --- system statistics ---------------------------------------------------------

namespace {
// Both statistics windows name their fields Text2 to Text5, so one helper reads either of them.
// Position 0 of the result is Text2, the physical value.
QStringList statTexts(QWidget *w)
{
    QStringList out;
    for (int i = 2; i <= 5; ++i)
        out << w->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i))->text();
    return out;
}
} // namespace

void TestSystem::statOneMemberAgainstSingle()
{
    FProj *sys = openSystem();
    for (const DaySerial birth : {serial(1981, 12, 25), serial(1975, 6, 5), serial(2003, 11, 30)}) {
        // The system is emptied before each person, one confirmed removal per round, so the mean
        // is taken over exactly one member and must equal that person's own values.
        while (bio().SystemCount > 0) {
            sys->TreeView1->setCurrentItem(sys->TreeView1->topLevelItem(0));
            m_env->prompts().answerYes();
            sys->Command7_Click();
        }
        add(sys, QStringLiteral("Uno"), birth);
        FStatMed med(*m_env->mainWindow());
        QCOMPARE(med.windowTitle(), QStringLiteral("Statistiche di sistema"));
        // The single person's window takes its day count from here, counted to the first day of
        // the graph span and not to the calculation date. It has to be set before the window is
        // built, as the constructor reads it.
        bio().StartDayNumber = DayCount(birth, bio().CalcDate - bio().GraphSpan);
        FStat single(*m_env->mainWindow());
        QCOMPARE(statTexts(&med), statTexts(&single));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(med.barTwips(i).top, single.barTwips(i).top);
            QCOMPARE(med.barTwips(i).height, single.barTwips(i).height);
            // The arrows are compared as pictures because the labels hold no other sign of their
            // direction.
            const auto arrow = [](QWidget *w, int k) {
                return w->findChild<QLabel *>(QStringLiteral("Image1_%1").arg(k))->pixmap().toImage();
            };
            QCOMPARE(arrow(&med, i), arrow(&single, i));
        }
    }
}

void TestSystem::statOppositeValuesCancel()
{
    // Day counts 1 and 22: physical phases opposite within the 23-day cycle.
    FProj *sys = openSystem();
    // Since 1 + 22 = 23, the second person stands as far before the end of the cycle as the first
    // stands after its beginning. The sines are equal with opposite signs and their mean is zero.
    const DaySerial calc = bio().CalcDate;
    add(sys, QStringLiteral("A"), calc - 1);
    add(sys, QStringLiteral("B"), calc - 22);
    FStatMed w(*m_env->mainWindow());
    QCOMPARE(statTexts(&w)[0], QStringLiteral("0"));
    // The two sines are rounded separately, so their sum may miss zero by a trace. The value is
    // checked against a tolerance, while the text shown must be a plain "0" without a sign.
    QVERIFY(std::abs(w.shown().today[0]) < 1e-12);
    QVERIFY(w.barTwips(1).height < 1e-9);
}

void TestSystem::statKeepsItsDate()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno"), serial(1975, 6, 5));
    sys->Command[6]->click();
    // From 15 to 20 March are five days. The window opened before the change keeps its old day
    // counts and the one opened after it has counts five higher for both members, with the two
    // windows standing side by side.
    m_env->prompts().answerText(QStringLiteral("20/03/2024"));
    sys->Command[3]->click();
    sys->Command[6]->click();
    const QList<FStatMed *> windows = windowsOf<FStatMed>(m_env->mainWindow());
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Statistiche di sistema"));
    QCOMPARE(windows[1]->dayCounts()[0] - windows[0]->dayCounts()[0], 5);
    QCOMPARE(windows[1]->dayCounts()[1] - windows[0]->dayCounts()[1], 5);
}

// --- system average graph --------------------------------------------------------

namespace {
FGrphMed *openGraph(MDIForm1 *main)
{
    auto *w = new FGrphMed;
    main->addChild(w, false);
    w->show();
    return w;
}

// The row range includes both ends, and a negative toRow means down to the last row. Colours must
// match exactly, so a blended pixel would not be counted.
int countColour(const QImage &img, QRgb colour, int fromRow = 0, int toRow = -1)
{
    int n = 0;
    for (int y = fromRow; y < (toRow < 0 ? img.height() : toRow + 1); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);
} // namespace

void TestSystem::graphOneMemberAgainstSingle()
{
    FProj *sys = openSystem();
    const DaySerial birth = serial(1981, 12, 25);
    add(sys, QStringLiteral("Anna"), birth);
    FGrphMed *w = openGraph(m_env->mainWindow());
    QCOMPARE(w->windowTitle(), QStringLiteral("Grafico di sistema"));
    QVERIFY(w->drawn());
    const CurveGeometry g = w->graphGeometry();
    QCOMPARE(g.L, 0);
    // The zero line lies one amplitude below the upper edge, so the plot starts at the top of the
    // picture, and with L at 0 also at its left edge.
    QCOMPARE(g.M, g.A);
    QCOMPARE(w->memberDays(), std::vector<int32_t>{DayCount(birth, bio().CalcDate - 20)});

    // The single person's picture at the same geometry: every curve pixel of
    // it is there too; only the bars differ (unrounded channels here).
    PictureBox reference;
    // The reference is drawn by the routine for a single person, on a picture with the same size,
    // background and font and with the geometry of the system graph. Differences can then only
    // come from the drawing.
    reference.setBounds(0, 0, w->Picture->width(), w->Picture->height());
    reference.setBackColor(w->Picture->BackColor);
    reference.setDrawFont(w->Picture->drawFont());
    CurveGraphOptions options;
    options.firstDate = bio().CalcDate - 20;
    DrawCurveGraph(&reference, g, options, curveDays(PersonCurves(w->memberDays()[0]), g.N));
    const QImage ref = reference.image();
    const QImage got = w->Picture->image();
    int curvePixels = 0;
    int mismatches = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb c = ref.pixel(x, y);
            // Only pixels that carry a curve colour in the reference are compared, which leaves
            // out the bars, whose colours are known to differ.
            if (c == Blue || c == Red || c == Green || c == Yellow) {
                ++curvePixels;
                mismatches += got.pixel(x, y) != c;
            }
        }
    // Without a minimum number the test would also pass on an empty reference. The next check then
    // allows fewer than one curve pixel in a hundred to differ.
    QVERIFY(curvePixels > 500);
    QVERIFY2(mismatches * 100 < curvePixels, qPrintable(QString::number(mismatches)));

    // A bar's colour follows the unrounded values: cell 5, above the bottom border.
    const SystemSeries plain = SystemMeanSeriesPlain(w->memberDays(), 2 * g.N + 1);
    // Here the value goes in unrounded, so a channel can take every shade from 115 at -1 to 140 at
    // 1, where the compatibility bands know three.
    const auto ch = [](double v) { return RoundHalfEven((v + 10) * 255 / 20); };
    bool checked = false;
    for (int i = 0; i < 2 * g.N && !checked; ++i) {
        // The sample is taken close to the lower border. A curve near -1 at either end of the cell
        // would pass through that spot, so cells with a value below -0.8 are skipped and the first
        // one left is used.
        if (std::min({plain.values[0][size_t(i)], plain.values[1][size_t(i)], plain.values[2][size_t(i)],
                      plain.values[3][size_t(i)], plain.values[0][size_t(i + 1)], plain.values[1][size_t(i + 1)],
                      plain.values[2][size_t(i + 1)], plain.values[3][size_t(i + 1)]})
            < -0.8)
            continue;
        const int x = RoundHalfEven(g.x(i) + g.S / 2);
        QCOMPARE(QColor(got.pixel(x, g.M + g.A - 3)),
                 QColor(ch(plain.values[0][size_t(i)]), ch(plain.values[1][size_t(i)]), ch(plain.values[2][size_t(i)])));
        checked = true;
    }
    QVERIFY(checked);
}

void TestSystem::graphHalfPeriodApart()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("A"), serial(1981, 12, 25));
    // Fourteen days are half of the 28-day cycle, so the emotional values of the two members
    // cancel on every day shown.
    add(sys, QStringLiteral("B"), serial(1981, 12, 25) + 14);
    FGrphMed *w = openGraph(m_env->mainWindow());
    const CurveGeometry g = w->graphGeometry();
    const QImage img = w->Picture->image();
    // The emotional curve (red) runs along the zero line.
    QVERIFY(countColour(img, Red) > 50);
    // Counting red in five rows around the zero line and in the whole picture must give the same
    // number: no red pixel lies elsewhere.
    QCOMPARE(countColour(img, Red, g.M - 2, g.M + 2), countColour(img, Red));
    // The bars' green channel is the formula's own result on the unrounded mean.
    const SystemSeries plain = SystemMeanSeriesPlain(w->memberDays(), 2 * g.N + 1);
    for (int i : {3, 11, 27}) {
        QVERIFY(std::abs(plain.values[1][size_t(i)]) < 1e-12);
        const int x = RoundHalfEven(g.x(i) + g.S / 2);
        const int green = qGreen(img.pixel(x, g.M + g.A - 3));
        // A mean of zero scales to 127.5, exactly between two shades, so a trace of rounding error
        // in the mean can decide between 127 and 128. The expected value is computed from the same
        // mean for that reason and not written as a number.
        QCOMPARE(green, RoundHalfEven((plain.values[1][size_t(i)] + 10) * 255 / 20));
    }
}

void TestSystem::graphWithoutMembersAndTooLow()
{
    FProj *sys = openSystem();
    add(sys, QStringLiteral("A"), serial(1981, 12, 25));
    FGrphMed *w = openGraph(m_env->mainWindow());
    QVERIFY(countColour(w->Picture->image(), Yellow) > 0);
    sys->TreeView1->setCurrentItem(sys->memberNode(QStringLiteral("A")));
    m_env->prompts().answerYes();
    sys->Command7_Click();
    // The graph does not notice the removal by itself. The resize makes it redraw, and at that
    // point it reads the members anew.
    ChildWindow::setOuterSize(w, ChildWindow::outerSize(w) + QSize(20, 20));
    QImage img = w->Picture->image();
    for (QRgb c : {Blue, Red, Green, Yellow})
        QCOMPARE(countColour(img, c), 0);
    // The black lines are still there, so a system without members shows an empty grid and not an
    // empty picture.
    QVERIFY(countColour(img, qRgb(0, 0, 0)) > 0);
    // The system closed as well: still no failure.
    CloseSystem(*m_env->mainWindow());
    ChildWindow::setOuterSize(w, ChildWindow::outerSize(w) + QSize(5, 5));
    QVERIFY(ChildWindow::isOpen(w));
    // Too low for a positive amplitude: nothing drawn.
    ChildWindow::frameOf(w)->setMinimumSize(0, 0);
    ChildWindow::setOuterSize(w, QSize(300, 20));
    QVERIFY(ChildWindow::outerSize(w).height() * Twips::perPixelY() < 400);
    QVERIFY(!w->drawn());
    img = w->Picture->image();
    // A window too low to draw shows a bare picture: the lines that were there before the resize
    // have to be gone as well.
    QCOMPARE(countColour(img, qRgb(0, 0, 0)), 0);
}

void TestSystem::graphZoomAndMove()
{
    FProj *sys = openSystem();
    const std::vector<DaySerial> births{serial(1981, 12, 25), serial(1975, 3, 2), serial(2001, 8, 19)};
    for (size_t i = 0; i < births.size(); ++i)
        add(sys, QString(QChar('A' + int(i))), births[i]);
    // Adding members does not set the flag, but the test ends by checking it, so it starts from a
    // known value.
    bio().BioModified = false;
    const DaySerial calc = bio().CalcDate;
    FGrphMed *w = openGraph(m_env->mainWindow());
    ChildWindow::setOuterSize(w, QSize(700, 400));
    const QImage documented = w->Picture->image();
    // The expected day counts for a plot whose first day lies offset days from the calculation
    // date, one per member in the order of the entries.
    const auto firstDays = [&](int offset) {
        std::vector<int32_t> days;
        for (DaySerial b : births)
            days.push_back(DayCount(b, calc + offset));
        return days;
    };
    const auto send = [w](QEvent &&event) { QApplication::sendEvent(w->Picture, &event); };
    const QPoint middle(w->Picture->width() / 2, w->Picture->height() / 2);

    // A notch in: 16 days on each side.
    send(QWheelEvent(QPointF(middle), QPointF(w->Picture->mapToGlobal(middle)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    QCOMPARE(w->graphGeometry().N, 16);
    QCOMPARE(w->memberDays(), firstDays(-16));
    // Zooming changes what the view shows but not the span the window was set up with, which Home
    // needs to find its way back.
    QCOMPARE(w->halfSpan(), 20);

    // Dragged five days to the left: the period lies five days later.
    const CurveGeometry g = w->graphGeometry();
    const int from = RoundHalfEven(g.x(20));
    const int to = RoundHalfEven(g.x(15));
    const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint at(x, middle.y());
        send(QMouseEvent(type, QPointF(at), QPointF(w->Picture->mapToGlobal(at)), button, held, Qt::NoModifier));
    };
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // A release names the button that was let go but lists none as held, as the window system
    // reports it.
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w->view()->pan(), 5);
    // With 16 days before it the calculation date sat at index 16. Moving the period five days
    // later puts it at 11, and the first day drawn lies 11 days before it.
    QCOMPARE(w->graphGeometry().calcIndex(), 11);
    QCOMPARE(w->memberDays(), firstDays(-11));

    // The tool tip of a day: the members' means, as the state of a system
    // takes them, written as the graph window's menu writes a person's.
    const int day = 7;
    // Day 7 of the plot is -16 + 5 + 7 = -4 days from the calculation date, which is 11 March
    // 2024. Zoom and shift both enter the sum, so an error in either shows up in the text.
    const int32_t offset = -16 + 5 + day;
    const auto mean = [&](auto value) {
        return ScaledValue(SystemMean(bio(), offset, value));
    };
    const QString expected = QStringList{
        QStringLiteral("Giorno ") + shortDate(calc + offset),
        QStringLiteral("Fisico: %1").arg(mean([](int32_t d) { return CycleValue(23, d); })),
        QStringLiteral("Emotivo: %1").arg(mean([](int32_t d) { return CycleValue(28, d); })),
        QStringLiteral("Intellettivo: %1").arg(mean([](int32_t d) { return CycleValue(33, d); })),
        QStringLiteral("Media: %1").arg(mean([](int32_t d) { return CycleAverage(d); })),
    }.join(QLatin1Char('\n'));
    const int x = RoundHalfEven(w->graphGeometry().x(day));
    QCOMPARE(w->dayToolTip(x), expected);
    const QPoint at(x, middle.y());
    // Besides the text itself the event path is tested: a help event sent to the picture has to
    // bring up the tool tip with the same content.
    send(QHelpEvent(QEvent::ToolTip, at, w->Picture->mapToGlobal(at)));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), expected);
    QToolTip::hideText();

    // Ctrl + "-" zooms out, Home brings back the documented picture.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier);
    QApplication::sendEvent(w, &minus);
    // Zooming out gives 20 days again but keeps the shift of five, so the picture still differs
    // from the first one. Home resets both.
    QCOMPARE(w->graphGeometry().N, 20);
    QCOMPARE(w->view()->pan(), 5);
    QVERIFY(w->Picture->image() != documented);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(w, &home);
    QCOMPARE(w->memberDays(), firstDays(-20));
    QCOMPARE(w->Picture->image(), documented);
    // Zoom and shift belong to the window alone. Neither the calculation date nor the number of
    // days in the state changes, and looking around does not count as a modification to be saved.
    QCOMPARE(bio().CalcDate, calc);
    QCOMPARE(bio().DaysAround, int16_t(0));
    QVERIFY(!bio().BioModified);
}

void TestSystem::graphDayWidthFits_data()
{
    QTest::addColumn<int>("daysAround");
    QTest::addColumn<int>("width");
    // A width of 0 stands for no resize, so the window keeps the size it opens with.
    QTest::newRow("default") << 0 << 0;
    QTest::newRow("wide window") << 0 << 900;
    QTest::newRow("many days") << 180 << 0;
    QTest::newRow("very many days") << 1500 << 700;
}

void TestSystem::graphDayWidthFits()
{
    QFETCH(int, daysAround);
    QFETCH(int, width);
    FProj *sys = openSystem();
    add(sys, QStringLiteral("A"), serial(1981, 12, 25));
    bio().DaysAround = int16_t(daysAround);
    FGrphMed *w = openGraph(m_env->mainWindow());
    if (width)
        ChildWindow::setOuterSize(w, QSize(width, 400));
    const CurveGeometry g = w->graphGeometry();
    // The number set by the user is added to the basic 20 days on each side: 180 makes 200, which
    // is 400 cells across the picture.
    QCOMPARE(g.N, 20 + daysAround);
    QVERIFY(g.S > 0);
    // The last day line has to lie within the picture; a width rounded up for each cell would add
    // up and push it out on the right.
    QVERIFY2(g.right() <= w->Picture->width(), qPrintable(QString::number(g.right())));
    // Where the whole-pixel width from the outer size fits, it is kept.
    const double wholePixel = RoundHalfEven(ChildWindow::outerSize(w).width() / (2.0 * g.N));
    if (wholePixel >= 1 && wholePixel * 2 * g.N <= w->Picture->width() - 1)
        QCOMPARE(g.S, wholePixel);
    else
        QCOMPARE(g.S, (w->Picture->width() - 1) / (2.0 * g.N));
}

void TestSystem::graphResizeAndBack()
{
    // The series kept across resizes draws the same picture again, and a
    // change of the members reaches the next redraw.
    FProj *sys = openSystem();
    add(sys, QStringLiteral("A"), serial(1981, 12, 25));
    add(sys, QStringLiteral("B"), serial(1975, 6, 5));
    // A longer period gives the series more days to hold, so a part computed wrongly after the
    // resize has more room to show.
    bio().DaysAround = 300;
    FGrphMed *w = openGraph(m_env->mainWindow());
    const QSize size = ChildWindow::outerSize(w);
    const QImage before = w->Picture->image();
    ChildWindow::setOuterSize(w, size + QSize(120, 60));
    QVERIFY(w->Picture->image() != before);
    ChildWindow::setOuterSize(w, size);
    QCOMPARE(w->Picture->image(), before);

    add(sys, QStringLiteral("C"), serial(1990, 2, 2));
    // The detour over one extra pixel is needed to make the window redraw at its old size, since
    // setting a size it already has would bring no resize.
    ChildWindow::setOuterSize(w, size + QSize(1, 0));
    ChildWindow::setOuterSize(w, size);
    QCOMPARE(w->memberDays().size(), size_t(3));
    // A window opened now can have nothing left over from before, so its picture is the measure
    // for the one that has lived through the changes.
    FGrphMed *fresh = openGraph(m_env->mainWindow());
    ChildWindow::setOuterSize(fresh, size);
    QVERIFY(w->Picture->image() != before);
    QCOMPARE(w->Picture->image(), fresh->Picture->image());

    // A member joins while the window is too low to draw: the next redraw
    // still computes the series for the members it shows.
    add(sys, QStringLiteral("D"), serial(2001, 7, 7));
    ChildWindow::frameOf(w)->setMinimumSize(0, 0);
    // D has joined and the resize leads to a window that cannot draw. If the members were noted as
    // handled at this point without their series being computed, the next drawing would still show
    // the old curves.
    ChildWindow::setOuterSize(w, QSize(size.width(), 20));
    QVERIFY(!w->drawn());
    ChildWindow::setOuterSize(w, size);
    // The second window was opened before D joined, so it needs the same detour to take him in
    // before the two are compared.
    ChildWindow::setOuterSize(fresh, size + QSize(1, 0));
    ChildWindow::setOuterSize(fresh, size);
    QCOMPARE(w->Picture->image(), fresh->Picture->image());
}

// --- help buttons and closing ----------------------------------------------------

void TestSystem::helpAndClose()
{
    MDIForm1 *main = m_env->mainWindow();
    FProj *sys = openSystem();
    add(sys, QStringLiteral("Anna"), serial(1981, 12, 25));
    sys->Command[9]->click();
    QCOMPARE(m_env->helpRequests().last(), QStringLiteral("Ondara.qch::/Sistemi.html"));

    QPointer<FComp> comp = openCompat(main);
    comp->Command2->click();
    QCOMPARE(m_env->helpRequests().last(), QStringLiteral("Ondara.qch::/3compat.html"));
    // Enter closes the compatibility window.
    ChildWindow::bringToFront(comp);
    QTest::keyClick(comp, Qt::Key_Return);
    flushDeletes();
    QVERIFY(!comp);

    // The system statistics and the forecast share the names of their buttons, Command2 for help
    // and Command1 for closing, so one lambda tests both. The guard must be null at the end, which
    // shows that closing also deletes the window.
    const auto helpOf = [&](QWidget *w, const char *topic) {
        main->addChild(w, true);
        w->show();
        QPointer<QWidget> guard = w;
        w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QCOMPARE(m_env->helpRequests().last(), QString::fromLatin1(topic));
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        flushDeletes();
        QVERIFY(!guard);
    };
    helpOf(new FStatMed(*m_env->mainWindow()), "Ondara.qch::/2stato.html");
    helpOf(new FPrevMed, "Ondara.qch::/2prev.html");
}

// --- the main window's system commands --------------------------------------------

namespace {
// The dialog is found by its object name among the widgets. The result is null if none of that
// name exists or if it is of another class.
FIns *inputDialog()
{
    return qobject_cast<FIns *>(findWidget(QStringLiteral("FIns")));
}

// Types a person into the input dialog the system window opened and confirms.
void typePerson(const QString &name, const QString &birth)
{
    FIns *ins = inputDialog();
    QVERIFY(ins);
    // Text3 takes the name and Text1 the birth date. Text2, the calculation date, is not touched
    // here, so a test that needs another date fills it in before calling this. Confirming closes
    // the dialog, and flushDeletes removes it so that the next search cannot find the old one.
    ins->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(name);
    ins->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(birth);
    ins->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    flushDeletes();
}
} // namespace

void TestSystem::systemRoundTripThroughTheWindow()
{
    MDIForm1 *main = m_env->mainWindow();
    main->mnuNuovoSistema_Click();
    FProj *w = FProj::current();
    QVERIFY(w);
    QCOMPARE(main->panelText(2), QStringLiteral("0 bioritmi nel sistema"));
    w->Command[1]->click();
    typePerson(QStringLiteral("Anna"), QStringLiteral("25/12/1981"));
    w->Command[1]->click();
    typePerson(QStringLiteral("Bruno"), QStringLiteral("05/06/1975"));
    QCOMPARE(bio().SystemCount, int16_t(2));
    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    // A person who comes through the dialog marks the system as modified, in contrast to a bare
    // call of Aggiungi.
    QVERIFY(bio().BioModified);
    // No view opened for them: they joined the system.
    QCOMPARE(windowsOf<FGrph>(main).size(), 0);

    const QString typed = m_env->path(QStringLiteral("famiglia"));
    // The system has no path yet, so the ordinary save command has to ask for one and then behaves
    // like saving under a new name.
    m_env->prompts().answerFile(typed);
    main->mnuSalvaSistema_Click();
    QCOMPARE(bio().SystemFilePath, typed + ".osy");
    QVERIFY(!bio().BioModified);
    QCOMPARE(main->panelText(1), "Nome: " + typed + ".osy");

    m_env->prompts().clear();
    // After saving, one answer is enough: the question about unsaved data must not appear.
    m_env->prompts().answerYes();
    main->mnuChiudiSistema_Click();
    flushDeletes();
    QVERIFY(!bio().SystemOpen);
    QVERIFY(!FProj::current());
    QCOMPARE(m_env->prompts().texts(), QStringList{CloseQuestion});

    m_env->prompts().clear();
    m_env->prompts().answerFile(typed + ".osy");
    main->mnuApriSistema_Click();
    w = FProj::current();
    QVERIFY(w);
    QCOMPARE(m_env->prompts().shown().front().text, QStringLiteral("Ondaric Files (*.osy) | *.osy"));
    // The members come back in the order and with the dates in which they were saved; the state
    // had been emptied by closing, so they can only stem from the file.
    QCOMPARE(bio().SystemEntries,
             (std::vector<SystemEntry>{{QStringLiteral("Anna"), serial(1981, 12, 25)},
                                       {QStringLiteral("Bruno"), serial(1975, 6, 5)}}));
    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    QCOMPARE(w->TreeView1->topLevelItem(1)->text(0), QStringLiteral("Bioritmo di Bruno"));
    QVERIFY(w->Command[5]->isEnabled());
    QCOMPARE(main->panelText(1), "Nome: " + typed + ".osy");
    QCOMPARE(main->panelText(2), QStringLiteral("2 bioritmi nel sistema"));
    // Saved on the same day: no question about the date.
    QCOMPARE(m_env->prompts().texts(), QStringList());
}

// The input dialog writes the calculation date before the system window
// sees the name; when the name is refused the panels still show the date the
// system now has.
void TestSystem::refusedPersonStillShowsTheDate()
{
    MDIForm1 *main = m_env->mainWindow();
    main->mnuNuovoSistema_Click();
    FProj *w = FProj::current();
    QVERIFY(w);
    w->Command[1]->click();
    typePerson(QStringLiteral("Anna"), QStringLiteral("25/12/1981"));
    w->Command[1]->click();
    // The new date is typed before the name is confirmed and both travel in the same dialog. The
    // name is refused, yet the date is taken over.
    inputDialog()->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("01/01/2030"));
    m_env->prompts().clear();
    typePerson(QStringLiteral("Anna"), QStringLiteral("05/06/1975"));
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Esiste già un bioritmo relativo a questo nome. Nessuna azione compiuta.")});
    QCOMPARE(bio().SystemCount, int16_t(1));
    QCOMPARE(shortDate(bio().CalcDate), QStringLiteral("01/01/2030"));
    // Checking the panel matters because the refusal ends the adding early, and a panel refreshed
    // only after a successful addition would go on showing the old date.
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 01/01/2030"));
}

// Closing a biorhythm leaves no calculation date; a new system started
// afterwards is calculated for today, and its status bar and member views
// say so. The biorhythm gone is an opened file, or the member that the
// last system saved as a file (closing that system closes it too).
void TestSystem::newSystemAfterABiorhythmIsDatedToday_data()
{
    QTest::addColumn<bool>("afterASystem");
    QTest::newRow("after an opened biorhythm") << false;
    QTest::newRow("after a system") << true;
}

void TestSystem::newSystemAfterABiorhythmIsDatedToday()
{
    QFETCH(bool, afterASystem);
    MDIForm1 *main = m_env->mainWindow();
    if (afterASystem) {
        main->mnuNuovoSistema_Click();
        FProj *w = FProj::current();
        add(w, QStringLiteral("Carla"), serial(1990, 9, 14));
        w->TreeView1->setCurrentItem(w->memberNode(QStringLiteral("Carla")));
        m_env->prompts().answerFile(m_env->path(QStringLiteral("carla.bio")));
        // Saving the member as a file makes Carla the current person. That leaves a biorhythm in
        // the state besides the system, and closing the system has to clear both.
        w->Command13_Click();
        QCOMPARE(bio().PersonName, QStringLiteral("Carla"));
        // The member joined through Aggiungi and was saved to a file of her own, neither of which
        // marks the system as modified, so closing asks one question.
        m_env->prompts().answerYes();
        main->mnuChiudiSistema_Click();
    } else {
        setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2024, 3, 15));
        const QString path = m_env->path(QStringLiteral("anna.bio"));
        QVERIFY(SaveBioFile(path));
        // The state is emptied before the file is opened, so that the biorhythm present afterwards
        // is the one read from the file.
        bio() = BiorhythmState{};
        QVERIFY(main->OpenBioFile(path));
        // "&Nuovo sistema" asks to close it first.
        m_env->prompts().answerYes();
    }
    flushDeletes();

    // Days later, the user starts a new system.
    Os::setToday(QDate(2024, 4, 2));
    main->mnuNuovoSistema_Click();
    QCOMPARE(bio().PersonName, QString());
    FProj *w = FProj::current();
    QVERIFY(w);
    QCOMPARE(bio().CalcDate, serial(2024, 4, 2));
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 02/04/2024"));
    // Taking today's date is no change of the user's.
    QVERIFY(!bio().BioModified);
    add(w, QStringLiteral("Bruno"), serial(1975, 6, 5));
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 02/04/2024"));
    w->TreeView1_NodeClick(viewNode(w, QStringLiteral("Bruno"), 0));
    const QList<FGrph *> graphs = windowsOf<FGrph>(main);
    QCOMPARE(graphs.size(), 1);
    // The member's graph starts 20 days before 2 April, so the new date has reached the view
    // windows and not just the status bar.
    QCOMPARE(graphs[0]->firstDrawnDay(), DayCount(serial(1975, 6, 5), serial(2024, 4, 2) - 20));
}

void TestSystem::systemFromTheCommandLine()
{
    // This file carries the calculation date of 1 January 2020 and further numbers after it. The
    // second of them, -3, comes back as DaysAround, so a negative number has to be accepted there.
    const QString path = m_env->writeFile(
        QStringLiteral("vecchio.osy"),
        "2\r\n\"Anna\",#1981-12-25#\r\n\"Bruno\",#1975-06-05#\r\n#2020-01-01#\r\n2\r\n-3\r\n16711680\r\n255\r\n"
        "65280\r\n65535\r\n255\r\n65280\r\n65535\r\n");
    // The answer has to be waiting before the main window starts, because the question about the
    // old date is asked during the start.
    m_env->prompts().answerNo();
    // The path is handed over with quotation marks around it, and these must be removed before the
    // file is opened; SystemFilePath is then compared with the bare path.
    MDIForm1 *main = m_env->startMainWindow({"\"" + path + "\""});
    FProj *w = FProj::current();
    QVERIFY(w);
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("La data di calcolo è diversa da quella di oggi. Si desidera aggiornarla?")});
    QCOMPARE(bio().CalcDate, serial(2020, 1, 1));
    QCOMPARE(bio().DaysAround, int16_t(-3));
    QCOMPARE(bio().SystemFilePath, path);
    QCOMPARE(w->TreeView1->topLevelItemCount(), 2);
    QCOMPARE(main->panelText(3), QStringLiteral("Data in esame per il calcolo: 01/01/2020"));
    QVERIFY(!main->fastStartWindow());
    // Declining the update keeps the date from the file, so the state still equals the file and
    // needs no saving. Accepting it makes the two differ, which the second half checks.
    QVERIFY(!bio().BioModified);

    // Yes moves the date to today and marks the system modified.
    m_env->prompts().clear();
    m_env->prompts().answerYes();
    CloseSystem(*m_env->mainWindow());
    QVERIFY(main->OpenSystemFile(path));
    QCOMPARE(bio().CalcDate, serial(2024, 3, 15));
    QVERIFY(bio().BioModified);
}

void TestSystem::invalidSystemFileChangesNothing()
{
    // The file begins with a person where the number of members should stand. It must be refused
    // before anything in the state is touched, so that no half-opened system remains.
    const QString path = m_env->writeFile(QStringLiteral("rotto.osy"), "\"Anna\",#1981-12-25#\r\n");
    MDIForm1 *main = m_env->mainWindow();
    m_env->prompts().answerFile(path);
    main->mnuApriSistema_Click();
    QCOMPARE(m_env->prompts().texts(), QStringList{"Il file " + path + " non contiene un sistema valido."});
    QCOMPARE(m_env->prompts().titles().last(), QStringLiteral("Errore"));
    QVERIFY(!bio().SystemOpen);
    QVERIFY(!FProj::current());
    QVERIFY(main->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled());
}

void TestSystem::existingBiorhythmJoins()
{
    setPerson(QStringLiteral("Carla"), QDate(1990, 9, 14), QDate(2021, 5, 5));
    // The number 7 is saved with the biorhythm to show what joining takes from such a file: the
    // person, but neither the number of days nor the calculation date of 2021.
    bio().DaysAround = 7;
    const QString bioPath = m_env->path(QStringLiteral("carla.bio"));
    QVERIFY(SaveBioFile(bioPath));
    bio() = BiorhythmState{};
    MDIForm1 *main = m_env->startMainWindow();
    m_env->prompts().clear();
    main->mnuNuovoSistema_Click();
    FProj *w = FProj::current();
    const DaySerial calc = bio().CalcDate;
    m_env->prompts().answerFile(bioPath);
    w->Command[2]->click();
    // Opening a biorhythm normally replaces the current state. From within a system only its name
    // and birth date are added to the members.
    QCOMPARE(bio().SystemEntries, (std::vector<SystemEntry>{{QStringLiteral("Carla"), serial(1990, 9, 14)}}));
    QCOMPARE(bio().CalcDate, calc);
    QCOMPARE(bio().DaysAround, int16_t(0));
    QVERIFY(bio().BioModified);
    // Opening it again is refused as a duplicate; a cancelled dialog still marks the system.
    m_env->prompts().clear();
    // The same file leads to the same name, so the ordinary rule about duplicates applies to
    // persons read from a file too.
    m_env->prompts().answerFile(bioPath);
    w->Command[2]->click();
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Esiste già un bioritmo relativo a questo nome. Nessuna azione compiuta.")});
    QCOMPARE(bio().SystemCount, int16_t(1));
}

void TestSystem::exitWithASystem()
{
    MDIForm1 *main = m_env->mainWindow();
    // Declining keeps the system open even while the main window closes.
    main->mnuNuovoSistema_Click();
    add(FProj::current(), QStringLiteral("Anna"), serial(1981, 12, 25));
    m_env->prompts().answerNo();
    // The result false tells the caller to keep the main window. One No must be enough to stop the
    // whole ending of the program, and the system has to be untouched afterwards.
    QVERIFY(!main->handleCloseRequest(true));
    QVERIFY(!main->programEnded());
    QVERIFY(bio().SystemOpen);
    QVERIFY(FProj::current());

    // An empty system with something unsaved asks too.
    FProj::current()->TreeView1->setCurrentItem(FProj::current()->memberNode(QStringLiteral("Anna")));
    m_env->prompts().clear();
    m_env->prompts().answerYes().answerNo();
    // Removing the last member leaves an empty system that is marked as modified, which is the
    // case wanted for the next question.
    FProj::current()->Command7_Click();
    QCOMPARE(bio().SystemCount, int16_t(0));
    // Drops the answer that the removal had no use for; left in the queue it would be taken for
    // the next question.
    m_env->prompts().clear();
    m_env->prompts().answerNo();
    main->mnuEsci_Click();
    QCOMPARE(m_env->prompts().texts(), QStringList{CloseQuestion});
    QVERIFY(!main->programEnded());

    // An empty, unmodified system ends at once, without questions.
    bio().BioModified = false;
    m_env->prompts().clear();
    main->mnuEsci_Click();
    QVERIFY(main->programEnded());
    QCOMPARE(m_env->prompts().shown().size(), size_t(0));
    QVERIFY(!bio().SystemOpen);
}

void TestSystem::sharedSystemWindows()
{
    MDIForm1 *main = m_env->mainWindow();
    main->mnuNuovoSistema_Click();
    FProj *w = FProj::current();
    QCOMPARE(main->sharedWindow(Host::Shared::System, false), w);
    w->Command[8]->click();
    FComp *comp = qobject_cast<FComp *>(main->sharedWindow(Host::Shared::Compat, false));
    QVERIFY(comp);
    w->Command[8]->click();
    // A second click has to bring up the same window instead of creating another, so the pointers
    // are compared.
    QCOMPARE(main->sharedWindow(Host::Shared::Compat, false), comp);
    w->Command[10]->click();
    QVERIFY(main->sharedWindow(Host::Shared::OptionsHub, false));
    // The compatibility window stays open when the system closes.
    m_env->prompts().answerYes();
    main->mnuChiudiSistema_Click();
    QVERIFY(ChildWindow::isOpen(comp));
    // "Aprire un sistema" of the fast-start window starts a new system.
    main->mnuProcedureGuidate_Click();
    QWidget *fast = main->fastStartWindow();
    QVERIFY(fast);
    QWidget *frame2 = fast->findChild<QWidget *>(QStringLiteral("Frame2"));
    // The click goes to the middle of the frame, which acts as a button in this window.
    QTest::mouseClick(frame2, Qt::LeftButton, {}, frame2->rect().center());
    // The system need not be open when the click returns, so the check is repeated while events
    // are processed until it holds or the time runs out.
    QTRY_VERIFY(bio().SystemOpen);
    QVERIFY(FProj::current());
    QCOMPARE(bio().SystemCount, int16_t(0));
    // The toolbar's "Esporta" exports the system while one is open.
    m_env->prompts().clear();
    main->toolbarButton(QStringLiteral("Esporta"))->trigger();
    // The toolbar has one export button for both modes. The notice recorded first belongs to the
    // export of a system, which shows the path that was taken.
    QVERIFY(m_env->prompts().texts().value(0).startsWith(QStringLiteral("Durante l'esportazione")));
}

// --- screenshots (only when ONDARA_SCREENSHOTS names a folder) ------------------

void TestSystem::screenshots()
{
    const QString folder = qEnvironmentVariable("ONDARA_SCREENSHOTS");
    // Skipping keeps an ordinary run from writing pictures, and the result lists the test as
    // skipped and not as passed.
    if (folder.isEmpty())
        QSKIP("ONDARA_SCREENSHOTS is not set");
    MDIForm1 *main = m_env->mainWindow();
    main->resize(1200, 950);
    FProj *sys = openSystem();
    bio().CalcDate = serial(2024, 3, 15);
    add(sys, QStringLiteral("Anna Rossi"), serial(1981, 12, 25));
    add(sys, QStringLiteral("Bruno Bianchi"), serial(1975, 6, 5));
    add(sys, QStringLiteral("Carla Verdi"), serial(1990, 9, 14));
    sys->TreeView1->expandItem(sys->memberNode(QStringLiteral("Anna Rossi")));
    sys->TreeView1->setCurrentItem(sys->memberNode(QStringLiteral("Bruno Bianchi")));
    // The picture takes in the frame with its title bar where there is one, and the widget alone
    // otherwise. The short wait lets pending layout and paint events run before the grab.
    const auto save = [&](QWidget *w, const QString &name) {
        QWidget *frame = ChildWindow::frameOf(w) ? static_cast<QWidget *>(ChildWindow::frameOf(w)) : w;
        QTest::qWait(50);
        frame->grab().save(folder + QLatin1Char('/') + name);
    };
    const QStringList tabs{"system-tab-bioritmi.png", "system-tab-esportazioni.png", "system-tab-opzioni.png"};
    for (int i = 0; i < 3; ++i) {
        sys->TabStrip1->setCurrentIndex(i);
        // The slot is called after the index is set so that the frames match the tab in the
        // picture, whichever of the two calls switches them.
        sys->TabStrip1_Click(i);
        save(sys, tabs[i]);
    }
    sys->TabStrip1->setCurrentIndex(0);
    sys->TabStrip1_Click(0);
    FComp *comp = openCompat(main);
    pick(comp->Combo1, 0);
    pick(comp->Combo2, 1);
    save(comp, QStringLiteral("compat.png"));
    ChildWindow::close(comp);
    sys->Command[5]->click();
    sys->Command[6]->click();
    sys->Command[4]->click();
    // The order of the windows does not matter, since each is recognised by its object name and
    // saved under a fixed file name.
    for (QMdiSubWindow *f : main->mdiArea()->subWindowList()) {
        const QString name = f->widget()->objectName();
        if (name == QLatin1String("FGrphMed")) {
            save(f->widget(), QStringLiteral("system-graph.png"));
            // Zoomed out by two notches and dragged ten days into the future.
            auto *graph = static_cast<FGrphMed *>(f->widget());
            graph->view()->zoomOut();
            graph->view()->zoomOut();
            graph->view()->moveTo(10);
            save(graph, QStringLiteral("system-graph-zoomed.png"));
            // Brings the graph back to its starting view, so the picture of the whole main window
            // taken at the end shows it unzoomed.
            graph->view()->goHome();
        }
        else if (name == QLatin1String("FStatMed"))
            save(f->widget(), QStringLiteral("system-stat.png"));
        else if (name == QLatin1String("FPrevMed"))
            save(f->widget(), QStringLiteral("system-forecast.png"));
    }
    sys->TreeView1_NodeClick(viewNode(sys, QStringLiteral("Anna Rossi"), 0));
    // For an empty list value(0) gives null, and the picture is then left out. The forecast
    // further down uses constFirst, which needs at least one window in the list.
    if (FGrph *graph = windowsOf<FGrph>(main).value(0)) {
        // Zoomed out by three notches, the period moved a month into the past.
        for (int i = 0; i < 3; ++i)
            graph->view()->zoomOut();
        graph->view()->moveTo(-30);
        save(graph, QStringLiteral("graph-zoomed.png"));
    }
    sys->TreeView1_NodeClick(viewNode(sys, QStringLiteral("Anna Rossi"), 3));
    save(windowsOf<FPrev>(main).constFirst(), QStringLiteral("member-forecast.png"));
    main->grab().save(folder + QStringLiteral("/system-main.png"));
}

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestSystem)
#include "test_system.moc"
