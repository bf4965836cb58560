// Start-up of the program as main() runs it: the Italian locale that Qt's
// own dialogs follow whatever the machine's locale, and the F1 help key of
// the frame.
#include "tests/testsupport.h"

#include "platform/guidex.h"
#include "platform/singleinstance.h"
#include "platform/osservices.h"
#include "platform/startup.h"
#include "shell/helpkey.h"
#include "shell/mdiform1.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLocalServer>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Run as "test_startup --report <file>": prints, one per line, what the
// locale set-up left behind, for the parent test to judge.
int report(const QString &file)
{
    QFileSystemModel model;
    model.setRootPath(QFileInfo(file).absolutePath());
    const QModelIndex name = model.index(file);
    const QModelIndex date = name.siblingAtColumn(3);
    QDeadlineTimer deadline(5000);
    while (model.data(date).toString().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%.1f", 1.5);
    const QStringList lines{
        QLocale::system().name(),
        QLocale().name(),
        model.data(date).toString(),
        model.data(name.siblingAtColumn(1)).toString(),
        QString::fromLatin1(decimal),
        qEnvironmentVariableIsSet("LC_ALL") ? qEnvironmentVariable("LC_ALL") : QStringLiteral("(unset)"),
    };
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void italianWhateverTheLocale_data();
    void italianWhateverTheLocale();
    void topics_data();
    void topics();
    void helpKeyOpensTheActiveWindowsTopic();
    void installedLayout();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void aLaterStartHandsItsFileOver();
    void aCrashedCopysSocketIsTakenOver();
    void aCopyThatDoesNotAnswerIsNotAwaited();
    void aHandedFileOpensWithTheOpenCommandsQuestions_data();
    void aHandedFileOpensWithTheOpenCommandsQuestions();
    void aHandedFileWaitsWhileItsCommandIsLocked();
    void theFrameKeepsItsGeometry_data();
    void theFrameKeepsItsGeometry();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestStartup::italianWhateverTheLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("LANG=C") << QStringList{QStringLiteral("LANG=C")};
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{QStringLiteral("LANG=en_US.UTF-8")};
    QTest::newRow("LC_ALL=en_US.UTF-8") << QStringList{QStringLiteral("LC_ALL=en_US.UTF-8"), QStringLiteral("LANG=C")};
    QTest::newRow("LC_TIME=en_GB") << QStringList{QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_TIME=en_GB.UTF-8")};
}

void TestStartup::italianWhateverTheLocale()
{
    QFETCH(QStringList, environment);
    const QString file = m_env->writeFile(QStringLiteral("anna.bio"), QByteArray(1536, 'x'));
    QFile stamped(file);
    QVERIFY(stamped.open(QIODevice::ReadWrite));
    QVERIFY(stamped.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(9, 5)), QFileDevice::FileModificationTime));
    stamped.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LANG", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    QString wantedLcAll = QStringLiteral("(unset)");
    for (const QString &pair : environment) {
        const int eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
        if (pair.startsWith(QLatin1String("LC_ALL=")))
            wantedLcAll = pair.mid(eq + 1);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--report"), file});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardError()), QString());
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QStringLiteral("it_IT"));           // what Qt's file dialog writes with
    QCOMPARE(lines.at(1), QStringLiteral("it_IT"));           // every other widget
    QCOMPARE(lines.at(2), QStringLiteral("18/12/26 09:05")); // the file dialog's date column
    QCOMPARE(lines.at(3), QStringLiteral("1,50 KiB"));        // and its size column
    QCOMPARE(lines.at(4), QStringLiteral("1.5"));             // the C library keeps the user's numbers
    QCOMPARE(lines.at(5), wantedLcAll);                       // and the environment is the user's again
}

void TestStartup::topics_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("topic");
    QTest::newRow("frame") << "MDIForm1" << "";
    QTest::newRow("graph, no topic of its own") << "FGrph" << "(none)";
    QTest::newRow("input") << "FIns" << "::/1nuovo.html";
    QTest::newRow("about") << "FAbout" << "::/contatti.html";
    QTest::newRow("state") << "FStat" << "::/2stato.html";
    QTest::newRow("system state") << "FStatMed" << "::/2stato.html";
    QTest::newRow("forecast") << "FPrev" << "::/2prev.html";
    QTest::newRow("system forecast") << "FPrevMed" << "::/2prev.html";
    QTest::newRow("graph options") << "FGrOpt" << "::/2person.html";
    QTest::newRow("week") << "FGrphSet" << "::/2settimanale.html";
    QTest::newRow("week options") << "FGrSetOpt" << "::/2persset.html";
    QTest::newRow("compatibility") << "FComp" << "::/3compat.html";
    QTest::newRow("system") << "FProj" << "::/Sistemi.html";
    QTest::newRow("export") << "FEspBio" << "::/4esporta.html";
    QTest::newRow("printing") << "FStampaBio" << "::/4stampa.html";
}

void TestStartup::topics()
{
    QFETCH(QString, window);
    QFETCH(QString, topic);
    QWidget w;
    w.setObjectName(window);
    const char *got = HelpKey::topicOf(&w);
    QCOMPARE(got ? QString::fromLatin1(got) : QStringLiteral("(none)"), topic);
}

void TestStartup::helpKeyOpensTheActiveWindowsTopic()
{
    MDIForm1 *frame = m_env->startMainWindow({QStringLiteral("\"unknown.txt\"")});
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F1);
    QCOMPARE(m_env->helpRequests(), QStringList{QStringLiteral("Ondara.qch")});

    setPerson(QStringLiteral("Anna"), QDate(1970, 5, 1), QDate(2024, 3, 1));
    frame->mnuStatoOdierno_Click();
    QMdiSubWindow *stat = frame->mdiArea()->activeSubWindow();
    QVERIFY(stat);
    QCOMPARE(stat->widget()->objectName(), QStringLiteral("FStat"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : stat->widget(), Qt::Key_F1);
    QCOMPARE(m_env->helpRequests().last(), QStringLiteral("Ondara.qch::/2stato.html"));

    // The menu item of the whole help file keeps its caption and no key.
    QVERIFY(frame->menuItem(QStringLiteral("mnuHlpCompleto"))->shortcut().isEmpty());
}

// A program in <prefix>/bin finds its help file in <prefix>/share/ondara and
// keeps the user's files in the per-user data folder, even when bin/ can be
// written; a build tree keeps both in its own folder.
void TestStartup::installedLayout()
{
    const QString prefix = m_env->folder();
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/ondara")));
    QVERIFY(QFile::copy(QStringLiteral(ONDARA_BUILD_DIR "/Ondara.qch"), prefix + QStringLiteral("/share/ondara/Ondara.qch")));

    QCOMPARE(Os::isInstalled(), false);
    QCOMPARE(Os::userFilesParent(), prefix);

    Os::setProgramFolder(prefix + QStringLiteral("/bin"));
    QVERIFY(Os::isInstalled());
    QCOMPARE(Os::dataFolder(), prefix + QStringLiteral("/share/ondara"));
    QCOMPARE(Os::userFilesParent(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(QDir::setCurrent(Os::programFolder()));
    QCOMPARE(Guidex::resolvePage(QStringLiteral("Ondara.qch::/2stato.html")).section(QLatin1Char('/'), -1),
             QStringLiteral("2stato.html"));
    QDir::setCurrent(QDir::tempPath());
}

void TestStartup::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed"); // the start of standard output; empty: the program starts
    const QString usage = QStringLiteral("Uso: ondara [--nuova-istanza] [FILE.bio | FILE.osy]\n     ondara --help | --version\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << usage;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << usage;
    QTest::newRow("--help with a file after it") << QStringList{QStringLiteral("--help"), QStringLiteral("anna.bio")} << usage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringLiteral("Ondara 1.1\n");
    // Everything else is the program's own command line: the first argument
    // is a path, so it goes on to build its window, which fails here.
    QTest::newRow("a file, then --help") << QStringList{QStringLiteral("anna.bio"), QStringLiteral("--help")} << QString();
    QTest::newRow("--helpme") << QStringList{QStringLiteral("--helpme")} << QString();
    QTest::newRow("quoted --version") << QStringList{QStringLiteral("\"--version\"")} << QString();
}

// The built program, with no display to talk to and a platform that does not
// exist: an information request is answered before Qt looks for either.
void TestStartup::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("ondara-no-such-platform"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(m_env->folder());
    child.setChildProcessModifier([] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // the failing start aborts
    });
    child.start(QStringLiteral(ONDARA_BUILD_DIR "/ondara"), arguments);
    QVERIFY(child.waitForFinished(20000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    if (printed.isEmpty()) {
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(out));
        QCOMPARE(out, QString());
        QVERIFY2(err.contains(QLatin1String("ondara-no-such-platform")), qPrintable(err));
        return;
    }
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(err, QString());
    QVERIFY2(out.startsWith(printed), qPrintable(out));
    if (arguments.constFirst() == QLatin1String("--version")) {
        QCOMPARE(out, printed);
    } else {
        QVERIFY(out.contains(QLatin1String("  --version        mostra la versione ed esce\n")));
        QVERIFY(out.endsWith(QLatin1String("man ondara.\n")));
    }
}

namespace {
// The built program in a world of its own: settings, data and runtime
// folders under one temporary folder, no display but the offscreen one, and
// the hand-over log.
struct Copies
{
    QTemporaryDir dir;
    QList<QProcess *> running;

    Copies()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Copies()
    {
        for (QProcess *p : running) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }
    QProcessEnvironment environment(const QString &config = QStringLiteral("config")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(config));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("ONDARA_HANDOVER_LOG"), dir.filePath(QStringLiteral("handed.log")));
        return env;
    }
    // Where the copies with these settings listen.
    QString socket(const QString &config = QStringLiteral("config")) const
    {
        return dir.filePath(QStringLiteral("runtime/"))
               + SingleInstance::serverName(QStringLiteral("offscreen:"),
                                            dir.filePath(config) + QStringLiteral("/ondara/ondara.conf"));
    }
    QProcess *start(const QStringList &arguments, const QString &config = QStringLiteral("config"))
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(environment(config));
        p->setWorkingDirectory(dir.path());
        p->start(QStringLiteral(ONDARA_BUILD_DIR "/ondara"), arguments);
        running << p;
        return p;
    }
    // Starts a copy and waits until it listens.
    QProcess *startListening(const QStringList &arguments = {})
    {
        QProcess *p = start(arguments);
        QDeadlineTimer deadline(15000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired() && p->state() != QProcess::NotRunning)
            QTest::qWait(20);
        return p;
    }
    QStringList handed() const
    {
        QFile log(dir.filePath(QStringLiteral("handed.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A biorhythm of today, so opening it asks nothing.
    QString writeBio(const QString &name, const QString &person) const
    {
        QFile sample(QStringLiteral(ONDARA_TEST_DATA "/esempio.bio"));
        sample.open(QIODevice::ReadOnly);
        QList<QByteArray> lines = sample.readAll().split('\n');
        lines[0] = '"' + person.toLatin1() + "\",#1981-12-25#";
        lines[1] = '#' + QDate::currentDate().toString(Qt::ISODate).toLatin1() + '#';
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(lines.join('\n'));
        return out.fileName();
    }
};

// Runs a later start to its end: its exit code and what it printed.
std::pair<int, QByteArray> finish(QProcess *p)
{
    if (!p->waitForFinished(10000))
        return {-1, "still running"};
    return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2,
            p->readAllStandardOutput() + p->readAllStandardError()};
}
} // namespace

// Two real copies: the later start hands its file (named relative to its own
// folder) to the running one and ends at once, silently; a second settings
// folder or --nuova-istanza starts a copy of its own.
void TestStartup::aLaterStartHandsItsFileOver()
{
    Copies copies;
    const QString anna = copies.writeBio(QStringLiteral("anna.bio"), QStringLiteral("Anna"));
    QProcess *first = copies.startListening();
    QVERIFY(QFileInfo::exists(copies.socket()));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(finish(copies.start({QStringLiteral("anna.bio")})), std::make_pair(0, QByteArray()));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(copies.handed(), QStringList{anna + QStringLiteral("\tbioritmo Anna")});
    // No file: the running copy only comes to the front.
    QCOMPARE(finish(copies.start({})).first, 0);
    QTRY_COMPARE(copies.handed().size(), 2);
    QCOMPARE(copies.handed().at(1), QStringLiteral("\tbioritmo Anna"));

    QProcess *separate = copies.start({QStringLiteral("--nuova-istanza"), QStringLiteral("anna.bio")});
    QProcess *otherSettings = copies.start({QStringLiteral("anna.bio")}, QStringLiteral("config2"));
    QVERIFY(separate->waitForStarted());
    QVERIFY(!separate->waitForFinished(2500));
    QVERIFY(!otherSettings->waitForFinished(100));
    QCOMPARE(copies.handed().size(), 2);
    QCOMPARE(first->state(), QProcess::Running);
    // The copy with the other settings listens under a name of its own; the
    // separate copy leaves the running copy its socket.
    QTRY_VERIFY(QFileInfo::exists(copies.socket(QStringLiteral("config2"))));
    QCOMPARE(finish(copies.start({})).first, 0);
    QTRY_COMPARE(copies.handed().size(), 3);
}

void TestStartup::aCrashedCopysSocketIsTakenOver()
{
    Copies copies;
    const QString bob = copies.writeBio(QStringLiteral("bob.bio"), QStringLiteral("Bob"));
    QProcess *crashed = copies.startListening();
    crashed->kill();
    QVERIFY(crashed->waitForFinished());
    QVERIFY(QFileInfo::exists(copies.socket())); // left behind

    QProcess *next = copies.start({});
    QVERIFY(!next->waitForFinished(2000)); // nothing answered: it runs itself
    QCOMPARE(finish(copies.start({bob})), std::make_pair(0, QByteArray()));
    QTRY_COMPARE(copies.handed(), QStringList{bob + QStringLiteral("\tbioritmo Bob")});
}

void TestStartup::aCopyThatDoesNotAnswerIsNotAwaited()
{
    Copies copies;
    const QString anna = copies.writeBio(QStringLiteral("anna.bio"), QStringLiteral("Anna"));
    // Something that takes connections and never answers, as a copy stuck
    // in a long job would.
    QLocalServer stuck;
    QVERIFY(stuck.listen(copies.socket()));
    QElapsedTimer clock;
    clock.start();
    QProcess *later = copies.start({anna});
    QVERIFY(later->waitForStarted());
    QVERIFY(!later->waitForFinished(3000));
    QVERIFY(stuck.isListening());
    QVERIFY(stuck.hasPendingConnections() || stuck.waitForNewConnection(0));
    QCOMPARE(copies.handed(), QStringList());
}

// The running copy opens a handed-over file as the open commands do: the
// open biorhythm or system is closed first, with its questions.
void TestStartup::aHandedFileOpensWithTheOpenCommandsQuestions_data()
{
    QTest::addColumn<QString>("handed");
    QTest::addColumn<bool>("closeAnna");
    QTest::addColumn<QString>("openAfter"); // person, or the system's file name
    QTest::newRow("bio, yes") << "bob.bio" << true << "Bob";
    QTest::newRow("bio, no") << "bob.bio" << false << "Anna";
    QTest::newRow("osy, yes") << "esempio.osy" << true << "esempio.osy";
    QTest::newRow("osy, no") << "esempio.osy" << false << "Anna";
}

void TestStartup::aHandedFileOpensWithTheOpenCommandsQuestions()
{
    QFETCH(QString, handed);
    QFETCH(bool, closeAnna);
    QFETCH(QString, openAfter);
    const auto copyData = [this](const QString &name, const QString &person) {
        QFile sample(QStringLiteral(ONDARA_TEST_DATA "/") + (name.endsWith(QLatin1String("osy")) ? name : QStringLiteral("esempio.bio")));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        if (!person.isEmpty()) {
            QList<QByteArray> lines = bytes.split('\n');
            lines[0] = '"' + person.toLatin1() + "\",#1981-12-25#";
            bytes = lines.join('\n');
        }
        m_env->writeFile(name, bytes);
    };
    copyData(QStringLiteral("anna.bio"), QStringLiteral("Anna"));
    copyData(handed, handed.endsWith(QLatin1String("bio")) ? QStringLiteral("Bob") : QString());
    MDIForm1 *frame = m_env->startMainWindow({m_env->path(QStringLiteral("anna.bio"))});
    QCOMPARE(bio().PersonName, QStringLiteral("Anna"));
    m_env->prompts().clear();
    closeAnna ? m_env->prompts().answerYes() : m_env->prompts().answerNo();
    frame->openHandedOver(m_env->path(handed));
    QTRY_VERIFY(!m_env->prompts().texts().isEmpty());
    QTest::qWait(50);
    QCOMPARE(m_env->prompts().texts().constFirst(),
             QStringLiteral("Questo comporterà la chiusura del bioritmo di Anna. Si desidera continuare ugualmente?"));
    QCOMPARE(m_env->prompts().texts().size(), 1); // both files are of today
    if (openAfter.endsWith(QLatin1String(".osy")))
        QCOMPARE(QFileInfo(bio().SystemFilePath).fileName(), openAfter);
    else
        QCOMPARE(bio().PersonName, openAfter);
    QCOMPARE(bio().SystemOpen, closeAnna && openAfter.endsWith(QLatin1String(".osy")));
}

// While the system menu is locked (an export runs), a handed-over system
// waits, and opens once the menu is back.
void TestStartup::aHandedFileWaitsWhileItsCommandIsLocked()
{
    MDIForm1 *frame = m_env->startMainWindow({QStringLiteral("\"unknown.txt\"")});
    QAction *systemMenu = frame->menu(QStringLiteral("mnuFile"))->menuAction();
    systemMenu->setEnabled(false);
    frame->openHandedOver(QStringLiteral(ONDARA_TEST_DATA "/esempio.osy"));
    QTest::qWait(500);
    QVERIFY(!bio().SystemOpen);
    QCOMPARE(m_env->prompts().shown().size(), size_t(0));
    systemMenu->setEnabled(true);
    QTRY_VERIFY(bio().SystemOpen);
    QCOMPARE(QFileInfo(bio().SystemFilePath).fileName(), QStringLiteral("esempio.osy"));
}

void TestStartup::theFrameKeepsItsGeometry_data()
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect inside(free.topLeft() + QPoint(30, 40), QSize(free.width() * 3 / 4, free.height() * 3 / 4));
    QTest::addColumn<QString>("stored"); // "" : saved by a first frame
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("restored");
    QTest::newRow("normal") << "" << inside << false << true;
    QTest::newRow("maximised") << "" << inside << true << true;
    QTest::newRow("off every screen") << "" << inside.translated(free.width() * 2, 0) << false << false;
    QTest::newRow("larger than the screen") << "" << QRect(free.topLeft(), free.size() * 2) << false << false;
    QTest::newRow("not a geometry") << "10 20 abc 400" << QRect() << false << false;
    QTest::newRow("too few numbers") << "10 20 400" << QRect() << false << false;
}

// Geometry across a restart: a frame that ends writes it, the next one takes
// it back when it fits a screen and keeps its default otherwise.
void TestStartup::theFrameKeepsItsGeometry()
{
    QFETCH(QString, stored);
    QFETCH(QRect, saved);
    QFETCH(bool, maximized);
    QFETCH(bool, restored);
    if (stored.isEmpty()) {
        MDIForm1 first;
        first.setGeometry(saved);
        if (maximized)
            first.setWindowState(Qt::WindowMaximized);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.saveFrameGeometry();
    } else {
        Os::writeSetting(QStringLiteral("Frame"), QStringLiteral("Geometry"), stored);
    }
    QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")), QString());

    MDIForm1 next;
    const QRect byDefault = next.geometry();
    QCOMPARE(next.restoreFrameGeometry(), restored);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.isMaximized(), maximized && restored);
    if (!restored)
        QCOMPARE(next.size(), byDefault.size());
    else if (!maximized)
        QCOMPARE(next.geometry(), saved);
    else
        QCOMPARE(next.normalGeometry(), saved);
}

int main(int argc, char *argv[])
{
    Startup::prepareEnvironment();
    QApplication app(argc, argv);
    Startup::finishEnvironment();
    if (argc == 3 && qstrcmp(argv[1], "--report") == 0)
        return report(QString::fromLocal8Bit(argv[2]));
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
