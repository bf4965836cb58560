// The input dialog, the state of the day, the forecasts, the fast-start
// window and the About box, driven as a user drives them.

#include "tests/testsupport.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "guide/fabout.h"
#include "guide/ffaststart.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/twips.h"
#include "shell/fins.h"
#include "shell/mdiform1.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace {

// InputError is expected word for word for an empty name as well as for an unreadable or
// impossible date, so a prompt's text alone doesn't tell which field was refused.
const QString InputError = QStringLiteral(
    "Nome non presente o formato date errato. Possibili date sono 25/12/1981 o 13 Nov 1945 o "
    "05-06-85");
// QuoteError belongs only to the double quote. An apostrophe in a name is accepted, as the
// "apostrophe" row of insAcceptsInput_data shows.
const QString QuoteError = QStringLiteral("Il nome non può contenere il carattere \".");

// Runs the deletions that closing a window schedules.
void flushDeletes()
{
    // Qt holds back deletions asked for with deleteLater until control returns to an event loop,
    // and a test function runs outside one. Passing DeferredDelete explicitly delivers them now.
    // Without this call a closed window would still exist and each QVERIFY(!w) after a close would
    // fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks a control up by object name at every depth below the window. A wrong name or a wrong
// control type gives null, and the helpers below use the result at once, so the warning is printed
// first to tell which name was asked for.
template<typename T>
T *child(QWidget *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

// Reads line edits only. For the captions of labels, buttons and check boxes the tests call child
// with the matching type.
QString text(QWidget *window, const QString &name)
{
    return child<QLineEdit>(window, name)->text();
}

// Uses the button's own click(), which emits its signals synchronously, so whatever the handler
// does directly is finished on return. Deletions it schedules still need flushDeletes.
void click(QWidget *window, const QString &name)
{
    child<QPushButton>(window, name)->click();
}

// The image an arrow shows, for comparison with the main window's list.
QImage arrow(QWidget *window, int i)
{
    // Converted to QImage because images compare by pixel content, which lets an arrow be matched
    // against listImage without both sharing one pixmap.
    return child<QLabel>(window, QStringLiteral("Image1_%1").arg(i))->pixmap().toImage();
}

// The main window must be running, since the list is reached through its static instance; init
// sees to that before each test.
QImage listImage(int n)
{
    return MDIForm1::instance()->listImage(n).toImage();
}

// Gives the state window chosen values, as its load does from the cycles.
class StatProbe : public FStat
{
public:
    using FStat::FStat;
    using FStat::showValues;
};

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus
// "_data", whose rows it feeds in one at a time. The functions init and cleanup run around every
// row, so each row has its own environment and main window and no row may rely on what another
// left behind. Most tests open a window, drive it by control name, then check the shared state
// from bio(), the recorded prompts and the stored settings.
class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insRefusesInput_data();
    void insRefusesInput();
    void insAcceptsInput_data();
    void insAcceptsInput();
    void insEnterConfirms();
    void insCalculationDate_data();
    void insCalculationDate();
    void insCheckBoxesSetFlagsAtOnce();
    void insCancelChangesNothing();
    void insTabOrder();

    void statValuesAndBars_data();
    void statValuesAndBars();
    void statTrend_data();
    void statTrend();
    void statWindow_data();
    void statWindow();
    void statKeepsItsDayCount();

    void forecastSearch_data();
    void forecastSearch();
    void forecastWindow_data();
    void forecastWindow();

    void fastStartStoresTheBox_data();
    void fastStartStoresTheBox();
    void fastStartShowsTheStoredChoice();
    void fastStartClosesWhenDeactivated();
    void fastStartChoices();
    void fastStartCentred();
    void fastStartSurvivesAQuestion();

    void aboutTexts();
    void buttons_data();
    void buttons();

private:
    // Opens a window inside the main window, as a child window of it. The constructor is chosen at
    // compile time: types that can be built from a Host get the main window, the others are
    // default-constructed. It must be "if constexpr", because the branch not taken would not
    // compile for some of the types.
    template<typename T>
    T *open(bool fixedSize = true)
    {
        T *w = nullptr;
        if constexpr (std::is_constructible_v<T, Host &>)
            w = new T(*m_env->mainWindow());
        else
            w = new T;
        m_env->mainWindow()->addChild(w, fixedSize);
        w->show();
        return w;
    }
    FIns *fillInput(const QString &name, const QString &birth, const QString &calc);

    // Exists only between init and cleanup, so helpers that use it may be called from a running
    // test only.
    std::unique_ptr<TestEnv> m_env;
};

// Builds the environment afresh for every test row.
void TestWindows::init()
{
    m_env = std::make_unique<TestEnv>();
    // Must be written before the main window starts: with the setting at FALSE, start-up brings no
    // fast-start window that could take the activation or mix with the ones the tests create.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"),
                     QStringLiteral("FALSE"));
    m_env->startMainWindow();
    // Drops anything recorded during start-up, so tests can compare the whole list of prompts with
    // exactly what they caused.
    m_env->prompts().clear();
}

// Destroys the environment right after each row, instead of leaving it to the next init, where the
// new one would be built while the old one still existed.
void TestWindows::cleanup()
{
    m_env.reset();
}

// Opens the input dialog and types into it without confirming. The control numbers don't follow
// the argument order: the name goes to Text3, the birth date to Text1 and the calculation date to
// Text2, where it replaces the date the dialog filled in.
FIns *TestWindows::fillInput(const QString &name, const QString &birth, const QString &calc)
{
    auto *w = open<FIns>();
    child<QLineEdit>(w, QStringLiteral("Text3"))->setText(name);
    child<QLineEdit>(w, QStringLiteral("Text1"))->setText(birth);
    child<QLineEdit>(w, QStringLiteral("Text2"))->setText(calc);
    return w;
}

// --- input dialog -------------------------------------------------------------

void TestWindows::insRefusesInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name") << "" << "25/12/1981" << "15/03/2024" << InputError;
    // A name made only of blanks counts as empty, because blanks around a name are removed before
    // it is used.
    QTest::newRow("blank name") << "    " << "25/12/1981" << "15/03/2024" << InputError;
    QTest::newRow("31 February birth") << "Anna" << "31/02/2020" << "15/03/2024" << InputError;
    // Both dates are checked against the calendar: 31/02/2020 has the right format but no such day
    // exists, even in a leap year.
    QTest::newRow("31 February calc") << "Anna" << "25/12/1981" << "31/02/2020" << InputError;
    QTest::newRow("no birth date") << "Anna" << "" << "15/03/2024" << InputError;
    QTest::newRow("words") << "Anna" << "ieri" << "15/03/2024" << InputError;
    QTest::newRow("quote") << "Anna \"Nina\" Rossi" << "25/12/1981" << "15/03/2024" << QuoteError;
    // The quote is left after the blanks around it are trimmed, so this name is not empty and gets
    // the quote message, not the general one.
    QTest::newRow("lone quote") << " \" " << "25/12/1981" << "15/03/2024" << QuoteError;
    QTest::newRow("bad date wins over quote") << "Anna \"Nina\"" << "31/02/2020" << "15/03/2024"
                                              << InputError;
}

// Confirms bad input and expects one message with no other effect. The state is copied beforehand,
// because bio() gives access to the live object and comparing that with itself would prove
// nothing.
void TestWindows::insRefusesInput()
{
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(QString, calc);
    QFETCH(QString, message);

    const BiorhythmState before = bio();
    QPointer<FIns> w = fillInput(name, birth, calc);
    click(w, QStringLiteral("Command2"));
    flushDeletes();

    // Comparing whole lists also proves that a single message was shown, even in the row where
    // both a date and the name are wrong.
    QCOMPARE(m_env->prompts().texts(), QStringList{message});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore")});
    // Nothing written, and the dialog stays open with what was typed.
    QCOMPARE(bio().PersonName, before.PersonName);
    QCOMPARE(bio().BirthDate, before.BirthDate);
    QCOMPARE(bio().CalcDate, before.CalcDate);
    QCOMPARE(bio().BioModified, false);
    // The QPointer turns null when its dialog is deleted. As the scheduled deletions have already
    // run, a non-null pointer here means that the dialog was never closed.
    QVERIFY(w);
    QVERIFY(ChildWindow::frameOf(w)->isVisible());
    QCOMPARE(text(w, QStringLiteral("Text3")), name);
    QCOMPARE(text(w, QStringLiteral("Text1")), birth);
    QCOMPARE(text(w, QStringLiteral("Text2")), calc);
}

void TestWindows::insAcceptsInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QDate>("birthDate");
    QTest::addColumn<QDate>("calcDate");

    QTest::newRow("slashes") << "Mario Rossi" << "25/12/1981" << "15/03/2024" << "Mario Rossi"
                             << QDate(1981, 12, 25) << QDate(2024, 3, 15);
    QTest::newRow("month name") << "Mario Rossi" << "13 Nov 1945" << "01/01/2000"
                                << "Mario Rossi" << QDate(1945, 11, 13) << QDate(2000, 1, 1);
    // Dates are read day first and the two-digit year 85 becomes 1985, so 05-06-85 is 5 June 1985,
    // not 6 May. Birth and calculation on the same day are allowed and give a day count of 0.
    QTest::newRow("dashes, two-digit year") << "Mario Rossi" << "05-06-85" << "05-06-85"
                                            << "Mario Rossi" << QDate(1985, 6, 5)
                                            << QDate(1985, 6, 5);
    QTest::newRow("blanks around the name") << "   Anna Maria  " << "25/12/1981" << "15/03/2024"
                                            << "Anna Maria" << QDate(1981, 12, 25)
                                            << QDate(2024, 3, 15);
    QTest::newRow("apostrophe") << "Gianni D'Amico" << "25/12/1981" << "15/03/2024"
                                << "Gianni D'Amico" << QDate(1981, 12, 25) << QDate(2024, 3, 15);
    // A calculation date before the birth is valid input. Here the day count is -365, and the
    // start day below becomes -365 minus the graph span.
    QTest::newRow("calculation before birth") << "Mario" << "25/12/1981" << "25/12/1980"
                                              << "Mario" << QDate(1981, 12, 25)
                                              << QDate(1980, 12, 25);
}

// Confirms good input and follows it from the dialog through the shared state to the main window,
// then checks that the dialog has gone.
void TestWindows::insAcceptsInput()
{
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(QString, calc);
    QFETCH(QString, storedName);
    QFETCH(QDate, birthDate);
    QFETCH(QDate, calcDate);

    bio().AutoGraph = false; // no view: this is about the dialog alone
    QPointer<FIns> w = fillInput(name, birth, calc);
    click(w, QStringLiteral("Command2"));
    flushDeletes();

    QCOMPARE(m_env->prompts().shown().size(), size_t(0));
    QCOMPARE(bio().PersonName, storedName);
    // The state holds dates as serial numbers, so the expected QDate is converted with the same
    // function that setPerson-style code uses elsewhere in these tests.
    QCOMPARE(bio().BirthDate, serialFromDate(birthDate));
    QCOMPARE(bio().CalcDate, serialFromDate(calcDate));
    QCOMPARE(bio().BioModified, true);
    // The main window took over: day count and status bar.
    QCOMPARE(bio().StartDayNumber, int32_t(birthDate.daysTo(calcDate) - bio().GraphSpan));
    QCOMPARE(m_env->mainWindow()->panelText(1), QStringLiteral("Nome: ") + storedName);
    QVERIFY(!w);
}

// Return and keypad Enter send different key codes, so each is tried once and from a different
// field. The first press fails on the empty name and leaves the dialog open, which lets the second
// press confirm the same dialog after the name is filled in.
void TestWindows::insEnterConfirms()
{
    QPointer<FIns> w = fillInput(QString(), QStringLiteral("25/12/1981"), QStringLiteral("15/03/2024"));
    QLineEdit *name = child<QLineEdit>(w, QStringLiteral("Text3"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(m_env->prompts().texts(), QStringList{InputError});

    bio().AutoGraph = false;
    name->setText(QStringLiteral("Mario"));
    QTest::keyClick(child<QLineEdit>(w, QStringLiteral("Text1")), Qt::Key_Enter);
    flushDeletes();
    QVERIFY(!w);
    QCOMPARE(bio().PersonName, QStringLiteral("Mario"));
}

void TestWindows::insCalculationDate_data()
{
    QTest::addColumn<QDate>("calcDate");
    QTest::addColumn<QString>("shown");

    // TestEnv's today is 15 March 2024.
    QTest::newRow("no calculation date") << QDate() << "15/03/2024";
    QTest::newRow("a calculation date") << QDate(2000, 1, 2) << "02/01/2000";
}

// Covers both sources of the date: the value the dialog shows on opening and the one Command1 puts
// in. The birth date and name fields start empty in either case.
void TestWindows::insCalculationDate()
{
    QFETCH(QDate, calcDate);
    QFETCH(QString, shown);

    // A stored date of 0 means that no calculation date has been chosen; the dialog then offers
    // today's date.
    bio().CalcDate = calcDate.isValid() ? serialFromDate(calcDate) : 0;
    FIns *w = open<FIns>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Inserimento"));
    QCOMPARE(text(w, QStringLiteral("Text2")), shown);
    QCOMPARE(text(w, QStringLiteral("Text1")), QString());
    QCOMPARE(text(w, QStringLiteral("Text3")), QString());

    // Today is changed after the dialog has opened, so the button passes only if it asks for the
    // date at the moment of the click.
    Os::setToday(QDate(2031, 7, 4));
    click(w, QStringLiteral("Command1"));
    QCOMPARE(text(w, QStringLiteral("Text2")), QStringLiteral("04/07/2031"));
}

// The numbers of the check boxes don't follow the order of their captions: Check1 is the graph,
// Check4 the week, Check2 the statistics and Check3 the forecasts. The flags start out mixed, so a
// box wired to the wrong flag shows up.
void TestWindows::insCheckBoxesSetFlagsAtOnce()
{
    bio().AutoGraph = true;
    bio().AutoWeek = false;
    bio().AutoStats = true;
    bio().AutoForecast = false;

    QPointer<FIns> w = fillInput(QStringLiteral("Mario"), QStringLiteral("25/12/1981"),
                                 QStringLiteral("15/03/2024"));
    auto box = [&](const char *name) { return child<QCheckBox>(w, QString::fromLatin1(name)); };
    QCOMPARE(box("Check1")->text(), QStringLiteral("Disegna grafico"));
    QCOMPARE(box("Check4")->text(), QStringLiteral("Disegna stato settimanale"));
    QCOMPARE(box("Check2")->text(), QStringLiteral("Calcola statistiche"));
    QCOMPARE(box("Check3")->text(), QStringLiteral("Calcola previsioni"));
    QVERIFY(box("Check1")->isChecked());
    QVERIFY(!box("Check4")->isChecked());
    QVERIFY(box("Check2")->isChecked());
    QVERIFY(!box("Check3")->isChecked());

    // Each click reaches its own flag before anything is confirmed.
    box("Check1")->click();
    QCOMPARE(bio().AutoGraph, false);
    box("Check2")->click();
    QCOMPARE(bio().AutoStats, false);
    box("Check3")->click();
    QCOMPARE(bio().AutoForecast, true);
    box("Check4")->click();
    QCOMPARE(bio().AutoWeek, true);
    // Clicked a second time to prove that the flag also goes back, and to leave the forecasts as
    // the only choice still on for the confirmation below.
    box("Check4")->click();
    QCOMPARE(bio().AutoWeek, false);

    // Confirming opens only the forecasts.
    click(w, QStringLiteral("Command2"));
    flushDeletes();
    QVERIFY(!w);
    QVERIFY(m_env->mainWindow()->forecastWindow(false));
    QVERIFY(!m_env->mainWindow()->graphWindow(false));
    QVERIFY(!m_env->mainWindow()->weekWindow(false));
    QVERIFY(!m_env->mainWindow()->statWindow(false));

    // The next dialog starts from the same choice.
    FIns *next = open<FIns>();
    QVERIFY(!child<QCheckBox>(next, QStringLiteral("Check1"))->isChecked());
    QVERIFY(child<QCheckBox>(next, QStringLiteral("Check3"))->isChecked());
}

// Cancelling must leave an existing biorhythm untouched, so a person is set first; with an empty
// state, a dialog that cleared everything would pass unnoticed.
void TestWindows::insCancelChangesNothing()
{
    setPerson(QStringLiteral("Anna"), QDate(1970, 5, 1), QDate(2024, 3, 1));
    const BiorhythmState before = bio();
    QPointer<FIns> w = fillInput(QStringLiteral("Mario"), QStringLiteral("25/12/1981"),
                                 QStringLiteral("15/03/2024"));
    QCOMPARE(child<QPushButton>(w, QStringLiteral("Command3"))->text(), QStringLiteral("&Annulla"));
    click(w, QStringLiteral("Command3"));
    flushDeletes();

    QVERIFY(!w);
    QVERIFY(m_env->prompts().shown().empty());
    QCOMPARE(bio().PersonName, before.PersonName);
    QCOMPARE(bio().BirthDate, before.BirthDate);
    QCOMPARE(bio().CalcDate, before.CalcDate);
    QCOMPARE(bio().StartDayNumber, before.StartDayNumber);
    QCOMPARE(bio().BioModified, before.BioModified);
}

// Walks Qt's focus chain from the name field and compares the names in it with the order the Tab
// key should follow.
void TestWindows::insTabOrder()
{
    FIns *w = open<FIns>();
    const QStringList expected{"Text3",    "Text1",  "Text2",  "Command1", "Command2", "Command3",
                               "Check1",   "Check3", "Check2", "Command4", "Check4"};
    QStringList chain;
    QWidget *start = child<QWidget>(w, QStringLiteral("Text3"));
    QWidget *next = start;
    // The chain is circular, so the walk ends on returning to the start; the limit of 20 names is
    // a second stop. The test comes after the body because the walk begins on the very widget that
    // ends it.
    do {
        // The chain also contains widgets that Tab passes over, such as labels; these are left out
        // of the comparison.
        if (next->focusPolicy() & Qt::TabFocus)
            chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && chain.size() < 20);
    // Only the first eleven entries are compared, so further controls may follow them in the chain
    // without failing the test.
    QCOMPARE(chain.mid(0, expected.size()), expected);
    QVERIFY(child<QPushButton>(w, QStringLiteral("Command2"))->isDefault());
    // The blanks between the two sentences of the frame's note are kept.
    QVERIFY(child<QLabel>(w, QStringLiteral("Label3"))->text().contains(
        QStringLiteral("una data.        Sarà comunque")));
}

// --- state of the day -------------------------------------------------------------

void TestWindows::statValuesAndBars_data()
{
    QTest::addColumn<double>("value"); // ten times a cycle value
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");

    // One unit is 84 twips; the zero line is at 1080.
    QTest::newRow("2.5 shows 2, bar 2.5 units") << 2.5 << "2" << 870.0 << 210.0;
    QTest::newRow("3.5 shows 4") << 3.5 << "4" << 786.0 << 294.0;
    QTest::newRow("9.5 shows 10, bar short of the top") << 9.5 << "10" << 282.0 << 798.0;
    // A negative bar starts at the zero line and grows downwards, so its top stays at 1080 and
    // only the height, 9.5 * 84 = 798, depends on the value.
    QTest::newRow("-9.5 hangs below") << -9.5 << "-10" << 1080.0 << 798.0;
    QTest::newRow("-2.5 shows -2") << -2.5 << "-2" << 1080.0 << 210.0;
    QTest::newRow("zero has no height") << 0.0 << "0" << 1080.0 << 0.0;
    QTest::newRow("full scale") << 10.0 << "10" << 240.0 << 840.0;
}

// Gives all four values the same number, so every text box and bar must follow one rule. The boxes
// run from Text2 to Text5 while the bars run from 1 to 4, hence the i + 1.
void TestWindows::statValuesAndBars()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(double, top);
    QFETCH(double, height);

    auto *w = open<StatProbe>();
    w->showValues({value, value, value, value}, {0, 0, 0, 0});
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(text(w, QStringLiteral("Text%1").arg(i + 1)), shown);
        QCOMPARE(w->barTwips(i).top, top);
        QCOMPARE(w->barTwips(i).height, height);
        // On screen the bar runs from its top to its bottom, each rounded to pixels.
        const QRect bar = child<QWidget>(w, QStringLiteral("Shape1_%1").arg(i))->geometry();
        QCOMPARE(bar.top(), Twips::toPixelsY(top));
        // Compares the lower edge and not the height: rounding the height by itself could put the
        // bar a pixel off the zero line. It adds top and height because QRect::bottom() lies one
        // pixel higher.
        QCOMPARE(bar.top() + bar.height(), Twips::toPixelsY(top + height));
    }
}

void TestWindows::statTrend_data()
{
    QTest::addColumn<double>("previous");
    QTest::addColumn<double>("today");
    QTest::addColumn<int>("image");

    // An unchanged value gets the rising arrow, so only a real fall shows image 2.
    QTest::newRow("equal") << 3.2 << 3.2 << 1;
    QTest::newRow("rose") << -1.0 << 2.0 << 1;
    // Both values would be shown as 2, yet the arrow falls: the comparison uses the exact values,
    // not the rounded ones.
    QTest::newRow("fell") << 2.0 << 1.999 << 2;
}

void TestWindows::statTrend()
{
    QFETCH(double, previous);
    QFETCH(double, today);
    QFETCH(int, image);

    // If the two images were equal, every arrow comparison would pass whichever arrow was shown.
    QVERIFY2(listImage(1) != listImage(2), "the rising and falling arrows must differ");
    auto *w = open<StatProbe>();
    w->showValues({today, today, today, today}, {previous, previous, previous, previous});
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(arrow(w, i), listImage(image));
}

void TestWindows::statWindow_data()
{
    QTest::addColumn<int>("daysFromBirth");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<double>("physicalTop");
    QTest::addColumn<double>("physicalHeight");
    QTest::addColumn<QList<int>>("arrows");

    // 23 days: the physical cycle is back at 0 and rose from the day before;
    // the intellectual one is still falling.
    QTest::newRow("23 days after birth") << 23 << QStringList{"0", "-9", "-9", "-6"} << 1080.0
                                         << 0.0 << QList<int>{1, 1, 2, 1};
    // Before birth the day count is negative and the cycles run backwards.
    QTest::newRow("10 days before birth") << -10 << QStringList{"-4", "-8", "-9", "-7"} << 1080.0
                                          << 10 * -CycleValue(23, -10) * 84
                                          << QList<int>{2, 2, 2, 2};
}

// Goes through the normal load, from the stored dates to the cycle values, where statValuesAndBars
// hands the values over directly.
void TestWindows::statWindow()
{
    QFETCH(int, daysFromBirth);
    QFETCH(QStringList, shown);
    QFETCH(double, physicalTop);
    QFETCH(double, physicalHeight);
    QFETCH(QList<int>, arrows);

    const QDate birth(2000, 1, 1);
    setPerson(QStringLiteral("Anna"), birth, birth.addDays(daysFromBirth));
    auto *w = open<FStat>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Stato Odierno"));
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(text(w, QStringLiteral("Text%1").arg(i + 1)), shown[i - 1]);
        QCOMPARE(arrow(w, i), listImage(arrows[i - 1]));
    }
    QCOMPARE(w->barTwips(1).top, physicalTop);
    // QCOMPARE allows doubles a relative error only, which is no tolerance at all against 0. On
    // day 23 the cycle must therefore be exactly 0, not a tiny remainder of the sine.
    QCOMPARE(w->barTwips(1).height, physicalHeight);
    QCOMPARE(child<QWidget>(w, QStringLiteral("Shape1_1"))->height() > 0, physicalHeight > 0);
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label4"))->text(), QStringLiteral("Stato intellettivo:"));
}

// The window fixes its day count when it opens, and Aggiorna draws from that. If it read the
// shared start day again it would draw day 123, which is day 8 of the physical cycle, and show 8
// instead of 0.
void TestWindows::statKeepsItsDayCount()
{
    const QDate birth(2000, 1, 1);
    setPerson(QStringLiteral("Anna"), birth, birth.addDays(23));
    auto *w = open<FStat>();
    bio().StartDayNumber += 100; // another person selected later
    w->Aggiorna();
    QCOMPARE(text(w, QStringLiteral("Text2")), QStringLiteral("0"));
}

// --- forecasts --------------------------------------------------------------------

void TestWindows::forecastSearch_data()
{
    QTest::addColumn<int>("calcDay");
    QTest::addColumn<int>("inversion");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("minimum");

    // Day 0: every cycle starts at 0, so the mean is exactly 0 and the sign
    // change is found on the next day.
    QTest::newRow("birth date, mean 0") << 0 << 1 << 6 << 385;
    // Day 7 shows 10 itself, day 14 is a sign change, day 386 shows -10:
    // the calculation day is never reported, the next occurrence is.
    QTest::newRow("maximum on the day") << 7 << 7 << 365 << 378;
    // Results are distances from the calculation day, not day numbers: from day 14 the next sign
    // change is 14 days on, at day 28, and the maximum 358 days on, at day 372.
    QTest::newRow("inversion on the day") << 14 << 14 << 358 << 371;
    QTest::newRow("minimum on the day") << 386 << 7 << 908 << 529;
    // The mean of day 372 is 0.95088 (shown 10), that of day 15323 is 0.94837,
    // the highest mean below 0.95 of the whole common period (shown 9).
    QTest::newRow("0.95 is a maximum") << 371 << 9 << 1 << 14;
    // The next day, 15323, would give 1 if it counted, but 9.4837 rounds to 9. The search goes on
    // to day 15322 + 392 = 15714.
    QTest::newRow("just below 0.95 is not") << 15322 << 8 << 392 << 14;
    // The search runs across the birth date without a break: -100 + 106 is day 6, the same maximum
    // the birth date row finds.
    QTest::newRow("before birth") << -100 << 9 << 106 << 93;
    QTest::newRow("day before birth") << -1 << 1 << 7 << 386;
}

// Tests the search without a window, so a failure here points to the arithmetic and one in
// forecastWindow alone points to the display.
void TestWindows::forecastSearch()
{
    QFETCH(int, calcDay);
    QFETCH(int, inversion);
    QFETCH(int, maximum);
    QFETCH(int, minimum);

    const ForecastDays found = searchForecast(calcDay);
    QCOMPARE(found.inversion, inversion);
    QCOMPARE(found.maximum, maximum);
    QCOMPARE(found.minimum, minimum);
}

void TestWindows::forecastWindow_data()
{
    QTest::addColumn<int>("daysFromBirth");
    QTest::addColumn<QStringList>("days");  // Text4, Text5, Text6
    QTest::addColumn<QStringList>("dates"); // Text1, Text2, Text3

    QTest::newRow("calculation on the birth date")
        << 0 << QStringList{"1", "6", "385"}
        << QStringList{"sabato 26 dicembre 1981", "giovedì 31 dicembre 1981",
                       "venerdì 14 gennaio 1983"};
    QTest::newRow("just below 0.95") << 15322 << QStringList{"8", "392", "14"}
                                     << QStringList{"venerdì 15 dicembre 2023",
                                                    "giovedì 2 gennaio 2025",
                                                    "giovedì 21 dicembre 2023"};
    // The dates are counted from the calculation date, not from the birth: 100 days before 25
    // December 1981 is 16 September, and 9 days later is 25 September.
    QTest::newRow("before birth") << -100 << QStringList{"9", "106", "93"}
                                  << QStringList{"venerdì 25 settembre 1981",
                                                 "giovedì 31 dicembre 1981",
                                                 "venerdì 18 dicembre 1981"};
}

// Each forecast fills two boxes, the number of days in Text4 to Text6 and the matching date in
// Text1 to Text3, so one index k serves both rows.
void TestWindows::forecastWindow()
{
    QFETCH(int, daysFromBirth);
    QFETCH(QStringList, days);
    QFETCH(QStringList, dates);

    const QDate birth(1981, 12, 25);
    setPerson(QStringLiteral("Anna"), birth, birth.addDays(daysFromBirth));
    auto *w = open<FPrev>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Previsioni"));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(text(w, QStringLiteral("Text%1").arg(k + 4)), days[k]);
        QCOMPARE(text(w, QStringLiteral("Text%1").arg(k + 1)), dates[k]);
    }
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label3"))->text(),
             QStringLiteral("Prossimo minimo (Media = -10):"));
}

// --- fast start -------------------------------------------------------------------

void TestWindows::fastStartStoresTheBox_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("stored");

    QTest::newRow("TRUE kept") << "TRUE" << true << false << "TRUE";
    QTest::newRow("TRUE unchecked") << "TRUE" << true << true << "FALSE";
    // Only the exact upper-case TRUE ticks the box. Closing then writes the state of the box, so a
    // stored "true" turns into FALSE even though nobody touched it.
    QTest::newRow("lower-case true") << "true" << false << false << "FALSE";
    QTest::newRow("lower-case true, checked") << "true" << false << true << "TRUE";
    QTest::newRow("FALSE") << "FALSE" << false << false << "FALSE";
}

// Opens the window on a given setting, toggles the box or leaves it, closes, and checks what was
// stored.
void TestWindows::fastStartStoresTheBox()
{
    QFETCH(QString, setting);
    QFETCH(bool, checked);
    QFETCH(bool, toggle);
    QFETCH(QString, stored);

    // The box shows the stored setting, not the value read at start-up.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), setting);
    // Set to TRUE in every row, so the rows that expect an unticked box fail if the window takes
    // this value instead of the stored setting.
    bio().FastStartSetting = QStringLiteral("TRUE");
    QPointer<FFastStart> w = new FFastStart(*m_env->mainWindow());
    QCOMPARE(w->windowTitle(), QStringLiteral("Ondara Procedure guidate"));
    QCOMPARE(w->parentWidget(), static_cast<QWidget *>(m_env->mainWindow()));
    w->show();
    auto *box = child<QCheckBox>(w, QStringLiteral("Check1"));
    QCOMPARE(box->text(), QStringLiteral("Mostra questa finestra al prossimo avvio"));
    QCOMPARE(box->isChecked(), checked);
    if (toggle)
        box->click();
    auto *close = child<QPushButton>(w, QStringLiteral("Command1"));
    QCOMPARE(close->text(), QStringLiteral("Chiudi"));
    QVERIFY(close->isDefault());
    close->click();
    flushDeletes();

    QVERIFY(!w);
    QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")), stored);
    // Closing stores the setting; the value read at start-up stays.
    QCOMPARE(bio().FastStartSetting, QStringLiteral("TRUE"));
}

// Every showing starts from what the last one stored, also within one run.
void TestWindows::fastStartShowsTheStoredChoice()
{
    MDIForm1 *main = m_env->mainWindow();
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QString());
    bio().FastStartSetting = QStringLiteral("TRUE");
    // The first pass unticks the box; the second must find it unticked, and by closing without a
    // click must store FALSE again for the third.
    for (const bool expected : {true, false, false}) {
        main->mnuProcedureGuidate_Click();
        QPointer<FFastStart> w = main->fastStartWindow();
        QVERIFY(w);
        auto *box = child<QCheckBox>(w, QStringLiteral("Check1"));
        QCOMPARE(box->isChecked(), expected);
        if (expected)
            box->click();
        child<QPushButton>(w, QStringLiteral("Command1"))->click();
        flushDeletes();
        QVERIFY(!w);
        QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")),
                 QStringLiteral("FALSE"));
    }
}

// Losing the activation must do the same as the close button: store the box and delete the window.
void TestWindows::fastStartClosesWhenDeactivated()
{
    MDIForm1 *main = m_env->mainWindow();
    main->activateWindow();
    // The main window has to be active first; otherwise the later change of activation might not
    // happen and the wait below would run out.
    QVERIFY(QTest::qWaitForWindowActive(main));
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("TRUE"));
    main->mnuProcedureGuidate_Click();
    QPointer<FFastStart> w = main->fastStartWindow();
    QVERIFY(w);
    // The tool window counts as active with its parent: wait for its own activation.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
    child<QCheckBox>(w, QStringLiteral("Check1"))->click();

    // Clicking on the main window takes the focus away.
    main->activateWindow();
    // Activation changes arrive through the event loop, so the check is repeated while events are
    // processed. It accepts a window that is hidden but not yet deleted, which flushDeletes then
    // finishes.
    QTRY_VERIFY(!w || !w->isVisible());
    flushDeletes();
    QVERIFY(!w);
    QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")),
             QStringLiteral("FALSE"));
}

// Clicks on the frames and on the pictures and labels inside them, since a user may hit any of
// these and each must start the same command.
void TestWindows::fastStartChoices()
{
    MDIForm1 *main = m_env->mainWindow();
    const auto clickOn = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); };
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("TRUE"));

    // The compatibility frame is there but does nothing.
    QPointer<FFastStart> w = new FFastStart(*m_env->mainWindow());
    w->show();
    QVERIFY(!child<QWidget>(w, QStringLiteral("Frame3"))->isEnabled());
    clickOn(child<QWidget>(w, QStringLiteral("Label3")));
    QVERIFY(w && w->isVisible());
    w->close();
    flushDeletes();

    // Any part of the first frame starts a new biorhythm: the input dialog.
    for (const char *name : {"Frame1", "Image1_0", "Image1_3", "Label1"}) {
        QPointer<FFastStart> fast = new FFastStart(*m_env->mainWindow());
        fast->show();
        clickOn(child<QWidget>(fast, QString::fromLatin1(name)));
        // Delivers whatever the click has queued. A plain call like this leaves deferred deletions
        // waiting outside an event loop, so flushDeletes has to follow.
        QCoreApplication::sendPostedEvents();
        flushDeletes();
        QVERIFY2(!fast, name);
        QVERIFY2(main->inputDialog(), name);
        // Closed and deleted before the next pass; a dialog left over from this one would make the
        // next check pass without its click having done anything.
        ChildWindow::close(main->inputDialog());
        flushDeletes();
    }

    // The second frame starts a new system, which first asks to close the
    // biorhythm; declining leaves the biorhythm alone and opens no system.
    setPerson(QStringLiteral("Anna"), QDate(1970, 5, 1), QDate(2024, 3, 1));
    for (const char *name : {"Frame2", "Image2_0", "Label2"}) {
        // Each pass expects a single question, so the one recorded by the previous pass has to go
        // first.
        m_env->prompts().clear();
        m_env->prompts().answerNo();
        QPointer<FFastStart> fast = new FFastStart(*m_env->mainWindow());
        fast->show();
        clickOn(child<QWidget>(fast, QString::fromLatin1(name)));
        QCoreApplication::sendPostedEvents();
        flushDeletes();
        QVERIFY2(!fast, name);
        QCOMPARE(m_env->prompts().texts(),
                 QStringList{QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?")});
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        QVERIFY(!bio().SystemOpen);
        QVERIFY(!main->inputDialog());
    }
    // The box was never clicked, so no way of leaving the window, by closing it or through a
    // command, may have changed the stored setting.
    QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")),
             QStringLiteral("TRUE"));
}

// A question that takes the activation away (as a real message box does)
// closes and deletes the fast-start window while the command still runs.
class DeactivatingPrompts : public ScriptedPrompts
{
public:
    // Imitates the loss of activation before giving the scripted answer, so the caller resumes
    // after its fast-start window has been destroyed.
    int question(QWidget *parent, const QString &text, const QString &title) override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FFastStart *>(w)) {
                // A local event is right here because sendEvent delivers it at once and doesn't
                // take ownership, unlike postEvent.
                QEvent deactivate(QEvent::WindowDeactivate);
                QApplication::sendEvent(w, &deactivate);
            }
        // The deletion is forced while the question is still open; left until later, the window
        // would outlive the command and the test would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ScriptedPrompts::question(parent, text, title);
    }
};

// The command started from the window must run to its end without touching that window again. The
// empty name shows that the old biorhythm was closed, and the open dialog that the command went on
// after the question.
void TestWindows::fastStartSurvivesAQuestion()
{
    MDIForm1 *main = m_env->mainWindow();
    setPerson(QStringLiteral("Anna"), QDate(1970, 5, 1), QDate(2024, 3, 1));
    auto scripted = std::make_unique<DeactivatingPrompts>();
    scripted->answerYes().answerNo();
    setPrompts(std::move(scripted));
    QPointer<FFastStart> fast = new FFastStart(*m_env->mainWindow());
    fast->show();
    QTest::mouseClick(child<QWidget>(fast, QStringLiteral("Label1")), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::sendPostedEvents();
    flushDeletes();
    QVERIFY(!fast);
    QVERIFY(main->inputDialog());
    QCOMPARE(bio().PersonName, QString());
}

// Gives the main window a known place and size first, then compares the centres of the two outer
// frames.
void TestWindows::fastStartCentred()
{
    MDIForm1 *main = m_env->mainWindow();
    main->setGeometry(100, 80, 1000, 760);
    auto *w = new FFastStart(*m_env->mainWindow());
    w->show();
    // The size is given in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, which
    // makes the window 539 by 401 pixels.
    QCOMPARE(w->size(), QSize(Twips::toPixelsX(8085), Twips::toPixelsY(6015)));
    const QPoint offset = w->frameGeometry().center() - main->frameGeometry().center();
    // A centre is a whole pixel, so an odd and an even size can differ by one in each direction;
    // the limit of 2 allows for both.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("off by %1, %2")
                                                           .arg(offset.x())
                                                           .arg(offset.y())));
    w->close();
}

// --- About box and the buttons every window shares ------------------------------

void TestWindows::aboutTexts()
{
    auto *w = open<FAbout>();
    QCOMPARE(w->windowTitle(), QStringLiteral("About"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label1"))->text(), QStringLiteral("Ondaric Calculator"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("Version: 1.1"));
    QVERIFY(!child<QLabel>(w, QStringLiteral("Label2"))->text().isEmpty());
    QVERIFY(!child<QLabel>(w, QStringLiteral("Picture1"))->pixmap().isNull());
    QCOMPARE(child<QPushButton>(w, QStringLiteral("Command1"))->text(), QStringLiteral("&Ok"));
    QCOMPARE(child<QPushButton>(w, QStringLiteral("Command2"))->text(), QStringLiteral("&Contatti"));
}

void TestWindows::buttons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("close");

    // The button names differ from window to window: in the input dialog Command4 is help and
    // Command3 closes, and in the others Command2 and Command1 do so.
    QTest::newRow("input") << "FIns" << "Command4" << "Ondara.qch::/1nuovo.html" << "Command3";
    QTest::newRow("state") << "FStat" << "Command2" << "Ondara.qch::/2stato.html" << "Command1";
    QTest::newRow("forecast") << "FPrev" << "Command2" << "Ondara.qch::/2prev.html" << "Command1";
    // The contacts button of the About box goes the same way as the help buttons and asks for a
    // help page.
    QTest::newRow("about") << "FAbout" << "Command2" << "Ondara.qch::/contatti.html" << "Command1";
}

// One test serves four window types: the row names the window, and the map turns that name into a
// call of the matching open. A name missing from the map makes at() throw.
void TestWindows::buttons()
{
    QFETCH(QString, window);
    QFETCH(QString, help);
    QFETCH(QString, topic);
    QFETCH(QString, close);

    // The state and forecast windows compute from the stored person when they open, so one must be
    // set before any window is made.
    setPerson(QStringLiteral("Anna"), QDate(1970, 5, 1), QDate(2024, 3, 1));
    const std::map<QString, std::function<QWidget *()>> make{
        {QStringLiteral("FIns"), [this] { return open<FIns>(); }},
        {QStringLiteral("FStat"), [this] { return open<FStat>(); }},
        {QStringLiteral("FPrev"), [this] { return open<FPrev>(); }},
        {QStringLiteral("FAbout"), [this] { return open<FAbout>(); }},
    };
    QPointer<QWidget> w = make.at(window)();
    click(w, help);
    // Exactly one request is expected, and the window must stay open after it, since asking for
    // help is not a way of closing.
    QCOMPARE(m_env->helpRequests(), QStringList{topic});
    QVERIFY(w);

    click(w, close);
    flushDeletes();
    QVERIFY(!w);
    QVERIFY(m_env->prompts().shown().empty());
}

// Supplies main() with the application object that widgets need. The class is declared in a source
// file and not a header, so the meta-object code generated for it has to be included at the end,
// after the class is complete.
QTEST_MAIN(TestWindows)
#include "test_windows.moc"
