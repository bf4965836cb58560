// The desktop conventions of the frame: the standard keys, the recent files
// and files dropped on the frame.

#include "core/biofiles.h"
#include "core/dates.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/recentfiles.h"
#include "shell/mdiform1.h"
#include "shell/standardkeys.h"
#include "system/fproj.h"
#include "tests/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QUrl>
#include <QtTest>

#include <memory>

// Drives a main window through key presses, recent-file entries and synthetic drag events, then
// checks which actions ran, which prompts appeared and what the global bio() state holds. The
// tests get their frame from start() in an environment rebuilt by init(), write sample files
// through the saved... helpers and put a modified person into bio() with enter(). Answers to
// questions and file dialogs are queued in env->prompts() before the action that asks for them,
// because the action runs to its end inside the triggering call. Recent-file lists are read
// through captions() and entry(), which refresh the submenu first.
class TestDesktop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnv> env;

    MDIForm1 *start()
    {
        // Written before the window starts. recentFilesAcrossARestart() reads the same text back
        // after two restarts to show that storing the lists leaves this option alone.
        Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
        return env->startMainWindow();
    }

    // A restart: the frame goes, a new one starts with the same settings.
    MDIForm1 *restart()
    {
        // bio() is global and outlives the frame, so it is reset by hand; otherwise the person or
        // system open before the restart would still be there for the new window. env is kept,
        // which is why settings and files carry over.
        bio() = BiorhythmState{};
        return env->startMainWindow();
    }

    // A biorhythm file whose calculation date is today, so opening it asks
    // nothing.
    QString savedBio(const QString &name, const QString &person = QStringLiteral("Anna"))
    {
        // Fills a local state rather than bio(), so a file can be prepared while something else is
        // open.
        BiorhythmState s;
        s.PersonName = person;
        s.BirthDate = serialFromDate(QDate(1981, 12, 25));
        s.CalcDate = serialFromDate(TestEnv::defaultToday());
        // The name is resolved inside the test folder, and the full path is returned because the
        // recent lists and the messages are compared with full paths.
        const QString path = env->path(name);
        SaveBioFile(path, s);
        return path;
    }

    // Writes a system with a single member, Bruno. openDocumentByEnding() relies on that count: it
    // must still be 1 after a refused biorhythm.
    QString savedSystem(const QString &name)
    {
        BiorhythmState s;
        s.CalcDate = serialFromDate(TestEnv::defaultToday());
        // The count is a field of its own beside the vector, so both have to be set and agree.
        s.SystemCount = 1;
        s.SystemEntries.push_back({QStringLiteral("Bruno"), serialFromDate(QDate(1975, 6, 1))});
        const QString path = env->path(name);
        SaveSystemFile(path, s);
        return path;
    }

    // Opens a person without any file and marks it as modified. That flag is what brings up the
    // question about unsaved data once the closing question has been answered yes.
    void enter(MDIForm1 *frame, const QString &name = QStringLiteral("Anna"))
    {
        setPerson(name, QDate(1981, 12, 25), TestEnv::defaultToday());
        bio().BioModified = true;
        frame->ApplyNewBiorhythm();
    }

    // The entries of a recent-files submenu as the user sees them.
    static QStringList captions(QMenu *menu)
    {
        // The menu is never popped up here, so the signal is emitted by hand to let its handlers
        // bring the entries up to date before they are read.
        emit menu->aboutToShow();
        QStringList list;
        for (const QAction *a : menu->actions())
            list << a->text();
        return list;
    }

    // Refreshes the submenu like captions() and returns the action at that position. An index past
    // the end yields null, and the callers dereference the result at once, so the file must be
    // registered before its entry is asked for.
    static QAction *entry(QMenu *menu, int index)
    {
        emit menu->aboutToShow();
        return menu->actions().value(index);
    }

    // Plays the two events of a drag in their natural order, enter and then drop, at the centre of
    // the target. A QVERIFY that fails in here marks the test as failed but returns from this
    // helper only; the calling test goes on.
    static void drop(QWidget *target, const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        // The events keep just a pointer to this object, so it has to live until both have been
        // handled.
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers synchronously, so the handler's verdict can be read on the next
        // line. In a real drag no drop would follow a refused enter.
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
        // The files are opened once the drop is over.
        QCoreApplication::processEvents();
    }

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as around each plain test,
    // so prompts queued for one row cannot reach the next.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    // A key runs the menu item it stands for, through the item itself and
    // only while the item can be chosen; with a system open the item of the
    // system menu.
    void keysRunTheirMenuItems_data()
    {
        // One of "none", "bio", "bio in view", "system" or "locked". The test matches "bio" as a
        // prefix, so both biorhythm states go through enter().
        QTest::addColumn<QString>("state");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("item"); // "" for none
        const QKeySequence n(Qt::CTRL | Qt::Key_N), o(Qt::CTRL | Qt::Key_O), s(Qt::CTRL | Qt::Key_S),
            as(Qt::CTRL | Qt::SHIFT | Qt::Key_S), w(Qt::CTRL | Qt::Key_W), p(Qt::CTRL | Qt::Key_P),
            q(Qt::CTRL | Qt::Key_Q);
        // Rows with an empty item expect that no action runs and that no prompt appears.
        QTest::newRow("nothing open, new") << "none" << n << "mnuCalcola";
        QTest::newRow("nothing open, open") << "none" << o << "mnuApriBioritmo";
        QTest::newRow("nothing open, save") << "none" << s << "";
        QTest::newRow("nothing open, save as") << "none" << as << "";
        QTest::newRow("nothing open, close") << "none" << w << "";
        QTest::newRow("nothing open, print") << "none" << p << "";
        QTest::newRow("biorhythm, save") << "bio" << s << "mnuSalvaBioritmo";
        QTest::newRow("biorhythm, save as") << "bio" << as << "mnuSalvaConNome";
        QTest::newRow("biorhythm, close") << "bio" << w << "mnuChiudiBioritmo";
        QTest::newRow("biorhythm, print") << "bio" << p << "mnuStampa";
        QTest::newRow("biorhythm, exit") << "bio" << q << "mnuEsci2";
        // The key is sent to a widget inside a child window instead of the frame, to show that the
        // frame's keys work from there too.
        QTest::newRow("biorhythm, key in a view") << "bio in view" << s << "mnuSalvaBioritmo";
        QTest::newRow("system, new") << "system" << n << "mnuNuovoSistema";
        QTest::newRow("system, open") << "system" << o << "mnuApriSistema";
        QTest::newRow("system, save") << "system" << s << "mnuSalvaSistema";
        QTest::newRow("system, save as") << "system" << as << "mnuSalvaSistemaConNome";
        QTest::newRow("system, close") << "system" << w << "mnuChiudiSistema";
        // Printing has an item for a biorhythm but none for a system, so here the key must do
        // nothing rather than fall back to mnuStampa.
        QTest::newRow("system, print") << "system" << p << "";
        QTest::newRow("system, exit") << "system" << q << "mnuEsci";
        // The same keys run mnuSalvaSistema and mnuApriSistema in the rows above; with the system
        // controls switched off they must run nothing.
        QTest::newRow("system locked, save") << "locked" << s << "";
        QTest::newRow("system locked, open") << "locked" << o << "";
    }

    void keysRunTheirMenuItems()
    {
        QFETCH(QString, state);
        QFETCH(QKeySequence, key);
        QFETCH(QString, item);
        MDIForm1 *frame = start();
        frame->activateWindow();
        // Qt matches window shortcuts in the active window, so a key sent before activation could
        // be lost and the row would fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QWidget *target = frame;
        if (state.startsWith(QLatin1String("bio"))) {
            enter(frame);
            if (state == QLatin1String("bio in view")) {
                frame->mnuGrafico_Click();
                QMdiSubWindow *graph = frame->mdiArea()->activeSubWindow();
                QVERIFY(graph);
                // Prefers the widget that really has the focus and falls back to the content of
                // the graph window. The check below makes sure that the key lands inside the
                // frame.
                target = QApplication::focusWidget() ? QApplication::focusWidget() : graph->widget();
                QVERIFY(frame->isAncestorOf(target));
            }
        } else if (state == QLatin1String("system") || state == QLatin1String("locked")) {
            frame->mnuNuovoSistema_Click();
            QVERIFY(bio().SystemOpen);
            // Something unsaved, so closing and exiting ask first.
            bio().BioModified = true;
            // "locked" is an open system whose controls are then disabled, so it needs the steps
            // of "system" first.
            if (state == QLatin1String("locked"))
                frame->setSystemControlsEnabled(FProj::current(), false);
        }

        QStringList ran;
        // Both menus are watched, not just the expected one, so a key that runs the item of the
        // wrong menu, or items of both, shows up in the comparison.
        for (const char *menuName : {"mnuFile", "mnuBioritmi"})
            for (QAction *a : frame->menu(QString::fromLatin1(menuName))->actions())
                connect(a, &QAction::triggered, this, [&ran, a] { ran << a->objectName(); });
        // Drops whatever the setup may have shown, so the checks below see the prompts of the key
        // alone.
        env->prompts().clear();
        QTest::keySequence(target, key);
        // An empty item has to become an empty list: a list holding one empty string would not
        // equal it. An action that runs twice also fails, since its name would be recorded twice.
        QCOMPARE(ran, item.isEmpty() ? QStringList() : QStringList{item});
        if (item.isEmpty())
            QVERIFY(env->prompts().shown().empty());
        // Every question was answered no and every dialog cancelled: the
        // program runs on.
        QVERIFY(!frame->programEnded());
        // Anna is modified, yet a single text is expected: the no to the closing question ends the
        // command before the question about unsaved data is reached.
        if (item == QLatin1String("mnuChiudiBioritmo") || item == QLatin1String("mnuEsci2"))
            QCOMPARE(env->prompts().texts(),
                     QStringList{QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera "
                                                "continuare ugualmente?")});
    }

    // Ctrl+W belongs to the close commands; a child window still closes
    // with Ctrl+F4.
    void childWindowsCloseWithCtrlF4()
    {
        MDIForm1 *frame = start();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        enter(frame);
        // A QPointer turns null by itself if closing deletes the window, so the checks below never
        // touch a dangling pointer.
        QPointer<QMdiSubWindow> graph = frame->mdiArea()->activeSubWindow();
        QVERIFY(graph);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_W));
        QCOMPARE(env->prompts().texts().size(), 1); // the closing question, answered no
        QVERIFY(graph && graph->isVisible());
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        // The window may go away only after further events, so the check is repeated while events
        // are processed. Hidden and deleted both count as closed.
        QTRY_VERIFY(!graph || !graph->isVisible());
        // Closing a view is not closing the biorhythm: Anna is still the current person.
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
    }

    // The keys are the frame's own: no menu item carries a shortcut.
    void noMenuItemCarriesAKey()
    {
        MDIForm1 *frame = start();
        // If an item carried the same key as one of the frame's shortcuts, Qt would see the key as
        // ambiguous and would not activate either of them in the normal way.
        for (const char *menuName : {"mnuFile", "mnuBioritmi", "mnuFinestre", "mnuHelp"})
            for (const QAction *a : frame->menu(QString::fromLatin1(menuName))->actions())
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
        int count = 0;
        const StandardKeys::Binding *keys = StandardKeys::bindings(&count);
        // This matches the seven key sequences tried in keysRunTheirMenuItems_data(). A binding
        // added to the table needs this number raised and deserves rows there.
        QCOMPARE(count, 7);
        QList<QKeySequence> installed;
        // findChildren() searches the whole object tree and may also return shortcuts of inner
        // widgets, so the loop below asks for containment rather than equal lists.
        for (const QShortcut *shortcut : frame->findChildren<QShortcut *>())
            installed << shortcut->key();
        for (int i = 0; i < count; ++i)
            QVERIFY2(installed.contains(keys[i].key), qPrintable(keys[i].key.toString()));
    }

    // The submenus: after the open command of each menu, empty at first.
    void recentMenusStandAfterTheOpenCommands()
    {
        MDIForm1 *frame = start();
        // The flag selects the list, here and in the other recentMenu() calls: false for
        // biorhythms, true for systems.
        for (const auto &[menuName, open, systems] :
             {std::tuple{"mnuBioritmi", "mnuApriBioritmo", false}, std::tuple{"mnuFile", "mnuApriSistema", true}}) {
            const QList<QAction *> items = frame->menu(QString::fromLatin1(menuName))->actions();
            QMenu *recent = frame->recentMenu(systems);
            // With the open command at index 1 the submenu must be at 2. A submenu missing from
            // the menu gives -1, which can never equal the right side, as that is at least 0.
            QCOMPARE(items.indexOf(recent->menuAction()), items.indexOf(frame->menuItem(QString::fromLatin1(open))) + 1);
            QCOMPARE(recent->title(), QStringLiteral("File recenti"));
            QCOMPARE(captions(recent), QStringList{QStringLiteral("(nessun file)")});
            // The placeholder is an ordinary entry of the submenu, so it has to be disabled to
            // keep it from being chosen.
            QVERIFY(!entry(recent, 0)->isEnabled());
        }
    }

    // Opening and saving register the file; the lists survive a restart,
    // newest first, each file once, at most eight.
    void recentFilesAcrossARestart()
    {
        MDIForm1 *frame = start();
        const QString anna = savedBio(QStringLiteral("anna.bio"));
        // Queued first, because the file dialog is answered while the click handler is still
        // running.
        env->prompts().answerFile(anna);
        frame->mnuApriBioritmo_Click();
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        // The ampersand is deliberate. Menu texts use it to mark the access key, so the caption
        // must double it, giving "copia && co.bio", while the path keeps a single one.
        const QString copy = env->path(QStringLiteral("copia & co.bio"));
        env->prompts().answerFile(copy);
        frame->mnuSalvaConNome_Click();
        QVERIFY(QFile::exists(copy));
        const QString system = savedSystem(QStringLiteral("gruppo.osy"));
        // The answers are used in the order of the questions: yes to closing the biorhythm, then
        // the file for the open dialog.
        env->prompts().answerYes().answerFile(system); // close Anna (saved, so nothing more is asked)
        frame->mnuApriSistema_Click();
        QVERIFY(bio().SystemOpen);
        const QString systemCopy = env->path(QStringLiteral("gruppo2.osy"));
        env->prompts().answerFile(systemCopy);
        frame->mnuSalvaSistemaConNome_Click();
        QVERIFY(QFile::exists(systemCopy));

        // bio() is emptied here, so the lists checked next can come only from what was stored. The
        // copy was saved after anna.bio was opened and therefore stands first.
        frame = restart();
        QCOMPARE(captions(frame->recentMenu(false)),
                 (QStringList{QStringLiteral("&1 copia && co.bio"), QStringLiteral("&2 anna.bio")}));
        // The caption shows the file name alone; the tooltip is where the full path can be seen.
        QCOMPARE(entry(frame->recentMenu(false), 0)->toolTip(), copy);
        QCOMPARE(captions(frame->recentMenu(true)),
                 (QStringList{QStringLiteral("&1 gruppo2.osy"), QStringLiteral("&2 gruppo.osy")}));
        QCOMPARE(entry(frame->recentMenu(true), 1)->toolTip(), system);

        // Opening a listed file moves it to the top; the ninth file pushes
        // the oldest out.
        env->prompts().answerFile(anna);
        // The list goes from copy, anna to anna, copy. It still has two entries, so the file was
        // moved and not added again.
        frame->mnuApriBioritmo_Click();
        QCOMPARE(RecentFiles::entries(RecentFiles::Kind::Biorhythm), (QStringList{anna, copy}));
        QStringList expected{anna, copy};
        for (int i = 1; i <= 7; ++i) {
            const QString path = savedBio(QStringLiteral("p%1.bio").arg(i));
            // Registered directly, without opening the files, so no closing questions need
            // answers.
            RecentFiles::add(RecentFiles::Kind::Biorhythm, path);
            expected.prepend(path);
        }
        // Two entries plus seven make nine. The cut to eight leaves p7 down to p1 and then anna,
        // and the copy falls out as the oldest.
        expected = expected.mid(0, RecentFiles::MaxEntries);
        frame = restart();
        QCOMPARE(RecentFiles::entries(RecentFiles::Kind::Biorhythm), expected);
        const QStringList shown = captions(frame->recentMenu(false));
        QCOMPARE(shown.size(), 8);
        QCOMPARE(shown.first(), QStringLiteral("&1 p7.bio"));
        QCOMPARE(shown.last(), QStringLiteral("&8 anna.bio"));
        // The start-up setting stays as it was.
        QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")), QStringLiteral("FALSE"));
    }

    // Choosing an entry asks what "&Apri bioritmo" asks; declining keeps
    // what is open.
    void choosingAnEntryAsksTheOpenQuestions()
    {
        MDIForm1 *frame = start();
        const QString bruno = savedBio(QStringLiteral("bruno.bio"), QStringLiteral("Bruno"));
        // Registered but not opened, so Anna can be the current person when the entry is chosen.
        RecentFiles::add(RecentFiles::Kind::Biorhythm, bruno);
        enter(frame);
        const QString closing =
            QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?");

        env->prompts().answerNo();
        entry(frame->recentMenu(false), 0)->trigger();
        QCOMPARE(env->prompts().texts(), QStringList{closing});
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));

        env->prompts().clear();
        // Yes to closing Anna, then no to saving her unsaved data. Both questions come before
        // Bruno is loaded.
        env->prompts().answerYes().answerNo();
        entry(frame->recentMenu(false), 0)->trigger();
        QCOMPARE(env->prompts().texts(),
                 (QStringList{closing, QStringLiteral("Sono presenti dati non salvati. Si desidera salvare prima di "
                                                      "chiudere il bioritmo di Anna ?")}));
        QCOMPARE(bio().PersonName, QStringLiteral("Bruno"));
        QCOMPARE(bio().BioFilePath, bruno);
        QVERIFY(env->prompts().allAnswered());

        // A system entry closes the biorhythm and opens the system.
        const QString system = savedSystem(QStringLiteral("gruppo.osy"));
        RecentFiles::add(RecentFiles::Kind::System, system);
        env->prompts().clear();
        // One answer is enough this time: Bruno was just read from his file and is unmodified, so
        // nothing is asked about saving.
        env->prompts().answerYes();
        entry(frame->recentMenu(true), 0)->trigger();
        QVERIFY(bio().SystemOpen);
        QCOMPARE(bio().SystemFilePath, system);
        QVERIFY(env->prompts().allAnswered());
        QCOMPARE(env->prompts().unexpected(), 0);
    }

    // A file that is gone or no longer valid is taken off its list with the
    // message of a failed open; a gone file asks nothing before.
    void aFileThatNoLongerOpensLeavesTheList()
    {
        MDIForm1 *frame = start();
        const QString kept = savedBio(QStringLiteral("kept.bio"));
        const QString gone = savedBio(QStringLiteral("gone.bio"));
        // This file exists and has the right ending, so it fails only when its content is read,
        // unlike the removed one.
        const QString broken = env->writeFile(QStringLiteral("broken.osy"), QByteArray("not a system"));
        RecentFiles::add(RecentFiles::Kind::Biorhythm, kept);
        // Added after kept.bio, which makes it entry 0, the one triggered below.
        RecentFiles::add(RecentFiles::Kind::Biorhythm, gone);
        RecentFiles::add(RecentFiles::Kind::System, broken);
        QVERIFY(QFile::remove(gone));
        enter(frame);

        entry(frame->recentMenu(false), 0)->trigger();
        // The error is the single text, which shows that Anna's closing question was not asked for
        // a file that is gone.
        QCOMPARE(env->prompts().texts(), QStringList{QStringLiteral("Impossibile aprire il file ") + gone + "."});
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Errore")});
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
        QCOMPARE(captions(frame->recentMenu(false)), QStringList{QStringLiteral("&1 kept.bio")});

        env->prompts().clear();
        env->prompts().answerYes().answerNo();
        entry(frame->recentMenu(true), 0)->trigger();
        // Only the last text is compared, because the questions about closing Anna come before the
        // file is read and rejected.
        QCOMPARE(env->prompts().texts().last(),
                 QStringLiteral("Il file ") + broken + QStringLiteral(" non contiene un sistema valido."));
        QCOMPARE(captions(frame->recentMenu(true)), QStringList{QStringLiteral("(nessun file)")});
    }

    // While a system export holds the system menu, its recent files cannot
    // be reached; the biorhythm menu's are off with the menu while a system
    // is open.
    void recentMenusFollowTheirMenus()
    {
        MDIForm1 *frame = start();
        QMenu *bioMenu = frame->menu(QStringLiteral("mnuBioritmi"));
        QMenu *systemMenu = frame->menu(QStringLiteral("mnuFile"));
        QVERIFY(bioMenu->menuAction()->isEnabled() && frame->recentMenu(false)->menuAction()->isEnabled());
        frame->mnuNuovoSistema_Click();
        QVERIFY(!bioMenu->menuAction()->isEnabled());
        QVERIFY(frame->recentMenu(true)->menuAction()->isEnabled());
        // The whole menu is disabled, not the submenu, so this check looks at the parent's action.
        frame->setSystemControlsEnabled(FProj::current(), false);
        QVERIFY(!systemMenu->menuAction()->isEnabled());
        // Switching the controls on again must bring the menu back, or the system could no longer
        // be saved or closed from it after an export.
        frame->setSystemControlsEnabled(FProj::current(), true);
        QVERIFY(systemMenu->menuAction()->isEnabled());
    }

    // A dropped file opens as its open command would; other files are
    // refused, naming them; of several, the first that can be opened.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("target");   // "frame" or "area"
        QTest::addColumn<QString>("before");   // "none", "bio" (Anna, modified), "system" or "locked" (exporting)
        QTest::addColumn<QStringList>("files"); // names in the test folder
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("opened"); // the person or system file now open; "" for what was before

        const QString closing =
            QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?");
        const QString unsaved =
            QStringLiteral("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il bioritmo di Anna ?");
        QTest::newRow("a biorhythm on the frame")
            << "frame" << "none" << QStringList{"bruno.bio"} << QStringList{} << QStringList{} << "Bruno";
        QTest::newRow("a biorhythm on the MDI area")
            << "area" << "none" << QStringList{"bruno.bio"} << QStringList{} << QStringList{} << "Bruno";
        QTest::newRow("a system")
            << "area" << "none" << QStringList{"gruppo.osy"} << QStringList{} << QStringList{} << "gruppo.osy";
        // The no ends the matter at the first question, so the question about unsaved data does
        // not appear and Anna stays.
        QTest::newRow("over a biorhythm, declined")
            << "frame" << "bio" << QStringList{"bruno.bio"} << QStringList{"no"} << QStringList{closing} << "";
        QTest::newRow("over a biorhythm, accepted")
            << "frame" << "bio" << QStringList{"bruno.bio"} << QStringList{"yes", "no"}
            << QStringList{closing, unsaved} << "Bruno";
        QTest::newRow("another file")
            << "frame" << "none" << QStringList{"note.txt"} << QStringList{}
            << QStringList{"Il file note.txt non è stato aperto: Ondara apre soltanto i bioritmi (file .bio) e i "
                           "sistemi (file .osy)."}
            << "";
        // folder.bio is a directory: the ending alone does not make it a biorhythm. Two refused
        // names also call for the plural form of the message.
        QTest::newRow("other files")
            << "area" << "none" << QStringList{"note.txt", "folder.bio"} << QStringList{}
            << QStringList{"I file note.txt, folder.bio non sono stati aperti: Ondara apre soltanto i bioritmi "
                           "(file .bio) e i sistemi (file .osy)."}
            << "";
        // note.txt comes first but cannot be opened, so bruno.bio is taken. gruppo.osy could be
        // opened too, yet it is listed among those left out because one file is opened per drop.
        QTest::newRow("several files")
            << "frame" << "none" << QStringList{"note.txt", "bruno.bio", "gruppo.osy"} << QStringList{}
            << QStringList{"Ondara apre un file alla volta e procede con bruno.bio. Non aperti: note.txt, "
                           "gruppo.osy."}
            << "Bruno";
        QTest::newRow("a biorhythm with a system open")
            << "frame" << "system" << QStringList{"bruno.bio"} << QStringList{}
            << QStringList{"Il file bruno.bio non può essere aperto in questo momento: con un sistema aperto i "
                           "bioritmi si aggiungono dalla finestra del sistema."}
            << "";
        QTest::newRow("a system during a system export")
            << "area" << "locked" << QStringList{"gruppo.osy"} << QStringList{}
            << QStringList{"Il file gruppo.osy non può essere aperto in questo momento."} << "";
    }

    void droppedFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, before);
        QFETCH(QStringList, files);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, opened);
        MDIForm1 *frame = start();
        // The files are created for every row, whichever it drops, so a row only has to name them.
        savedBio(QStringLiteral("bruno.bio"), QStringLiteral("Bruno"));
        savedSystem(QStringLiteral("gruppo.osy"));
        env->writeFile(QStringLiteral("note.txt"), "testo");
        QDir(env->folder()).mkdir(QStringLiteral("folder.bio"));
        if (before == QLatin1String("bio"))
            enter(frame);
        else if (before == QLatin1String("system") || before == QLatin1String("locked"))
            frame->mnuNuovoSistema_Click();
        if (before == QLatin1String("locked"))
            frame->setSystemControlsEnabled(FProj::current(), false);
        // Anything other than "yes" queues a no. A row must list exactly the answers that are used
        // up, since allAnswered() is checked after the drop.
        for (const QString &a : answers)
            a == QLatin1String("yes") ? env->prompts().answerYes() : env->prompts().answerNo();
        QStringList paths;
        for (const QString &name : files)
            paths << env->path(name);

        // For the area the events go to its viewport, the widget that lies under the pointer in a
        // real drag over a scroll area.
        drop(target == QLatin1String("frame") ? static_cast<QWidget *>(frame) : frame->mdiArea()->viewport(), paths);
        QCOMPARE(env->prompts().texts(), texts);
        QVERIFY(env->prompts().allAnswered());
        // The ending decides how the column is read: a system file, otherwise a person's name, or
        // an empty text when the state from before the drop must be unchanged.
        if (opened.endsWith(QLatin1String(".osy"))) {
            QVERIFY(bio().SystemOpen);
            QCOMPARE(bio().SystemFilePath, env->path(opened));
        } else if (!opened.isEmpty()) {
            QCOMPARE(bio().PersonName, opened);
            // A dropped file must also be registered as the newest recent file, just as with the
            // open command.
            QCOMPARE(RecentFiles::entries(RecentFiles::Kind::Biorhythm).value(0), env->path(QStringLiteral("bruno.bio")));
        } else {
            QCOMPARE(bio().PersonName, before == QLatin1String("bio") ? QStringLiteral("Anna") : QString());
            QCOMPARE(bio().SystemOpen, before == QLatin1String("system") || before == QLatin1String("locked"));
            QVERIFY(bio().SystemFilePath.isEmpty());
        }
    }

    // A file handed over from outside opens by its ending, as its open
    // command would, and only while that command can be chosen.
    void openDocumentByEnding()
    {
        MDIForm1 *frame = start();
        // The capital ending is deliberate. Below, this file is refused with an error message
        // while note.txt is refused silently, so its ending is recognised regardless of case.
        const QString bruno = savedBio(QStringLiteral("bruno.BIO"), QStringLiteral("Bruno"));
        const QString system = savedSystem(QStringLiteral("gruppo.osy"));
        // An unknown ending gives false without any message, whereas dropping the same file on the
        // frame shows one.
        QVERIFY(!frame->openDocument(env->writeFile(QStringLiteral("note.txt"), "testo")));
        QVERIFY(env->prompts().shown().empty());
        QVERIFY(frame->openDocument(system));
        QVERIFY(bio().SystemOpen);
        // With a system open the biorhythm is refused and not added as a member, so the count
        // stays at the one entry written by savedSystem().
        QVERIFY(!frame->openDocument(bruno));
        QCOMPARE(bio().SystemCount, int16_t(1));
        QCOMPARE(env->prompts().titles(), QStringList{QStringLiteral("Errore")});
        // Opening a system over the open one asks to close it first.
        env->prompts().clear();
        env->prompts().answerNo();
        // A declined question also returns false, so the result tells whether the document was
        // opened, not whether its type is known.
        QVERIFY(!frame->openDocument(system));
        QCOMPARE(env->prompts().texts(),
                 QStringList{QStringLiteral("Questo comporterà la chiusura del sistema aperto attualmente. Si "
                                            "desidera continuare ugualmente?")});
        QVERIFY(bio().SystemOpen);
    }

    // A drag of anything but local files is refused as it enters.
    void onlyLocalFilesAreTaken()
    {
        MDIForm1 *frame = start();
        QMimeData data;
        // The path ends in .bio but the URL is not a local file, so a check of the ending alone
        // would wrongly accept it.
        data.setUrls({QUrl(QStringLiteral("https://example.org/anna.bio"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame->mdiArea()->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QMimeData text;
        // Plain text that looks like a file name carries no URL and must be refused as well.
        text.setText(QStringLiteral("anna.bio"));
        QDragEnterEvent enterText(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enterText);
        QVERIFY(!enterText.isAccepted());
    }
};

// Generates main() with the application object and runs the private slots. The include after it is
// needed because a Q_OBJECT class declared in a .cpp file gets its meta-object code from the
// matching .moc file.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
