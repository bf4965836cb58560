/*
 * Drives the main window MDIForm1 with QtTest from start to exit and checks what the user would
 * see: menus, toolbar, status panels, captions, questions and child windows. A test starts the
 * frame through the shared TestEnv, usually enters or opens a biorhythm, queues scripted answers
 * and then calls a command. The results are read back from the frame, from the prompt log and from
 * bio(), the program-wide state that tests and frame share. Answers have to be queued before the
 * command that asks, because the command runs its questions before it returns. View switches such
 * as AutoGraph must likewise be set before the biorhythm is applied.
 */
#include "core/biofiles.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "guide/ffaststart.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "shell/fins.h"
#include "shell/mdiform1.h"
#include "shell/windowtable.h"
#include "system/fproj.h"
#include "tests/testsupport.h"
#include "views/fgropt.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <cerrno>
#include <map>
#include <memory>

// The private helpers put the program into a known state; the slots below are the tests. A slot
// whose name ends in _data fills the table for the slot of the same name, which then runs once per
// row and reads its columns with QFETCH. Column names and types must agree between the two, since
// they are matched at run time and not by the compiler.
class TestShell : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(), so it is valid inside a test and null between tests. It
    // supplies the folder, the scripted prompts and the frame; no test deletes the frame it gets.
    std::unique_ptr<TestEnv> env;

    // Starts the frame with the fast start window switched off, so that no extra window stands in
    // the way of counts and activation checks.
    MDIForm1 *startQuietly(const QStringList &arguments = {})
    {
        // The setting has to be written before the start, because the frame reads it while
        // starting. Left unwritten it counts as TRUE, and the fast start window would appear.
        Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
        return env->startMainWindow(arguments);
    }

    // A saved biorhythm whose calculation date is today, so opening it asks nothing.
    QString savedBio(const QString &name, DaySerial calc)
    {
        // A local state is filled and saved, so bio() stays untouched and a test can tell values
        // read from the file from values already there. The caller chooses the calculation date:
        // today's date opens silently, while an older one, such as 1 May 2020 in
        // openingAnOldFileAsksToUpdate, brings up the question whether to update it.
        BiorhythmState s;
        s.PersonName = QStringLiteral("Anna");
        s.BirthDate = serialFromDate(QDate(1981, 12, 25));
        s.CalcDate = calc;
        // An unusual value on purpose: commandLineOpensFiles looks for -3 after opening, which
        // shows that the number came out of the file.
        s.DaysAround = -3;
        const QString path = env->path(name);
        SaveBioFile(path, s);
        return path;
    }

    // A biorhythm entered as through the input dialog.
    void enter(MDIForm1 *frame, const QString &name = QStringLiteral("Anna"))
    {
        setPerson(name, QDate(1981, 12, 25), TestEnv::defaultToday());
        // Marks the biorhythm as unsaved, so closing it asks two questions: whether to close, and
        // whether to save. That is why many tests queue answerYes().answerNo() after calling
        // enter(). A biorhythm just opened from a file or just saved asks only the first.
        bio().BioModified = true;
        // Opens the views whose Auto switches are set at this moment and refreshes menus and
        // panels. A test that wants other views changes AutoGraph, AutoWeek, AutoStats or
        // AutoForecast before it calls enter(); at start only AutoGraph is on.
        frame->ApplyNewBiorhythm();
    }

    // Hidden subwindows also stand in subWindowList(), so the length of the list alone would not
    // tell whether the user sees a window.
    int visibleChildren(MDIForm1 *frame)
    {
        int n = 0;
        for (QMdiSubWindow *w : frame->mdiArea()->subWindowList())
            if (w->isVisible())
                ++n;
        return n;
    }

private slots:
    // QtTest calls init() before each test function and again before each data row, and cleanup()
    // after it. A row therefore never sees the frame, prompts or environment object of the row
    // before.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    // A test program run by hand (or by an IDE) works in its own temporary
    // home: settings, data and caches never reach the real one.
    void testsRunInATemporaryHome()
    {
        const QString home = TestEnv::isolatedHome();
        QVERIFY(QStandardPaths::isTestModeEnabled());
        QVERIFY(!home.isEmpty());
        // Without a known real home the check is skipped: the prefix would shrink to "/", with
        // which any absolute path begins, and the test would fail for no reason. The slash at the
        // end keeps a sibling apart: with a real home of /home/ann, the folder /home/anna-test
        // does not count as lying inside it.
        if (!TestEnv::realHome().isEmpty())
            QVERIFY(!home.startsWith(TestEnv::realHome() + QLatin1Char('/')));
        // The standard locations are checked one by one because each can be redirected by its own
        // environment variable; a single one pointing elsewhere would let a test write outside the
        // temporary home.
        for (const QStandardPaths::StandardLocation location :
             {QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation, QStandardPaths::AppDataLocation,
              QStandardPaths::CacheLocation, QStandardPaths::GenericCacheLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            QVERIFY2(path.startsWith(home), qPrintable(path));
        }
        Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
        // Opened with the application name as both organisation and application, then asked where
        // its file lies. The write through Os just before makes sure the settings have been used
        // once.
        const QSettings settings(Os::applicationName(), Os::applicationName());
        QVERIFY2(settings.fileName().startsWith(home), qPrintable(settings.fileName()));
    }

    void startupCreatesFoldersAndDefaults()
    {
        // Today is fixed before the start, since the calculation date is taken from it while the
        // frame starts. The same date, 2 January 2025, is then expected in bio().CalcDate.
        Os::setToday(QDate(2025, 1, 2));
        MDIForm1 *frame = startQuietly();
        const QString userFiles = QDir(env->folder()).filePath(QStringLiteral("UserFiles"));
        QVERIFY(QFileInfo(userFiles).isDir());
        QVERIFY(QFileInfo(userFiles + QStringLiteral("/Esportazioni")).isDir());
        QCOMPARE(bio().UserFilesDir, userFiles);
        QCOMPARE(bio().ExportDir, userFiles + QStringLiteral("/Esportazioni"));
        QCOMPARE(bio().CalcDate, serialFromDate(QDate(2025, 1, 2)));
        QCOMPARE(bio().GraphSpan, int16_t(20));
        QCOMPARE(bio().IndexPosition, uint8_t(2));
        // A fresh start shows the graph only. Tests that count windows build on this: with
        // AutoStats and AutoForecast added, enter() opens three views.
        QVERIFY(bio().AutoGraph && !bio().AutoWeek && !bio().AutoStats && !bio().AutoForecast);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Ondara v1.1"));
        // The three panels are numbered from 1 and stay empty as long as neither a biorhythm nor a
        // system is open.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(frame->panelText(i), QString());
        QCOMPARE(frame->listImageCount(), 17);
    }

    // One row per menu item with its caption and its state right after the start. What needs an
    // open biorhythm or an open system is off; what opens, creates, arranges, explains or exits is
    // on. The ampersand in a caption marks the access key, so its position is part of the expected
    // text.
    void menusAndToolbarAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        const std::tuple<const char *, const char *, bool> rows[] = {
            {"mnuNuovoSistema", "&Nuovo sistema", true}, {"mnuApriSistema", "&Apri sistema", true},
            {"mnuSalvaSistema", "&Salva sistema", false}, {"mnuSalvaSistemaConNome", "Salva c&on nome", false},
            {"mnuChiudiSistema", "C&hiudi Sistema", false}, {"mnuOpzioniSistema", "&Opzioni Sistema", false},
            {"mnuEsportaSistema", "Es&porta il sistema", false}, {"mnuEsci", "&Esci dal Ondara", true},
            {"mnuCalcola", "&Calcola nuovo", true}, {"mnuApriBioritmo", "&Apri bioritmo", true},
            {"mnuSalvaBioritmo", "&Salva bioritmo", false}, {"mnuSalvaConNome", "Salva c&on nome", false},
            {"mnuChiudiBioritmo", "C&hiudi Bioritmo", false},
            {"mnuAnteprimaDiStampa", "A&nteprima &di Stampa", false}, {"mnuStampa", "Sta&mpa", false},
            {"mnuGrafico", "&Grafico", false}, {"mnuStatoSettimanale", "Stato settimana&le", false},
            {"mnuStatoOdierno", "S&tato del giorno", false}, {"mnuPrevisioni", "P&revisioni", false},
            {"mnuSpostaDataDiCalcolo", "S&posta data di calcolo", false},
            {"mnuOpzioni", "&Opzioni bioritmo", false}, {"mnuEsporta", "&Esporta Informazioni", false},
            {"mnuEsci2", "Esc&i da Ondara", true}, {"mnuWinArrHor", "Affiancate &Orizzontalmente", true},
            {"mnuWinArrVer", "Affiancate &Verticalmente", true}, {"mnuWinArrCas", "In &Cascata", true},
            {"mnuWinArrIco", "Riordina &Icone", true}, {"mnuHlpCompleto", "&File di guida", true},
            {"mnuProcedureGuidate", "&Procedure guidate", true}, {"mnuAbout", "&About", true},
            {"mnuPopOpt", "Opzioni", true},
        };
        // The item's name doubles as the row's tag, so a failure names the menu item directly. The
        // captions go through fromUtf8, which leaves room for accented letters.
        for (const auto &[name, caption, enabled] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << enabled;
    }

    void menusAndToolbarAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        MDIForm1 *frame = startQuietly();
        QAction *item = frame->menuItem(name);
        // Checked before the item is used: a name missing from the menus then fails with that name
        // and does not end in a null pointer.
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->isEnabled(), enabled);
        // The items have no keyboard shortcuts; the access keys in the captions are the keyboard
        // way in.
        QVERIFY(item->shortcut().isEmpty());
    }

    void toolbarAtStart()
    {
        MDIForm1 *frame = startQuietly();
        // Buttons are numbered from 1 to 20. With nine of them off and six separators, 20 - 9 - 6
        // = 5 buttons are on at the start: 1, 2, 5, 6 and 20. enablingRulesFollowTheState expects
        // the same five.
        const QSet<int> off{3, 7, 9, 10, 11, 12, 14, 16, 18};
        const QSet<int> separators{4, 8, 13, 15, 17, 19};
        for (int i = 1; i <= 20; ++i) {
            QAction *b = frame->toolbarButton(i);
            QVERIFY(b);
            QCOMPARE(b->isSeparator(), separators.contains(i));
            // The enabled state is compared for real buttons only; for a separator it means
            // nothing to the user.
            if (!separators.contains(i))
                QCOMPARE(b->isEnabled(), !off.contains(i));
        }
        // A button can be fetched by its key or by its number, and both ways must give the same
        // action.
        QCOMPARE(frame->toolbarButton(QStringLiteral("Esporta")), frame->toolbarButton(16));
        QCOMPARE(frame->toolbarButton(5)->toolTip(), QStringLiteral("Calcola un nuovo Bioritmo"));
        QCOMPARE(frame->popUpMenu()->title(), QStringLiteral("PopUp"));
        // The pop-up menu exists as a menu of the frame but must not show up in the menu bar.
        QVERIFY(!frame->menuBar()->actions().contains(frame->popUpMenu()->menuAction()));
    }

    // The enabling rules of the menu and toolbar tables follow the state: a
    // biorhythm entered, closed, and a system opened by its window.
    void enablingRulesFollowTheState()
    {
        MDIForm1 *frame = startQuietly();
        // Gives the numbers of the enabled buttons in rising order, so one comparison covers the
        // whole toolbar and a failure lists which button differs. Separators are left out.
        const auto buttonsOn = [frame] {
            QList<int> on;
            for (int i = 1; i <= 20; ++i)
                if (!frame->toolbarButton(i)->isSeparator() && frame->toolbarButton(i)->isEnabled())
                    on << i;
            return on;
        };
        QCOMPARE(buttonsOn(), (QList<int>{1, 2, 5, 6, 20}));
        enter(frame);
        // The biorhythm adds 7, 9, 10, 11, 12, 14, 16 and 18 to the five buttons of the empty
        // frame. Button 3 stays off, because it follows the open system and not the biorhythm.
        QCOMPARE(buttonsOn(), (QList<int>{1, 2, 5, 6, 7, 9, 10, 11, 12, 14, 16, 18, 20}));
        QVERIFY(frame->menuItem(QStringLiteral("mnuEsporta"))->isEnabled());
        // Yes to closing, no to saving. Both answers wait in the queue before the click, which
        // asks the two questions in this order.
        env->prompts().answerYes().answerNo();
        frame->mnuChiudiBioritmo_Click();
        QCOMPARE(buttonsOn(), (QList<int>{1, 2, 5, 6, 20}));
        QVERIFY(!frame->menuItem(QStringLiteral("mnuEsporta"))->isEnabled());

        bio().SystemOpen = true;
        // The flag was written straight into bio(), which tells nobody, so the frame has to be
        // asked to refresh. A change through stateOwner() needs no such call, as
        // frameFollowsTheStateOwner shows.
        frame->updateCommands();
        // With a system open, 3 comes on and 5 and 6 go off together with the whole biorhythm
        // menu. Buttons 14 and 16 serve both cases and light up for either.
        QCOMPARE(buttonsOn(), (QList<int>{1, 2, 3, 14, 16, 20}));
        QVERIFY(!frame->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled());
        for (const char *item : {"mnuSalvaSistema", "mnuSalvaSistemaConNome", "mnuChiudiSistema",
                                 "mnuOpzioniSistema", "mnuEsportaSistema"})
            QVERIFY2(frame->menuItem(QString::fromLatin1(item))->isEnabled(), item);
        bio().SystemOpen = false;
        frame->updateCommands();
        QCOMPARE(buttonsOn(), (QList<int>{1, 2, 5, 6, 20}));
        QVERIFY(frame->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled());
        QVERIFY(!frame->menuItem(QStringLiteral("mnuSalvaSistema"))->isEnabled());
    }

    // The frame hears the state owner: a change made through it reaches the
    // menus, the toolbar and the panels with no call into the frame; the
    // caption stays as documented.
    void frameFollowsTheStateOwner()
    {
        MDIForm1 *frame = startQuietly();
        // Both lambdas look the item up anew at each call, so they report the state at that moment
        // and not the one at the time they were made.
        const auto itemOn = [frame](const char *name) { return frame->menuItem(QString::fromLatin1(name))->isEnabled(); };
        const auto biorhythmMenuOn = [frame] { return frame->menu(QStringLiteral("mnuBioritmi"))->menuAction()->isEnabled(); };
        QVERIFY(biorhythmMenuOn());
        QVERIFY(!itemOn("mnuSalvaSistema"));

        // Path and count are written directly and announce nothing. They must be in place before
        // setSystemOpen(true), whose signal makes the frame read them for panels 1 and 2.
        bio().SystemFilePath = QStringLiteral("gruppo.osy");
        bio().SystemCount = 2;
        stateOwner().setSystemOpen(true);
        QVERIFY(!biorhythmMenuOn());
        QVERIFY(itemOn("mnuSalvaSistema"));
        QVERIFY(frame->toolbarButton(QStringLiteral("SalvaSistema"))->isEnabled());
        QVERIFY(!frame->toolbarButton(QStringLiteral("NuovoBioritmo"))->isEnabled());
        QCOMPARE(frame->panelText(1), QStringLiteral("Nome: gruppo.osy"));
        QCOMPARE(frame->panelText(2), QStringLiteral("2 bioritmi nel sistema"));
        QCOMPARE(frame->panelText(3), QStringLiteral("Data in esame per il calcolo: 15/03/2024"));

        // A single setter is enough to bring panel 3 up to date; there is no updateCommands() in
        // between, and that is the point of the test.
        stateOwner().setCalcDate(serialFromDate(QDate(2024, 4, 2)));
        QCOMPARE(frame->panelText(3), QStringLiteral("Data in esame per il calcolo: 02/04/2024"));
        // An unsaved change must not alter the caption of the frame: no asterisk and no file name
        // are added.
        stateOwner().setModified(true);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Ondara v1.1"));

        stateOwner().setSystemOpen(false);
        QVERIFY(biorhythmMenuOn());
        QVERIFY(!itemOn("mnuSalvaSistema"));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(frame->panelText(i), QString());
    }

    // Every command that changes what the frame shows tells the state owner:
    // after each one nothing is left unsignalled and the panels read as the
    // state.
    void commandsLeaveNothingUnsignalled()
    {
        MDIForm1 *frame = startQuietly();
        // Returns an empty list when the panels match and nothing is left unsignalled. Otherwise
        // it returns the word "unsignalled" or the three texts as they stand, so the failing
        // comparison prints what was wrong. Three blank panels are still a list of three strings
        // and cannot be mistaken for the empty list that means success.
        const auto shows = [frame](const QStringList &panels) {
            QStringList shown;
            for (int i = 1; i <= 3; ++i)
                shown << frame->panelText(i);
            if (!stateOwner().notified())
                return QStringList{QStringLiteral("unsignalled")};
            return shown == panels ? QStringList() : shown;
        };
        // Panel 1 cuts long texts. The path of the temporary folder can be longer than the limit,
        // so the expected text goes through the same shortening.
        const auto shortened = [](const QString &text) { return ChildWindow::shortened(text, ChildWindow::CaptionLength); };
        const QStringList none{QString(), QString(), QString()};
        QCOMPARE(shows(none), QStringList());

        frame->mnuCalcola_Click();
        FIns *input = frame->inputDialog();
        QVERIFY(input);
        // Text3 takes the name, Text1 the date of birth and Text2 the calculation date; Command2
        // is the Ok button. The other tests that fill in this dialog use the same fields.
        input->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Anna"));
        input->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25/12/1981"));
        input->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("15/03/2024"));
        input->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QCOMPARE(shows({QStringLiteral("Nome: Anna"), QStringLiteral("Data di nascita: 25/12/1981"),
                        QStringLiteral("Data in esame per il calcolo: 15/03/2024")}),
                 QStringList());

        env->prompts().answerText(QStringLiteral("01/01/2030"));
        frame->mnuSpostaDataDiCalcolo_Click();
        QCOMPARE(shows({QStringLiteral("Nome: Anna"), QStringLiteral("Data di nascita: 25/12/1981"),
                        QStringLiteral("Data in esame per il calcolo: 01/01/2030")}),
                 QStringList());

        // Saved after the date was moved, so the file carries 01/01/2030. This matters at the end
        // of the test, where opening it again must bring that date back to panel 3.
        const QString bioPath = env->path(QStringLiteral("anna.bio"));
        env->prompts().answerFile(bioPath);
        frame->mnuSalvaConNome_Click();
        QVERIFY(!bio().BioModified);
        QVERIFY(stateOwner().notified());
        // One answer suffices here: the biorhythm has just been saved, so the second question
        // about unsaved data is not asked.
        env->prompts().answerYes();
        frame->mnuChiudiBioritmo_Click();
        QCOMPARE(shows(none), QStringList());

        frame->mnuNuovoSistema_Click();
        FProj *system = frame->systemWindow(false);
        QVERIFY(system);
        // A new system has no file yet, so the name after "Nome: " is blank, and its date starts
        // at today's, 15/03/2024 in the test environment, although the biorhythm before it stood
        // at 2030.
        QCOMPARE(shows({QStringLiteral("Nome: "), QStringLiteral("0 bioritmi nel sistema"),
                        QStringLiteral("Data in esame per il calcolo: 15/03/2024")}),
                 QStringList());
        // Aggiungi is given only a name, so the birth date is put into the state first. It goes
        // through the state owner to keep the notified() check meaningful: a direct write here
        // would be a change made by the test and not by a command.
        stateOwner().setPerson(QString(), serialFromDate(QDate(1990, 2, 1)));
        system->Aggiungi(QStringLiteral("Bruno"));
        QCOMPARE(shows({QStringLiteral("Nome: "), QStringLiteral("1 bioritmi nel sistema"),
                        QStringLiteral("Data in esame per il calcolo: 15/03/2024")}),
                 QStringList());
        // Command3 of the system window asks for a new calculation date with the same kind of text
        // box as the biorhythm's own command. The change also has to mark the data as unsaved.
        env->prompts().answerText(QStringLiteral("02/04/2024"));
        system->Command3_Click();
        QCOMPARE(shows({QStringLiteral("Nome: "), QStringLiteral("1 bioritmi nel sistema"),
                        QStringLiteral("Data in esame per il calcolo: 02/04/2024")}),
                 QStringList());
        QVERIFY(bio().BioModified);

        const QString systemPath = env->path(QStringLiteral("gruppo.osy"));
        env->prompts().answerFile(systemPath);
        frame->mnuSalvaSistemaConNome_Click();
        // Kept in a variable because the same three panels are expected twice: right after saving,
        // and after closing the system and opening it again from its file.
        const QStringList saved{shortened(QStringLiteral("Nome: ") + systemPath), QStringLiteral("1 bioritmi nel sistema"),
                                QStringLiteral("Data in esame per il calcolo: 02/04/2024")};
        QCOMPARE(shows(saved), QStringList());
        env->prompts().answerYes();
        frame->mnuChiudiSistema_Click();
        QVERIFY(!bio().SystemOpen);
        QCOMPARE(shows(none), QStringList());

        // The file holds 02/04/2024 while today is 15/03/2024, so opening asks whether to update
        // the date. Answering no keeps the stored date, which the saved panels expect.
        env->prompts().answerNo();
        QVERIFY(frame->OpenSystemFile(systemPath));
        QCOMPARE(shows(saved), QStringList());
        env->prompts().answerYes();
        frame->mnuChiudiSistema_Click();
        QCOMPARE(shows(none), QStringList());

        env->prompts().answerNo();
        QVERIFY(frame->OpenBioFile(bioPath));
        QCOMPARE(shows({QStringLiteral("Nome: Anna"), QStringLiteral("Data di nascita: 25/12/1981"),
                        QStringLiteral("Data in esame per il calcolo: 01/01/2030")}),
                 QStringList());
        // Nothing may be left in the queue: an answer still waiting would mean that one of the
        // commands did not ask the question it should.
        QVERIFY(env->prompts().allAnswered());
    }

    // An empty "stored" column means that the setting is not written at all. The comparison with
    // FALSE is exact, so "false" in small letters still shows the window. An argument made of
    // blanks counts as no argument, while a file name keeps the window away even if the file does
    // not exist.
    void fastStartFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QString() << QStringList() << true;
        QTest::newRow("TRUE") << QStringLiteral("TRUE") << QStringList() << true;
        QTest::newRow("FALSE") << QStringLiteral("FALSE") << QStringList() << false;
        QTest::newRow("other word") << QStringLiteral("false") << QStringList() << true;
        QTest::newRow("blank argument") << QString() << QStringList{QStringLiteral("   ")} << true;
        QTest::newRow("missing file") << QString() << QStringList{QStringLiteral("\"/nowhere/x.bio\"")} << false;
    }

    void fastStartFollowsTheSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        if (!stored.isEmpty())
            Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), stored);
        // The environment is used directly here, because startQuietly() would overwrite the stored
        // setting with FALSE.
        MDIForm1 *frame = env->startMainWindow(arguments);
        // An absent setting is read as TRUE, any other text is kept as written: "false" stays
        // "false" in the state although it acts like TRUE.
        QCOMPARE(bio().FastStartSetting, stored.isEmpty() ? QStringLiteral("TRUE") : stored);
        // The window may not have been made at all, so the pointer is tested before its
        // visibility. Missing and hidden both count as not shown.
        QCOMPARE(frame->fastStartWindow() != nullptr && frame->fastStartWindow()->isVisible(), shown);
        // A birth date of 0 stands for "no biorhythm". Neither the fast start window nor a file
        // that cannot be found may leave one behind.
        QCOMPARE(bio().BirthDate, 0);
    }

    // The path may come with or without quotation marks, and the ending .bio is recognised in
    // capitals too. A file with another ending is left alone even though its contents are a valid
    // biorhythm.
    void commandLineOpensFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("opens");
        QTest::newRow("quoted bio") << QStringLiteral("anna.bio") << true << true;
        QTest::newRow("bare bio") << QStringLiteral("anna.bio") << false << true;
        QTest::newRow("upper case BIO") << QStringLiteral("ANNA.BIO") << true << true;
        QTest::newRow("other ending") << QStringLiteral("anna.txt") << true << false;
    }

    void commandLineOpensFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, quoted);
        QFETCH(bool, opens);
        // The file must exist before the frame starts, since the arguments are handled during the
        // start. Its date is today's, so no question interrupts the opening.
        const QString path = savedBio(fileName, serialFromDate(TestEnv::defaultToday()));
        MDIForm1 *frame = env->startMainWindow({quoted ? QLatin1Char('"') + path + QLatin1Char('"') : path});
        // No FALSE is stored in this test, so it is the argument that holds the fast start window
        // back, even in the row whose file is not opened.
        QCOMPARE(frame->fastStartWindow(), nullptr);
        QCOMPARE(bio().PersonName, opens ? QStringLiteral("Anna") : QString());
        // Holds for the unsuitable ending as well: the file is passed over without a message.
        QCOMPARE(env->prompts().shown().size(), size_t(0));
        if (opens) {
            QCOMPARE(bio().DaysAround, int16_t(-3));
            QCOMPARE(bio().BioFilePath, path);
            QVERIFY(frame->graphWindow(false));
            QCOMPARE(frame->graphWindow(false)->windowTitle(), QStringLiteral("Grafico di Anna"));
            QCOMPARE(frame->panelText(1), QStringLiteral("Nome: Anna"));
            QCOMPARE(frame->panelText(2), QStringLiteral("Data di nascita: 25/12/1981"));
            QVERIFY(frame->menuItem(QStringLiteral("mnuGrafico"))->isEnabled());
        }
    }

    void openingAnOldFileAsksToUpdate_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void openingAnOldFileAsksToUpdate()
    {
        QFETCH(bool, yes);
        MDIForm1 *frame = startQuietly();
        const DaySerial saved = serialFromDate(QDate(2020, 5, 1));
        const QString path = savedBio(QStringLiteral("old.bio"), saved);
        // The answer to the only question decides both the date and the modified flag checked
        // below. Yes moves the date to today and leaves the biorhythm unsaved; no keeps 1 May 2020
        // and leaves it unmodified.
        yes ? env->prompts().answerYes() : env->prompts().answerNo();
        QVERIFY(frame->OpenBioFile(path));
        QCOMPARE(env->prompts().texts(),
                 QStringList{QStringLiteral("La data di calcolo è diversa da quella di oggi. Si desidera aggiornarla?")});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Aggiornare?")});
        QCOMPARE(bio().CalcDate, yes ? Os::todaySerial() : saved);
        QCOMPARE(bio().BioModified, yes);
        // The start day depends on the state just loaded, so it must agree with a fresh
        // calculation whichever way the question was answered.
        QCOMPARE(bio().StartDayNumber, ComputeStartDayNumber(bio()));
        QCOMPARE(frame->panelText(3), QStringLiteral("Data in esame per il calcolo: ") + shortDate(bio().CalcDate));
    }

    // The message names the full path, and the state stays empty: the birth date is still 0 and
    // the view commands remain off.
    void openingAMissingFileChangesNothing()
    {
        MDIForm1 *frame = startQuietly();
        const QString path = env->path(QStringLiteral("vanished.bio"));
        QVERIFY(!frame->OpenBioFile(path));
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("Impossibile aprire il file ") + path + QStringLiteral(".")});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Errore")});
        QCOMPARE(bio().BirthDate, 0);
        QVERIFY(!frame->menuItem(QStringLiteral("mnuGrafico"))->isEnabled());
    }

    // The column "what" is the part of the message that changes with the command. The forecast
    // command uses the same words as the graph, so two rows expect "il grafico".
    void viewCommandsWithoutBiorhythm_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("what");
        QTest::newRow("graph") << QStringLiteral("mnuGrafico") << QStringLiteral("il grafico");
        QTest::newRow("week") << QStringLiteral("mnuStatoSettimanale") << QStringLiteral("lo stato settimanale");
        QTest::newRow("state") << QStringLiteral("mnuStatoOdierno") << QStringLiteral("lo stato");
        QTest::newRow("forecast") << QStringLiteral("mnuPrevisioni") << QStringLiteral("il grafico");
    }

    void viewCommandsWithoutBiorhythm()
    {
        QFETCH(QString, item);
        QFETCH(QString, what);
        MDIForm1 *frame = startQuietly();
        // At start these items are off, and triggering a disabled QAction does nothing. Switching
        // the item on by force lets the test reach the command's own check for a missing
        // biorhythm.
        frame->menuItem(item)->setEnabled(true);
        frame->menuItem(item)->trigger();
        QCOMPARE(env->prompts().texts(),
                 QStringList{QStringLiteral("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere ")
                             + what + QStringLiteral(" del bioritmo desiderato.")});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Errore")});
        QCOMPARE(visibleChildren(frame), 0);
    }

    void viewCommandsCaptionTheSharedWindows()
    {
        MDIForm1 *frame = startQuietly();
        // The graph is left out of the automatic views, so that mnuGrafico_Click further down has
        // to create it.
        bio().AutoGraph = false;
        bio().AutoWeek = bio().AutoStats = bio().AutoForecast = true;
        enter(frame);
        // The weekly and statistics windows are shared by two ways in and named after the one used
        // last. Opened automatically they read "Grafico settimanale" and "Statistiche"; the menu
        // commands rename the same windows to "Stato settimanale" and "Stato del giorno".
        QCOMPARE(frame->weekWindow(false)->windowTitle(), QStringLiteral("Grafico settimanale di Anna"));
        QCOMPARE(frame->statWindow(false)->windowTitle(), QStringLiteral("Statistiche di Anna"));
        QCOMPARE(frame->forecastWindow(false)->windowTitle(), QStringLiteral("Previsioni di Anna"));
        QCOMPARE(frame->graphWindow(false), nullptr);
        frame->mnuStatoSettimanale_Click();
        frame->mnuStatoOdierno_Click();
        frame->mnuGrafico_Click();
        QCOMPARE(frame->weekWindow(false)->windowTitle(), QStringLiteral("Stato settimanale di Anna"));
        QCOMPARE(frame->statWindow(false)->windowTitle(), QStringLiteral("Stato del giorno di Anna"));
        FGrph *graph = frame->graphWindow(false);
        QCOMPARE(graph->windowTitle(), QStringLiteral("Grafico di Anna"));
        // A second click must find the existing graph and bring it to the front, not make another.
        // The pointer kept from the first click proves that it is the same window.
        frame->mnuGrafico_Click();
        QCOMPARE(frame->graphWindow(false), graph);
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), graph);
    }

    // The closing questions: declining keeps everything, agreeing forgets the person.
    void closingTheBiorhythm_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("questions");
        QTest::newRow("no") << QList<int>{Prompts::No} << false << 1;
        // The row for "yes" queues two answers because enter() leaves the data unsaved, which
        // brings the question about saving as well.
        QTest::newRow("yes, do not save") << QList<int>{Prompts::Yes, Prompts::No} << true << 2;
    }

    void closingTheBiorhythm()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, closed);
        QFETCH(int, questions);
        MDIForm1 *frame = startQuietly();
        enter(frame);
        // Any value other than 0 would do. Agreeing to close resets it to 0, while declining must
        // leave the 7 in place.
        bio().DaysAround = 7;
        for (int a : answers)
            a == Prompts::Yes ? env->prompts().answerYes() : env->prompts().answerNo();
        frame->mnuChiudiBioritmo_Click();
        // LastAnswer reports the question about closing. In the row with two questions it is
        // therefore Yes, although the answer given last, about saving, was No.
        QCOMPARE(frame->LastAnswer, answers.first());
        QCOMPARE(int(env->prompts().shown().size()), questions);
        QCOMPARE(env->prompts().texts().first(),
                 QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?"));
        QCOMPARE(env->prompts().titles().first(), QStringLiteral("Conferma"));
        if (questions > 1)
            QCOMPARE(env->prompts().texts().at(1),
                     QStringLiteral("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il bioritmo di Anna ?"));
        // The checks from here on use "closed" as the expected value, so the same lines serve both
        // rows: with false they demand that name, date, graph, menu and panel are still there.
        QCOMPARE(bio().PersonName.isEmpty(), closed);
        QCOMPARE(bio().CalcDate == 0, closed);
        QCOMPARE(bio().DaysAround, int16_t(closed ? 0 : 7));
        QCOMPARE(frame->graphWindow(false) == nullptr, closed);
        QCOMPARE(frame->menuItem(QStringLiteral("mnuGrafico"))->isEnabled(), !closed);
        QCOMPARE(frame->toolbarButton(9)->isEnabled(), !closed);
        QCOMPARE(frame->panelText(1).isEmpty(), closed);
    }

    void saveCancelledStillCloses()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        // Yes to closing, yes to saving, then an empty file name, which is how the script cancels
        // the file dialog. The cancelled save does not stop the closing, so the unsaved data is
        // given up. A save that fails is treated differently; the next test covers it.
        env->prompts().answerYes().answerYes().answerFile(QString());
        frame->mnuChiudiBioritmo_Click();
        QVERIFY(env->prompts().allAnswered());
        QCOMPARE(env->prompts().shown().back().kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(bio().PersonName, QString());
    }

    void failedSaveWhileClosingKeepsTheBiorhythm()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        const QString path = env->path(QStringLiteral("no-such-folder/anna.bio"));
        // The same answers as for a cancelled save, but with a path into a folder that does not
        // exist, so the save is tried and fails.
        env->prompts().answerYes().answerYes().answerFile(path);
        frame->mnuEsci_Click();
        QVERIFY(!frame->programEnded());
        // The user answered yes to closing, yet the failed save turns the result into No. That is
        // what keeps the exit command from ending the program and losing the data.
        QCOMPARE(frame->LastAnswer, Prompts::No);
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        QVERIFY(bio().BioModified);
        QCOMPARE(env->prompts().texts().back(),
                 QStringLiteral("Impossibile salvare il file ") + path + QStringLiteral(".\nLa cartella non esiste."));
    }

    void statusBarShowsNamesAsWritten()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame, QStringLiteral("<b>Anna</b> & [*]"));
        auto *panel = frame->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel1"));
        // A QLabel left at its default guesses the format, and a name with tags such as <b> would
        // be drawn in bold with the tags gone. Plain text shows the name letter by letter.
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        QCOMPARE(panel->text(), QStringLiteral("Nome: <b>Anna</b> & [*]"));
        QCOMPARE(frame->graphWindow(false)->windowTitle(), QStringLiteral("Grafico di <b>Anna</b> & [[*]]"));
    }

    void viewsOpenBehindTheActiveWindow()
    {
        MDIForm1 *frame = startQuietly();
        auto *other = new QWidget;
        frame->addChild(other)->show();
        // The foreign window is made active explicitly, so the test does not depend on which
        // window Qt activates by itself.
        frame->mdiArea()->setActiveSubWindow(ChildWindow::frameOf(other));
        bio().AutoStats = bio().AutoForecast = true;
        enter(frame);
        // The three views opened by enter() must not take the activation away from the window the
        // user is working in.
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), other);
    }

    void calcolaNuovoDeclinedKeepsTheBiorhythm()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        // Declining the first question ends the command before the input dialog is made. In the
        // second round yes and no close the biorhythm without saving, and the dialog opens on an
        // empty state with the date at 0.
        env->prompts().answerNo();
        frame->mnuCalcola_Click();
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        QCOMPARE(frame->inputDialog(), nullptr);
        env->prompts().answerYes().answerNo();
        frame->mnuCalcola_Click();
        QVERIFY(frame->inputDialog());
        QCOMPARE(bio().CalcDate, 0);
    }

    // Escape closes a dialog like its close box: the input dialog and the
    // graph options go without writing anything.
    void escapeClosesDialogs()
    {
        MDIForm1 *frame = startQuietly();
        frame->mnuCalcola_Click();
        // Held in a QPointer because closing may delete the dialog; the pointer then turns null
        // and does not dangle when isOpen() is asked about it.
        QPointer<FIns> ins = frame->inputDialog();
        QVERIFY(ins);
        ins->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Bruno"));
        ins->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25/12/1981"));
        QLineEdit *name = ins->findChild<QLineEdit *>(QStringLiteral("Text3"));
        // The key goes to the field the user would be typing in, so the test also covers the way
        // from the line edit up to its dialog.
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!ChildWindow::isOpen(ins));
        QCOMPARE(bio().PersonName, QString());

        enter(frame);
        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph);
        graph->SetOptions();
        QPointer<FGrOpt> options = graph->options();
        QVERIFY(options);
        // A copy of the whole state, taken while the option dialog is open, to compare with after
        // Escape.
        const BiorhythmState before = bio();
        QTest::keyClick(options, Qt::Key_Escape);
        QVERIFY(!ChildWindow::isOpen(options));
        QCOMPARE(bio().DaysAround, before.DaysAround);
    }

    // Save-as moves the biorhythm to the new file, and a name without an
    // ending gets ".bio"; a name with an ending is used as it is.
    void saveAsMovesToTheNewFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no ending") << QStringLiteral("UserFiles/anna") << QStringLiteral("UserFiles/anna.bio");
        // A dot with nothing behind it counts as no ending, and the result is "anna.bio" and not
        // "anna..bio".
        QTest::newRow("trailing dot") << QStringLiteral("UserFiles/anna.") << QStringLiteral("UserFiles/anna.bio");
        QTest::newRow(".bio") << QStringLiteral("UserFiles/anna.bio") << QStringLiteral("UserFiles/anna.bio");
        QTest::newRow("other ending") << QStringLiteral("UserFiles/anna.txt") << QStringLiteral("UserFiles/anna.txt");
        // The ending must be looked for in the file name alone. Searched in the whole path, the
        // last dot of "v1.2/anna" would give the ending "2/anna" and no .bio would be added.
        QTest::newRow("dotted folder") << QStringLiteral("UserFiles/v1.2/anna") << QStringLiteral("UserFiles/v1.2/anna.bio");
    }

    void saveAsMovesToTheNewFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        MDIForm1 *frame = startQuietly();
        // Creates the dotted folder for the last row; without it that row would fail for the
        // missing folder and not test the ending.
        QDir(env->folder()).mkpath(QStringLiteral("UserFiles/v1.2"));
        enter(frame);
        env->prompts().answerFile(env->path(typed));
        // The plain save command is used, not "save as". The biorhythm has no file yet, so the
        // command has to ask for one.
        frame->mnuSalvaBioritmo_Click();
        const auto &dialog = env->prompts().shown().front();
        QCOMPARE(dialog.title, QStringLiteral("Salva"));
        QCOMPARE(dialog.text, QStringLiteral("Ondaric Files (*.bio) | *.bio"));
        QCOMPARE(dialog.extra, bio().UserFilesDir);
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("File salvato")});
        QCOMPARE(env->prompts().titles().back(), QStringLiteral("Ok"));
        QVERIFY(QFileInfo::exists(env->path(written)));
        // When an ending was added, no file may appear under the name as typed.
        if (written != typed)
            QVERIFY(!QFileInfo::exists(env->path(typed)));
        QVERIFY(!bio().BioModified);
        QCOMPARE(bio().BioFilePath, env->path(written));
        // The next save goes to that file without a dialog.
        env->prompts().clear();
        // The prompt log was emptied just before, so the first entry now belongs to this save. It
        // must be the message "File salvato" and not a file dialog.
        frame->mnuSalvaBioritmo_Click();
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("File salvato")});
        QCOMPARE(env->prompts().shown().front().kind, ScriptedPrompts::Kind::Message);
    }

    // Open a.bio, save it as b.bio, move the date, save: b.bio changes, a.bio does not.
    void saveAfterSaveAsWritesTheNewFile()
    {
        MDIForm1 *frame = startQuietly();
        const QString a = savedBio(QStringLiteral("a.bio"), serialFromDate(TestEnv::defaultToday()));
        const QString b = env->path(QStringLiteral("b.bio"));
        QVERIFY(frame->OpenBioFile(a));
        // The raw bytes are kept, because a comparison of the contents also reveals a rewrite that
        // would still read back as a valid biorhythm.
        const QByteArray before = env->readFile(a);
        env->prompts().answerFile(b);
        frame->mnuSalvaConNome_Click();
        env->prompts().answerText(QStringLiteral("01/01/2030"));
        frame->mnuSpostaDataDiCalcolo_Click();
        frame->mnuSalvaBioritmo_Click();
        QCOMPARE(env->readFile(a), before);
        // The new file is read into a separate state, so the date found comes from the disk and
        // not from bio().
        BiorhythmState back;
        QCOMPARE(ReadBioFile(b, back), ReadResult::Ok);
        QCOMPARE(back.CalcDate, serialFromDate(QDate(2030, 1, 1)));
        QCOMPARE(bio().BioFilePath, b);
    }

    // Confirming the input dialog after another biorhythm became current
    // (opened while the dialog waited) closes that one first: declining keeps
    // the dialog and the open biorhythm; agreeing starts the new person with
    // no file and views of their own.
    void inputConfirmedAfterAnotherBiorhythmOpened_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("declined") << false;
        QTest::newRow("agreed") << true;
    }

    void inputConfirmedAfterAnotherBiorhythmOpened()
    {
        QFETCH(bool, agree);
        MDIForm1 *frame = startQuietly();
        // The order matters: the dialog is opened while nothing is loaded, so it asks no question,
        // and Anna's file is opened behind it afterwards.
        frame->mnuCalcola_Click();
        QPointer<FIns> dialog = frame->inputDialog();
        QVERIFY(dialog);
        const QString anna = savedBio(QStringLiteral("anna.bio"), serialFromDate(TestEnv::defaultToday()));
        QVERIFY(frame->OpenBioFile(anna));
        // The QPointer shows later whether Anna's graph was really deleted or is still being used
        // for the new person.
        QPointer<FGrph> annasGraph = frame->graphWindow(false);
        QVERIFY(annasGraph);
        const int32_t annasStart = bio().StartDayNumber;

        dialog->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Bruno"));
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("01/02/1990"));
        // One answer is enough because the file was opened unchanged, so there is nothing to save
        // and only the closing question appears.
        agree ? env->prompts().answerYes() : env->prompts().answerNo();
        dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        // Closed windows are deleted later, through a DeferredDelete event. Sending those events
        // here makes the QPointers turn null before they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(env->prompts().texts(),
                 QStringList{QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?")});
        if (!agree) {
            QVERIFY(dialog && ChildWindow::isOpen(dialog));
            QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
            QCOMPARE(bio().BioFilePath, anna);
            QCOMPARE(frame->graphWindow(false), annasGraph.data());
            // Declining must not leave traces of the new dates: the start day still belongs to
            // Anna's birth date and not to Bruno's.
            QCOMPARE(bio().StartDayNumber, annasStart);
            return;
        }
        QVERIFY(!dialog);
        QCOMPARE(bio().PersonName, QStringLiteral("Bruno"));
        QCOMPARE(bio().BirthDate, serialFromDate(QDate(1990, 2, 1)));
        QCOMPARE(bio().BioFilePath, QString());
        QVERIFY(!annasGraph);
        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph);
        QCOMPARE(graph->windowTitle(), QStringLiteral("Grafico di Bruno"));
        // The new graph must be drawn from Bruno's start day and the current number of days around
        // it, not from values left over from Anna's graph.
        QCOMPARE(graph->firstDrawnDay(), bio().StartDayNumber - bio().DaysAround);
        // Saving now asks for a file: Anna's is not touched.
        const QByteArray annasBytes = env->readFile(anna);
        env->prompts().clear();
        env->prompts().answerFile(QString());
        frame->mnuSalvaBioritmo_Click();
        QCOMPARE(env->prompts().shown().front().kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(env->readFile(anna), annasBytes);
    }

    // The biorhythm export with a system open is not available: it says so
    // and changes nothing (no question, no window, the biorhythm stays).
    void commandsNotAvailableChangeNothing_data()
    {
        QTest::addColumn<QString>("command"); // menu item, or "Toolbar1:" and a key
        QTest::addColumn<bool>("system");
        QTest::newRow("mnuEsporta, system open") << QStringLiteral("mnuEsporta") << true;
    }

    void commandsNotAvailableChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(bool, system);
        MDIForm1 *frame = startQuietly();
        enter(frame);
        // Written directly, so the frame is not told and the menu item stays enabled as enter()
        // left it. The trigger below therefore reaches the command, which has to refuse by itself.
        bio().SystemOpen = system;
        const int windows = int(frame->mdiArea()->subWindowList().size());
        // The prefix "Toolbar1:" is nine characters long, so mid(9) leaves the button's key:
        // "Toolbar1:Esporta" would call the toolbar handler with "Esporta". Names without the
        // prefix are triggered as menu items.
        if (command.startsWith(QLatin1String("Toolbar1:")))
            frame->Toolbar1_ButtonClick(command.mid(9));
        else
            frame->menuItem(command)->trigger();
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("Attualmente non disponibile.")});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Non disponibile")});
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        QVERIFY(bio().BioModified);
        QCOMPARE(bio().SystemOpen, system);
        // The number of subwindows is compared with the one before the command, which catches a
        // window that was made but left hidden.
        QCOMPARE(int(frame->mdiArea()->subWindowList().size()), windows);
    }

    // A name of the longest kind is cut in captions and the status bar, and
    // kept whole in the state.
    void longNamesAreCutInCaptions()
    {
        MDIForm1 *frame = startQuietly();
        const QString name(32767, QLatin1Char('x'));
        bio().AutoWeek = true;
        // Started before the name is entered, so the limit of 2000 ms at the end covers opening
        // both views and setting their captions. Work that grows steeply with the length of the
        // name would break it.
        QElapsedTimer timer;
        timer.start();
        enter(frame, name);
        frame->mnuStatoSettimanale_Click();
        QCOMPARE(bio().PersonName, name);
        for (const QString &shown : {frame->graphWindow(false)->windowTitle(), frame->weekWindow(false)->windowTitle(),
                                     frame->panelText(1)}) {
            // The limit includes the ellipsis, the character U+2026 checked next: a cut text has
            // CaptionLength characters in all, not one more.
            QCOMPARE(shown.size(), ChildWindow::CaptionLength);
            QVERIFY(shown.endsWith(QChar(0x2026)));
        }
        QVERIFY(frame->graphWindow(false)->windowTitle().startsWith(QStringLiteral("Grafico di xxx")));
        QCOMPARE(frame->panelText(2), QStringLiteral("Data di nascita: 25/12/1981"));
        // Short names are shown whole.
        QCOMPARE(ChildWindow::literalTitle(QStringLiteral("Grafico di Anna")), QStringLiteral("Grafico di Anna"));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    // "Salva bioritmo" over the biorhythm's own file and "Salva con nome"
    // into a folder that is not there: the message names the reason, the
    // changes stay unsaved and the old file stays as it was. A full disk
    // and a read-only file system are simulated at the failing step.
    void failedSaveKeepsTheChanges_data()
    {
        // QtTest columns need types it can store, so the step of the save travels as an int and is
        // turned back into a SaveStep in the test. The missing folder is a real failure and needs
        // no simulated one, hence None with error 0.
        QTest::addColumn<QString>("target"); // empty: the biorhythm's own file
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/anna.bio") << int(SaveStep::None) << 0
                                        << QStringLiteral("La cartella non esiste.");
        QTest::newRow("full disk") << QString() << int(SaveStep::Write) << ENOSPC
                                   << QStringLiteral("Spazio su disco esaurito.");
        QTest::newRow("read-only") << QString() << int(SaveStep::Create) << EROFS
                                   << QStringLiteral("File system di sola lettura.");
    }

    void failedSaveKeepsTheChanges()
    {
        QFETCH(QString, target);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, reason);
        MDIForm1 *frame = startQuietly();
        const QString own = savedBio(QStringLiteral("anna.bio"), serialFromDate(TestEnv::defaultToday()));
        // The bytes before the change serve as the reference: a failed save may neither cut the
        // old file short nor write part of the new state into it.
        const QByteArray old = env->readFile(own);
        QVERIFY(frame->OpenBioFile(own));
        // Differs from the -3 in the file, so a save that got through would be visible in the
        // bytes.
        bio().DaysAround = -9;
        bio().BioModified = true;
        env->prompts().clear();

        const QString path = target.isEmpty() ? own : env->path(target);
        {
            // The fault acts as long as this object exists. The braces end it right after the
            // command, so that the second save below meets a working disk.
            const ScopedSaveFault fault(SaveStep(step), error);
            if (target.isEmpty()) {
                frame->mnuSalvaBioritmo_Click();
            } else {
                env->prompts().answerFile(path);
                frame->mnuSalvaConNome_Click();
            }
        }
        QCOMPARE(env->prompts().texts(),
                 QStringList{QStringLiteral("Impossibile salvare il file ") + path + QStringLiteral(".\n") + reason});
        QCOMPARE(env->prompts().titles().back(), QStringLiteral("Errore"));
        QVERIFY(env->prompts().allAnswered());
        QVERIFY(bio().BioModified);
        // A failed "save as" must not move the biorhythm to the new path either. The retry at the
        // end depends on this: it finds the old path and saves there without a file dialog.
        QCOMPARE(bio().BioFilePath, own);
        QCOMPARE(env->readFile(own), old);

        // Once the disk takes it again, the same command saves.
        env->prompts().clear();
        frame->mnuSalvaBioritmo_Click();
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("File salvato")});
        QVERIFY(!bio().BioModified);
    }

    void movingTheCalculationDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        // The word "oggi" is accepted in any mixture the row shows: blanks around it are dropped
        // and capitals do not matter.
        QTest::newRow("oggi in capitals with blanks") << QStringLiteral("  OGGI ") << TestEnv::defaultToday();
        QTest::newRow("date") << QStringLiteral("13 Nov 1945") << QDate(1945, 11, 13);
        QTest::newRow("empty (cancelled)") << QString() << QDate();
        QTest::newRow("impossible") << QStringLiteral("31/02/2020") << QDate();
    }

    void movingTheCalculationDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        MDIForm1 *frame = startQuietly();
        // The start date is 1 January 2000, different from today and from the typed dates, so any
        // change of the date can be seen.
        setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2000, 1, 1));
        frame->ApplyNewBiorhythm();
        // enter() is not used here, and the flag is cleared by hand. Afterwards it can be true
        // only because the command set it.
        bio().BioModified = false;
        QVERIFY(frame->graphWindow(false));
        env->prompts().answerText(typed);
        frame->mnuSpostaDataDiCalcolo_Click();
        const auto &box = env->prompts().shown().front();
        QCOMPARE(box.kind, ScriptedPrompts::Kind::Input);
        QCOMPARE(box.text, QStringLiteral("Inserire la data di calcolo desiderata.\n\nUn trucco: per la data di oggi, inserire semplicemente la parola 'oggi'."));
        QCOMPARE(box.title, QStringLiteral("Inserimento"));
        // A cancelled box returns an empty text and is treated like an impossible date: the same
        // message, no change to date or flag, and the graph stays open.
        if (!expected.isValid()) {
            QCOMPARE(env->prompts().texts().back(), QStringLiteral("La data inserita non è valida. Nessuna operazione eseguita."));
            QCOMPARE(env->prompts().titles().back(), QStringLiteral("Errore"));
            QCOMPARE(bio().CalcDate, serialFromDate(QDate(2000, 1, 1)));
            QVERIFY(!bio().BioModified);
            QVERIFY(frame->graphWindow(false));
            return;
        }
        QCOMPARE(env->prompts().texts().back(), QStringLiteral("La nuova data di calcolo è stata inserita."));
        QCOMPARE(env->prompts().titles().back(), QStringLiteral("Operazione eseguita."));
        QCOMPARE(bio().CalcDate, serialFromDate(expected));
        QCOMPARE(bio().StartDayNumber, ComputeStartDayNumber(bio()));
        QVERIFY(bio().BioModified);
        QCOMPARE(frame->panelText(3), QStringLiteral("Data in esame per il calcolo: ") + expected.toString(QStringLiteral("dd/MM/yyyy")));
        // An accepted date closes the graph drawn for the old one. The refused rows above expect
        // the opposite, that it stays.
        QCOMPARE(frame->graphWindow(false), nullptr);
    }

    // Calls the command directly and without a biorhythm. commandsNotAvailableChangeNothing takes
    // the way through the menu item with one loaded.
    void exportWithSystemOpenIsNotAvailable()
    {
        MDIForm1 *frame = startQuietly();
        bio().SystemOpen = true;
        frame->mnuEsporta_Click();
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("Attualmente non disponibile.")});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Non disponibile")});
    }

    void exitAndTheCloseBox()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        env->prompts().answerNo();
        // The return value tells whether the window may close. Declining the question gives false,
        // and the program goes on with the biorhythm in place.
        QVERIFY(!frame->handleCloseRequest(true));
        QVERIFY(!frame->programEnded());
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        // The spy is set up after the declined attempt, so the single signal it counts belongs to
        // the second request.
        QSignalSpy ended(frame, &MDIForm1::ended);
        // Yes to closing and no to saving lets the second request through; the ended signal is
        // sent once and no child window is left.
        env->prompts().answerYes().answerNo();
        QVERIFY(frame->handleCloseRequest(true));
        QVERIFY(frame->programEnded());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 0);
    }

    void exitWithNothingOpenEndsAtOnce()
    {
        MDIForm1 *frame = startQuietly();
        frame->mnuEsci2_Click();
        QVERIFY(frame->programEnded());
        QCOMPARE(env->prompts().shown().size(), size_t(0));
    }

    void exitWithAnEmptySystemEndsAtOnce()
    {
        MDIForm1 *frame = startQuietly();
        // The system is simulated by the two fields alone, without its window. With no biorhythm
        // in it there is nothing to lose, so the exit does not ask.
        bio().SystemOpen = true;
        bio().SystemCount = 0;
        frame->mnuEsci_Click();
        QVERIFY(frame->programEnded());
    }

    void helpRequestsAndCurrentFolder()
    {
        MDIForm1 *frame = startQuietly();
        // Moves the current folder away first, so that the check below shows the help command
        // setting it to the program's folder. The canonical path is compared because the temporary
        // folder may be reached through a symbolic link.
        QDir::setCurrent(QDir::tempPath());
        frame->mnuHlpCompleto_Click();
        QCOMPARE(env->helpRequests(), QStringList{QStringLiteral("Ondara.qch")});
        QCOMPARE(QDir::currentPath(), QDir(env->folder()).canonicalPath());
        frame->toolbarButton(QStringLiteral("Aiuto"))->trigger();
        QCOMPARE(env->helpRequests().size(), 2);
    }

    void popUpOptionsCallsTheActiveChild()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        // The pop-up command acts on the active child, so the graph is brought to the front before
        // the item is triggered; its own option dialog must then exist.
        frame->mnuGrafico_Click();
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), frame->graphWindow(false));
        frame->menuItem(QStringLiteral("mnuPopOpt"))->trigger();
        QVERIFY(frame->graphWindow(false)->options());
    }

    void toolbarButtonsRunTheirCommands()
    {
        MDIForm1 *frame = startQuietly();
        bio().AutoGraph = false;
        enter(frame);
        frame->toolbarButton(QStringLiteral("Settimana"))->trigger();
        frame->toolbarButton(QStringLiteral("Statistica"))->trigger();
        frame->toolbarButton(QStringLiteral("Previsione"))->trigger();
        // The accessors are called with false and so do not create anything: a window found here
        // was made by its button. The graph is still missing until its own button is triggered.
        QVERIFY(frame->weekWindow(false) && frame->statWindow(false) && frame->forecastWindow(false));
        QCOMPARE(frame->graphWindow(false), nullptr);
        frame->toolbarButton(QStringLiteral("Grafico"))->trigger();
        QVERIFY(frame->graphWindow(false));
        QCOMPARE(frame->optionsHub(false), nullptr);
        frame->Toolbar1_ButtonClick(QStringLiteral("Opzioni"));
        QVERIFY(frame->optionsHub(false) && frame->optionsHub(false)->isVisible());
    }

    void toolbarDropDownOpensTheOptionDialogs()
    {
        MDIForm1 *frame = startQuietly();
        bio().AutoGraph = false;
        enter(frame);
        frame->Toolbar1_ButtonMenuClick(QStringLiteral("Opzioni Grafico"));
        QVERIFY(frame->optionsHub(false));
        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph && graph->options());
        // The caption is the fixed beginning "Opzioni per il " followed by the title of the view
        // the dialog belongs to, which is why the weekly one reads "Stato settimanale di Anna" at
        // the end.
        QCOMPARE(graph->options()->windowTitle(), QStringLiteral("Opzioni per il Grafico di Anna"));
        frame->Toolbar1_ButtonMenuClick(QStringLiteral("Opzioni Grafico Settimanale"));
        FGrphSet *week = frame->weekWindow(false);
        QVERIFY(week && week->options());
        QCOMPARE(week->options()->windowTitle(), QStringLiteral("Opzioni per il Stato settimanale di Anna"));
        // Closing the biorhythm closes the views with their dialogs, and the hub.
        env->prompts().answerYes().answerNo();
        frame->mnuChiudiBioritmo_Click();
        // Without this the windows already closed could still be waiting for their deletion and
        // would be counted in the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 0);
    }

    void standardButtonsSpeakItalian()
    {
        Os::installItalianTranslations(*qobject_cast<QApplication *>(qApp));
        // Qt takes the texts of its standard buttons from the context "QPlatformTheme". Asking for
        // a translation in that context checks them without opening a message box.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sì"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }

    void childFramesKeepTheClientSize()
    {
        MDIForm1 *frame = startQuietly();
        auto *w = new QWidget;
        w->resize(321, 123);
        QMdiSubWindow *sub = frame->addChild(w);
        sub->show();
        // The size asked for belongs to the widget. The frame with its title bar is added around
        // it and must not be taken from the 321 by 123 pixels.
        QCOMPARE(w->size(), QSize(321, 123));
        QVERIFY(ChildWindow::isOpen(w));
        QVERIFY(ChildWindow::close(w));
        // The pointer is used once more after the close, so closing must not delete the widget on
        // the spot.
        QVERIFY(!ChildWindow::isOpen(w));
    }

    // The four views of a biorhythm, opened together in a frame of the given size.
    QList<QMdiSubWindow *> openFourViews(MDIForm1 *frame, QSize size)
    {
        // The frame gets its size, and the events are processed, before the views open, because
        // they are placed in the room available at that moment. The second round of events lets
        // their layouts settle. This helper stands among the slots, but QtTest does not run it: it
        // runs only slots without parameters that return nothing.
        frame->resize(size);
        QCoreApplication::processEvents();
        bio().AutoGraph = bio().AutoWeek = bio().AutoStats = bio().AutoForecast = true;
        enter(frame);
        QCoreApplication::processEvents();
        // Creation order lets callers use fixed positions: the graph is at 0 and the weekly chart
        // at 1.
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        // A QCOMPARE would return without a value and cannot be used in a function that returns
        // one, so a wrong count is only reported. The tests that depend on four windows check the
        // number themselves.
        if (windows.size() != 4)
            qWarning("%d windows open", int(windows.size()));
        return windows;
    }

    static QString where(const QMdiSubWindow *w)
    {
        const QRect r = w->geometry();
        return QStringLiteral("%1 at %2,%3 %4x%5").arg(w->widget()->objectName()).arg(r.x()).arg(r.y())
            .arg(r.width()).arg(r.height());
    }

    static void checkNoOverlap(const QList<QMdiSubWindow *> &windows)
    {
        // Compares each pair once: four windows give 3 + 2 + 1 = 6 comparisons. Windows that
        // merely touch do not intersect. A failing QVERIFY2 leaves this helper only; the test is
        // marked as failed but goes on after the call.
        for (qsizetype i = 0; i < windows.size(); ++i)
            for (qsizetype j = i + 1; j < windows.size(); ++j)
                QVERIFY2(!windows[i]->geometry().intersects(windows[j]->geometry()),
                         qPrintable(where(windows[i]) + QStringLiteral(" / ") + where(windows[j])));
    }

    // Opened together at the default frame size, the views stand side by
    // side: none covers another and all lie inside the frame.
    void viewsOpenedTogetherDoNotCoverEachOther()
    {
        MDIForm1 *frame = startQuietly();
        const QList<QMdiSubWindow *> windows = openFourViews(frame, MDIForm1::defaultSize());
        QCOMPARE(windows.size(), 4);
        checkNoOverlap(windows);
        // The viewport is the part of the area in which the windows are visible, so a window
        // reaching beyond it would be partly hidden or need scrolling.
        const QRect room = frame->mdiArea()->viewport()->rect();
        for (QMdiSubWindow *w : windows)
            QVERIFY2(room.contains(w->geometry()), qPrintable(where(w)));
    }

    // The usual way in: the views are opened by the input dialog's "&Ok",
    // while the dialog itself still stands in the frame's corner. The views
    // are placed as if it were not there (it closes at once), so they still
    // stand side by side.
    void viewsOpenedFromTheInputDialogDoNotCoverEachOther()
    {
        MDIForm1 *frame = startQuietly();
        frame->resize(MDIForm1::defaultSize());
        QCoreApplication::processEvents();
        frame->mnuCalcola_Click();
        FIns *ins = frame->inputDialog();
        QVERIFY(ins);
        ins->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Anna"));
        ins->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25/12/1981"));
        // The four boxes ask for the four views, which replaces setting the Auto switches by hand
        // in the other tests.
        for (const char *box : {"Check1", "Check2", "Check3", "Check4"})
            ins->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
        ins->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QCoreApplication::processEvents();
        QList<QMdiSubWindow *> windows;
        // The input dialog has closed but may still stand in the list until it is deleted. It is
        // left out by name and by isOpen(), so that exactly the four views are compared.
        for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (ChildWindow::isOpen(w->widget()) && w->widget() != ins)
                windows << w;
        QCOMPARE(windows.size(), 4);
        checkNoOverlap(windows);
    }

    // Cascaded, every window's title bar shows: a band through the middle of
    // each title bar is not covered by the windows stacked above it.
    void cascadeShowsEveryTitleBar()
    {
        MDIForm1 *frame = startQuietly();
        openFourViews(frame, MDIForm1::defaultSize());
        frame->mnuWinArrCas_Click();
        // Stacking order runs from the bottom to the top, so the windows that can cover number i
        // are those after it in the list.
        const QList<QMdiSubWindow *> stack = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(stack.size(), 4);
        QSet<QPoint> corners;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QRect r = stack[i]->geometry();
            // The top of the view inside its frame is the height of the title bar with the border.
            // For a window at y = 30 and a view starting at 24, the band below lies at 30 + 12 =
            // 42, one pixel high.
            const int title = stack[i]->widget()->geometry().top();
            QVERIFY(title > 4);
            QRegion band(QRect(r.x(), r.y() + title / 2, r.width(), 1));
            // Takes away what each higher window covers. What is left is the visible part of the
            // title bar, and 40 pixels of it are asked for so that the user can still grab it.
            for (qsizetype j = i + 1; j < stack.size(); ++j)
                band -= stack[j]->geometry();
            QVERIFY2(!band.isEmpty(), qPrintable(where(stack[i])));
            QVERIFY2(band.boundingRect().width() >= 40, qPrintable(where(stack[i])));
            corners.insert(r.topLeft());
        }
        // The set holds each corner once, so four entries mean that no two windows start at the
        // same point.
        QCOMPARE(corners.size(), 4);
        QCOMPARE(frame->mdiArea()->activeSubWindow(), stack.back());
    }

    // Tiled in a frame too small to share, no window gets smaller than its
    // minimum (a fixed window keeps its size) and none covers another.
    void tilingKeepsMinimumSizes_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("horizontally") << true;
        QTest::newRow("vertically") << false;
    }

    void tilingKeepsMinimumSizes()
    {
        QFETCH(bool, horizontal);
        MDIForm1 *frame = startQuietly();
        const QList<QMdiSubWindow *> windows = openFourViews(frame, QSize(900, 640));
        QCOMPARE(windows.size(), 4);
        // The graph and the weekly chart bring the sizes at which their own
        // layouts still fit.
        QVERIFY(windows[0]->widget()->minimumWidth() >= 580 && windows[0]->widget()->minimumHeight() >= 400);
        QVERIFY(windows[1]->widget()->minimumWidth() >= 420 && windows[1]->widget()->minimumHeight() >= 250);
        // Windows with equal minimum and maximum size cannot be resized. Their sizes are noted
        // before the tiling, to be compared with those after it.
        std::map<QMdiSubWindow *, QSize> fixedBefore;
        for (QMdiSubWindow *w : windows)
            if (w->minimumSize() == w->maximumSize())
                fixedBefore[w] = w->size();
        QCOMPARE(fixedBefore.size(), size_t(2)); // state of the day, forecasts
        horizontal ? frame->mnuWinArrHor_Click() : frame->mnuWinArrVer_Click();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *w : windows) {
            const QWidget *view = w->widget();
            QVERIFY2(view->width() >= view->minimumWidth() && view->height() >= view->minimumHeight(),
                     qPrintable(where(w)));
            if (fixedBefore.count(w))
                QCOMPARE(w->size(), fixedBefore[w]);
        }
        checkNoOverlap(windows);
        // Where there is room, the windows share the frame: the first one
        // starts in the corner and takes the full breadth.
        const QRect room = frame->mdiArea()->viewport()->rect();
        QCOMPARE(windows[0]->pos(), QPoint(0, 0));
        // Horizontal tiling puts the windows one above the other, so the first one takes the full
        // width; vertical tiling puts them side by side, and it takes the full height.
        QCOMPARE(horizontal ? windows[0]->width() : windows[0]->height(),
                 horizontal ? room.width() : room.height());
    }

    // When the windows' minimums fit the frame, tiling shares out the room
    // left after the windows that need more than an equal share: the graph
    // takes its minimum, the weekly chart the rest, and nothing scrolls.
    void tilingFitsWhenTheMinimumsFit_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("horizontally") << true;
        QTest::newRow("vertically") << false;
    }

    void tilingFitsWhenTheMinimumsFit()
    {
        QFETCH(bool, horizontal);
        MDIForm1 *frame = startQuietly();
        frame->resize(1100, 840);
        QCoreApplication::processEvents();
        bio().AutoGraph = bio().AutoWeek = true;
        enter(frame);
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 2);
        horizontal ? frame->mnuWinArrHor_Click() : frame->mnuWinArrVer_Click();
        QCoreApplication::processEvents();
        const QRect room = frame->mdiArea()->viewport()->rect();
        // Length is measured along the direction in which the windows follow each other, breadth
        // across it. Horizontal tiling stacks them downwards, so length is the height there. With
        // these two lambdas the same checks serve both rows.
        const auto length = [horizontal](QSize s) { return horizontal ? s.height() : s.width(); };
        const auto breadth = [horizontal](QSize s) { return horizontal ? s.width() : s.height(); };
        // The setting the fault showed in: an equal share is below the
        // graph's minimum, the two minimums together are not.
        const auto leastOf = [&](const QMdiSubWindow *w) {
            // The minimum belongs to the view, so the border and title bar are added as the
            // difference between window and view. For a view of 600 by 420 in a window of 608 by
            // 450, the frame adds 30 in height, and a minimum height of 400 makes 430 for the
            // window.
            return length(w->widget()->minimumSize() + (w->size() - w->widget()->size()));
        };
        // Both lines check the setting and not the tiling: the graph must need more than half of
        // the room, and the two windows together no more than all of it. If minimum sizes change,
        // the frame size above has to be chosen anew.
        QVERIFY2(leastOf(windows[0]) > length(room.size()) / 2, qPrintable(where(windows[0])));
        QVERIFY2(leastOf(windows[0]) + leastOf(windows[1]) <= length(room.size()), qPrintable(where(windows[1])));
        for (QMdiSubWindow *w : windows) {
            const QWidget *view = w->widget();
            QVERIFY2(view->width() >= view->minimumWidth() && view->height() >= view->minimumHeight(),
                     qPrintable(where(w)));
            QVERIFY2(room.contains(w->geometry()), qPrintable(where(w)));
            QCOMPARE(breadth(w->size()), breadth(room.size()));
        }
        checkNoOverlap(windows);
        QCOMPARE(windows[0]->pos(), QPoint(0, 0));
        // The graph gets exactly its minimum and not a pixel more, which leaves the largest
        // possible rest to the weekly chart.
        QCOMPARE(length(windows[0]->size()), leastOf(windows[0]));
        // Together they fill the room, and there is nothing to scroll to.
        QCOMPARE(length(windows[0]->size()) + length(windows[1]->size()), length(room.size()));
        // A scroll bar with a maximum of 0 has nowhere to go, so no window reaches beyond the
        // visible area.
        QCOMPARE(frame->mdiArea()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(frame->mdiArea()->verticalScrollBar()->maximum(), 0);
    }

    // A minimised window of fixed size is an icon like the others: its
    // title bar shows (a fixed layout would shrink it to its border once its
    // contents are hidden), and restoring it brings back its size.
    void minimisedFixedWindowsShowTheirTitle()
    {
        MDIForm1 *frame = startQuietly();
        bio().AutoGraph = true;
        bio().AutoStats = bio().AutoForecast = true;
        enter(frame);
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 3);
        std::map<QMdiSubWindow *, QSize> before;
        // The sizes are noted while the windows stand normally; they are compared after minimising
        // and restoring.
        for (QMdiSubWindow *w : windows)
            before[w] = w->size();
        for (QMdiSubWindow *w : windows)
            w->showMinimized();
        QCoreApplication::processEvents();
        // The first window, the graph, can be resized and sets the measure: the icons of the fixed
        // windows must have the same width and height.
        const int iconWidth = windows[0]->width();
        QVERIFY(iconWidth >= 100);
        for (QMdiSubWindow *w : windows) {
            QVERIFY2(w->width() == iconWidth && w->height() == windows[0]->height(), qPrintable(where(w)));
        }
        frame->mnuWinArrIco_Click();
        checkNoOverlap(windows);
        for (QMdiSubWindow *w : windows)
            w->showNormal();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *w : windows)
            QCOMPARE(w->size(), before[w]);
        // Still fixed: tiling keeps the size of the state and forecast windows.
        QCOMPARE(windows[1]->minimumSize(), windows[1]->maximumSize());
    }

    // A child window stands in the frame as its row of the window table
    // says: the row exists, a fixed window or dialog cannot be resized, a
    // resizable one can, and a dialog has no minimise button.
    static void standsAsItsRow(const QMdiSubWindow *sub)
    {
        // The row is found through the widget itself, and the checks below need it, so a window
        // without a row ends the helper here with its name in the message.
        const WindowTable::Row *row = WindowTable::find(sub->widget());
        QVERIFY2(row, qPrintable(sub->widget()->objectName()));
        const char *name = row->objectName;
        // Fixed windows and dialogs both have equal minimum and maximum; the size rule Minimum is
        // the one that leaves a window resizable. Comparing two truth values checks both
        // directions, so a resizable window that came out fixed fails as well.
        QVERIFY2((sub->minimumSize() == sub->maximumSize()) == (row->size != WindowTable::Size::Minimum), name);
        QVERIFY2(bool(sub->windowFlags() & Qt::WindowMinimizeButtonHint) == (row->size != WindowTable::Size::Dialog),
                 name);
        QVERIFY2(sub->widget()->property("ondaraDialog").toBool() == (row->size == WindowTable::Size::Dialog), name);
    }

    // Each window the frame keeps one of is made from its own row: one row
    // per id, with the window's objectName, in the frame as the row's size
    // rule says, and open until it is closed.
    void sharedWindowsStandAsTheirRowsSay_data()
    {
        QTest::addColumn<int>("id");
        // Runs over the ids and not over a written list, so a newly added shared window is tested
        // without a change here. The objectName serves as the row's tag.
        for (int i = 0; i < int(WindowTable::SharedCount); ++i)
            QTest::newRow(WindowTable::row(Host::Shared(i)).objectName) << i;
    }

    void sharedWindowsStandAsTheirRowsSay()
    {
        QFETCH(int, id);
        const auto which = Host::Shared(id);
        const WindowTable::Row &row = WindowTable::row(which);
        QCOMPARE(row.id, std::optional(which));
        // Compares addresses, not contents: looking up by name must lead to the very row found by
        // id, which fails if another row with the same name comes first.
        QCOMPARE(WindowTable::find(QString::fromLatin1(row.objectName)), &row);
        MDIForm1 *frame = startQuietly();
        enter(frame);
        QPointer<QWidget> w = frame->sharedWindow(which, true);
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString::fromLatin1(row.objectName));
        // Asking again with true must give the window already made; the flag creates one only when
        // there is none.
        QCOMPARE(frame->sharedWindow(which, true), w.data());
        ChildWindow::bringToFront(w);
        // A top-level window stands on its own outside the frame, so it has no subwindow to check
        // and standsAsItsRow() is not called for it.
        if (row.size == WindowTable::Size::TopLevel) {
            QVERIFY(w->isWindow() && !ChildWindow::frameOf(w));
        } else {
            QVERIFY(ChildWindow::frameOf(w));
            standsAsItsRow(ChildWindow::frameOf(w));
        }
        // Closing the system window in the ordinary way may ask questions for which no answers are
        // queued here, so it has a way out of its own.
        if (auto *system = qobject_cast<FProj *>(w))
            system->closeWithoutQuestions();
        else
            QVERIFY(ChildWindow::close(w));
        QCOMPARE(frame->sharedWindow(which, false), nullptr);
    }

    // The windows their owners make (the option dialogs, the system's views)
    // have rows too, which say how they stand in the frame.
    void ownedWindowsStandAsTheirRowsSay()
    {
        MDIForm1 *frame = startQuietly();
        enter(frame);
        ChildWindow::bringToFront(frame->weekWindow(true));
        ChildWindow::bringToFront(frame->optionsHub(true));
        // The two buttons of the options hub open the option dialogs of the graph and of the
        // weekly chart. The names collected below prove that both really stood in the frame and
        // were checked.
        frame->optionsHub(true)->Command1_Click();
        frame->optionsHub(true)->Command2_Click();
        QStringList seen;
        for (const QMdiSubWindow *sub : frame->mdiArea()->subWindowList()) {
            standsAsItsRow(sub);
            seen << sub->widget()->objectName();
        }
        QVERIFY(seen.contains(QStringLiteral("FGrOpt")) && seen.contains(QStringLiteral("FGrSetOpt")));

        // The biorhythm is closed first, without saving, because its menu is not available
        // together with a system.
        env->prompts().answerYes().answerNo();
        frame->mnuChiudiBioritmo_Click();
        frame->mnuNuovoSistema_Click();
        FProj *system = frame->systemWindow(false);
        QVERIFY(system);
        // The birth date for the new entry is taken from the state, as Aggiungi receives only the
        // name. The system's views opened next then have one person to show.
        bio().BirthDate = serialFromDate(QDate(1981, 12, 25));
        system->Aggiungi(QStringLiteral("Anna"));
        system->Command4_Click();
        system->Command5_Click();
        system->Command6_Click();
        // Emptied so that the names of the first half cannot satisfy the checks for the system's
        // own views.
        seen.clear();
        for (const QMdiSubWindow *sub : frame->mdiArea()->subWindowList()) {
            standsAsItsRow(sub);
            seen << sub->widget()->objectName();
        }
        for (const char *name : {"FPrevMed", "FGrphMed", "FStatMed"})
            QVERIFY2(seen.contains(QLatin1String(name)), name);
    }

    void windowMenuArrangesAndLists()
    {
        MDIForm1 *frame = startQuietly();
        frame->resize(1000, 700);
        bio().AutoStats = bio().AutoForecast = true;
        enter(frame);
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 3);
        frame->mnuWinArrHor_Click();
        QCOMPARE(windows[0]->x(), 0);
        // Horizontal tiling puts the second window below the first; vertical tiling, checked next,
        // puts it to the right.
        QVERIFY(windows[1]->y() > windows[0]->y());
        frame->mnuWinArrVer_Click();
        QCOMPARE(windows[0]->y(), 0);
        QVERIFY(windows[1]->x() > windows[0]->x());
        QMenu *menu = frame->menu(QStringLiteral("mnuFinestre"));
        // The menu is never opened in the test, so the signal Qt would send before showing it is
        // sent by hand. The entries for the open windows are expected after it, numbered from 1,
        // while the fixed arranging commands stay in front.
        emit menu->aboutToShow();
        QStringList titles;
        for (QAction *a : menu->actions())
            titles << a->text();
        QVERIFY(titles.contains(QStringLiteral("&1 Grafico di Anna")));
        QCOMPARE(titles.first(), QStringLiteral("Affiancate &Orizzontalmente"));
    }
};

// Supplies main() with an application object and runs the slots of the class. The include after it
// is needed because a class with Q_OBJECT that is defined in a .cpp file has its generated code
// compiled together with that file.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
