// Hostile and odd input through the real program: files that are empty,
// binary, huge, out of range or gone; saves that cannot be written; names
// that are long or full of markup; and windows opened and closed hundreds of
// times without the program growing.

#include "tests/testsupport.h"

#include "core/biofiles.h"
#include "core/dates.h"
#include "guide/fabout.h"
#include "guide/ffaststart.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "shell/fins.h"
#include "shell/mdiform1.h"
#include "views/fgropt.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString UpdateQuestion = QStringLiteral("La data di calcolo è diversa da quella di oggi. Si desidera aggiornarla?");
const QString CannotOpen = QStringLiteral("Impossibile aprire il file %1.");
const QString CannotSave = QStringLiteral("Impossibile salvare il file %1.");

const QList<int> DefaultColours{0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0x00FF00, 0x00FFFF};

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

DaySerial today()
{
    return serialFromDate(TestEnv::defaultToday());
}

QList<int> colours(const BiorhythmState &s)
{
    return {s.CurveColors[0], s.CurveColors[1], s.CurveColors[2], s.CurveColors[3],
            s.WeekColors[0], s.WeekColors[1], s.WeekColors[2]};
}

// The eleven lines of a .bio with the given name field (quotes included),
// birth date field and option values.
QByteArray bioBytes(const QByteArray &nameField, const QByteArray &birth, const QByteArray &calc,
                    int index = 2, int daysAround = 0, const QList<qint64> &cols = {16711680, 255, 65280, 65535, 255, 65280, 65535})
{
    QByteArray b = nameField + ',' + birth + "\r\n" + calc + "\r\n" + QByteArray::number(index) + "\r\n"
                   + QByteArray::number(daysAround) + "\r\n";
    for (qint64 c : cols)
        b += QByteArray::number(c) + "\r\n";
    return b;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// 0 (no date) or a real date with a four-digit year, as the files hold them.
bool storable(DaySerial s)
{
    if (s == 0)
        return true;
    const QDate d = dateFromSerial(s);
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

// Runs the deletions that closing windows schedules.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs every event posted so far (layout and update requests, window
// activations, ...) and then the deletions, as the event loop would between
// two user actions. Without an event loop nothing else delivers them, and
// events left queued pile up round after round.
void flushPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    flushDeletes();
}

// A name as it reads back after saving: a double quote, which the file
// forms cannot hold, is written as an apostrophe.
QString written(QString name)
{
    return name.replace(QLatin1Char('"'), QLatin1Char('\''));
}

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnv> env;
    MDIForm1 *frame = nullptr;

    ScriptedPrompts &prompts() { return env->prompts(); }

    // The main window reads no system file until the system window is part
    // of the program (until then it refuses every one, so that a system's
    // people cannot become the next biorhythm's). The reading step runs here
    // directly; the saving commands are the program's own.
    bool readSystem(const QString &path)
    {
        if (ReadSystemFile(path) != ReadResult::Ok)
            return false;
        bio().SystemFilePath = path;
        return true;
    }

    // The classes of the child windows still open.
    QStringList openChildren() const
    {
        QStringList titles;
        for (QMdiSubWindow *w : frame->mdiArea()->subWindowList())
            if (ChildWindow::isOpen(w->widget()))
                titles << w->widget()->metaObject()->className();
        return titles;
    }

    // Every view of the open biorhythm opens and draws, the graph and the
    // weekly chart also with their option dialogs, and every one closes.
    // Without a birth date the commands refuse with a message; the windows
    // themselves must still cope, so they are then opened directly.
    void checkViewsWork()
    {
        prompts().clear();
        frame->mnuGrafico_Click();
        frame->mnuStatoSettimanale_Click();
        frame->mnuStatoOdierno_Click();
        frame->mnuPrevisioni_Click();
        if (bio().BirthDate == 0) {
            QCOMPARE(prompts().titles(), QStringList(4, QStringLiteral("Errore")));
            for (QWidget *w : std::initializer_list<QWidget *>{frame->graphWindow(true), frame->weekWindow(true),
                                                               frame->statWindow(true), frame->forecastWindow(true)})
                ChildWindow::bringToFront(w);
        } else {
            QCOMPARE(prompts().shown().size(), size_t(0));
        }
        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph);
        QVERIFY(!graph->Picture1->image().isNull());
        graph->SetOptions();
        QVERIFY(graph->options());
        FGrphSet *week = frame->weekWindow(false);
        QVERIFY(week);
        for (PictureBox *p : week->Picture1)
            QVERIFY(!p->image().isNull());
        week->SetOptions();
        QVERIFY(week->options());
        QVERIFY(frame->statWindow(false));
        QVERIFY(frame->forecastWindow(false));

        QVERIFY(ChildWindow::close(graph));
        QVERIFY(ChildWindow::close(week));
        QVERIFY(ChildWindow::close(frame->statWindow(false)));
        QVERIFY(ChildWindow::close(frame->forecastWindow(false)));
        flushDeletes();
        QCOMPARE(openChildren(), QStringList());
    }

    // The main window still works: what is open closes, a good file opens
    // with its graph.
    void checkStillUsable()
    {
        const BiorhythmState &s = bio();
        if (s.BirthDate != 0 || !s.PersonName.isEmpty()) {
            prompts().clear();
            prompts().answerYes();
            if (s.BioModified)
                prompts().answerNo();
            frame->mnuChiudiBioritmo_Click();
            QVERIFY(prompts().allAnswered());
        }
        QCOMPARE(s.PersonName, QString());
        QCOMPARE(s.BirthDate, 0);
        const QString good = env->writeFile(QStringLiteral("buono.bio"),
                                            bioBytes("\"Buono\"", "#1981-12-25#", "#2024-03-15#"));
        prompts().clear();
        prompts().answerFile(good);
        frame->mnuApriBioritmo_Click();
        QCOMPARE(prompts().shown().size(), size_t(1));
        QCOMPARE(s.PersonName, QStringLiteral("Buono"));
        QCOMPARE(s.BirthDate, serial(1981, 12, 25));
        QVERIFY(frame->menuItem(QStringLiteral("mnuGrafico"))->isEnabled());
        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph && ChildWindow::isOpen(graph));
        QVERIFY(!graph->Picture1->image().isNull());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
        frame = env->startMainWindow();
        QVERIFY(!frame->fastStartWindow());
    }

    void cleanup()
    {
        frame = nullptr;
        env.reset();
    }

    void hostileBio_data();
    void hostileBio();
    void hostileSystem_data();
    void hostileSystem();
    void unreadablePaths_data();
    void unreadablePaths();
    void failedSaves_data();
    void failedSaves();
    void oddNames_data();
    void oddNames();
    void messageBoxesShowNamesAsText();
    void settingsThatAreNoFile();
    void noGrowth();
};

// --- .bio files ---------------------------------------------------------------

void TestReliability::hostileBio_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exact");   // false: only a valid state is asked for
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("calc");     // after the answer No to the update question
    QTest::addColumn<int>("daysAround");
    QTest::addColumn<QList<int>>("colours");

    const int b = serial(1981, 12, 25);
    const int t = today();
    const QByteArray good = bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#");

    QTest::newRow("empty file") << QByteArray() << true << "" << 0 << t << 0 << DefaultColours;
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n  \t\r\n") << true << "" << 0 << t << 0 << DefaultColours;
    QTest::newRow("binary garbage") << randomBytes(64 * 1024, 1) << false << "" << 0 << 0 << 0 << QList<int>();
    QTest::newRow("binary garbage with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + randomBytes(64 * 1024, 2) << false << "" << 0 << 0 << 0 << QList<int>();
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << true << QString(4096, QChar(0)) << 0 << t << 0
                               << DefaultColours;
    QTest::newRow("10 MB: a biorhythm, then lines of digits")
        << good + QByteArray("123456789\r\n").repeated(10 * 1024 * 1024 / 11) << true << "Anna" << b << t << 0
        << DefaultColours;
    QTest::newRow("10 MB on one line is no name")
        << QByteArray(10 * 1024 * 1024, 'x') << true << "" << 0 << t << 0 << DefaultColours;
    QTest::newRow("the longest name")
        << bioBytes('"' + QByteArray(MaxNameLength, 'x') + '"', "#1981-12-25#", "#2024-03-15#") << true
        << QString(MaxNameLength, u'x') << b << t << 0 << DefaultColours;
    QTest::newRow("the longest name, with a quote")
        << bioBytes(QByteArray(MaxNameLength - 1, 'x') + '"', "#1981-12-25#", "#2024-03-15#") << true
        << QString(MaxNameLength - 1, u'x') + u'"' << b << t << 0 << DefaultColours;
    QTest::newRow("a name one letter too long")
        << bioBytes('"' + QByteArray(MaxNameLength + 1, 'x') + '"', "#1981-12-25#", "#2024-03-15#") << true
        << "" << b << t << 0 << DefaultColours;
    QTest::newRow("10 MB of random bytes") << randomBytes(10 * 1024 * 1024, 3) << false << "" << 0 << 0 << 0
                                           << QList<int>();
    // Found by fuzz_bio: saved as it was, the quote ended the name early and
    // every field after it moved one place.
    QTest::newRow("a quote inside an unquoted name")
        << QByteArray("-\"Anna\r\nMaria, detta\",#19;90-05-17# ora\r\n#2024-03-15#\r\n9\r\n") << true
        << "-\"Anna" << 0 << t << 0
        << QList<int>{9, 0x0000FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0x00FF00, 0x00FFFF};
    QTest::newRow("impossible dates")
        << bioBytes("\"Anna\"", "#0000-00-00#", "#9999-99-99#") << true << "Anna" << 0 << t << 0 << DefaultColours;
    QTest::newRow("first and last storable dates")
        << bioBytes("\"Anna\"", "#0001-01-01#", "#9999-12-31#") << true << "Anna" << serial(1, 1, 1)
        << serial(9999, 12, 31) << 0 << DefaultColours;
    QTest::newRow("born long after the calculation date")
        << bioBytes("\"Anna\"", "#9999-12-31#", "#0001-01-01#") << true << "Anna" << serial(9999, 12, 31)
        << serial(1, 1, 1) << 0 << DefaultColours;
    QTest::newRow("days around -32768")
        << bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#", 2, -32768) << true << "Anna" << b << t << -32768
        << DefaultColours;
    QTest::newRow("days around 32767")
        << bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#", 2, 32767) << true << "Anna" << b << t << 32767
        << DefaultColours;
    QTest::newRow("days around beyond 16 bits is skipped")
        << bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#", 2, 99999) << true << "Anna" << b << t << 0
        << DefaultColours;
    QTest::newRow("colours outside 24 bits")
        << bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#", 255, 0,
                    {-1, 2147483647, -2147483648LL, 16777216, 0x7F123456, -16777216, 4294967295LL})
        << true << "Anna" << b << t << 0
        << QList<int>{-1, 2147483647, std::numeric_limits<int>::min(), 16777216, 0x7F123456, -16777216, 0x00FFFF};
}

void TestReliability::hostileBio()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exact);

    const QString path = env->writeFile(QStringLiteral("ostile.bio"), bytes);
    // Decline the update question whenever it comes.
    prompts().answerNo();
    QElapsedTimer timer;
    timer.start();
    const BiorhythmState before = bio();
    const bool opened = frame->OpenBioFile(path);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    if (!opened) {
        // No readable birth date: refused with its message, nothing changed.
        QCOMPARE(prompts().texts(),
                 QStringList{QStringLiteral("Il file ") + path + QStringLiteral(" non contiene un bioritmo valido.")});
        QCOMPARE(bio().BirthDate, before.BirthDate);
        QCOMPARE(bio().PersonName, before.PersonName);
        QCOMPARE(bio().BioFilePath, before.BioFilePath);
        return;
    }

    const BiorhythmState &s = bio();
    QVERIFY(storable(s.BirthDate));
    QVERIFY(storable(s.CalcDate));
    QVERIFY(!s.BioModified);
    QCOMPARE(s.BioFilePath, path);
    QCOMPARE(s.StartDayNumber, ComputeStartDayNumber(s));
    // The question comes exactly when the date read is not today.
    QCOMPARE(prompts().texts(), s.CalcDate != today() ? QStringList{UpdateQuestion} : QStringList());
    if (exact) {
        QFETCH(QString, name);
        QFETCH(int, birth);
        QFETCH(int, calc);
        QFETCH(int, daysAround);
        QFETCH(QList<int>, colours);
        QCOMPARE(s.PersonName, name);
        QCOMPARE(s.BirthDate, birth);
        QCOMPARE(s.CalcDate, calc);
        QCOMPARE(int(s.DaysAround), daysAround);
        QCOMPARE(::colours(s), colours);
    }

    // The graph opened by itself and drew.
    FGrph *graph = frame->graphWindow(false);
    QVERIFY(graph && ChildWindow::isOpen(graph));
    QVERIFY(!graph->Picture1->image().isNull());
    // A long name is cut in the panel, never in the state.
    QCOMPARE(frame->panelText(1), ChildWindow::shortened(QStringLiteral("Nome: ") + s.PersonName, ChildWindow::CaptionLength));
    checkViewsWork();
    if (QTest::currentTestFailed())
        return;

    // Saved again, the file reads back to the same state.
    const QString copy = env->path(QStringLiteral("copia.bio"));
    prompts().clear();
    prompts().answerFile(copy);
    frame->mnuSalvaConNome_Click();
    QCOMPARE(prompts().texts(), QStringList{QStringLiteral("File salvato")});
    BiorhythmState back;
    QCOMPARE(ReadBioFile(copy, back), ReadResult::Ok);
    QCOMPARE(back.PersonName, written(s.PersonName));
    QCOMPARE(back.BirthDate, s.BirthDate);
    QCOMPARE(back.CalcDate, s.CalcDate);
    QCOMPARE(back.IndexPosition, s.IndexPosition);
    QCOMPARE(back.DaysAround, s.DaysAround);
    QCOMPARE(::colours(back), ::colours(s));

    checkStillUsable();
}

// --- .osy files ---------------------------------------------------------------

void TestReliability::hostileSystem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("births");
    QTest::addColumn<int>("calc");

    const int t = today();
    const QByteArray options = "#2024-03-15#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n65280\r\n65535\r\n";

    QTest::newRow("empty file") << QByteArray() << true << QStringList() << QList<int>() << t;
    QTest::newRow("binary garbage") << randomBytes(64 * 1024, 4) << false << QStringList() << QList<int>() << 0;
    QTest::newRow("claims 32767 people, has two lines")
        << QByteArray("32767\r\n\"A\",#1990-01-01#\r\n\"B\",#1991-02-02#\r\n") << true << QStringList{"A", "B"}
        << QList<int>{serial(1990, 1, 1), serial(1991, 2, 2)} << t;
    QTest::newRow("claims 32767 people, 10 MB of empty ones")
        << QByteArray("32767\r\n") + QByteArray("\"\",##\r\n").repeated(10 * 1024 * 1024 / 7) << false
        << QStringList() << QList<int>() << 0;
    // Found by fuzz_osy: a control character before a quoted name makes it
    // an unquoted name holding quotes.
    QTest::newRow("a quote inside an unquoted name")
        << QByteArray("32767\r\n\"A\",#1990-01-01#\r\x15\"B\",#1991-02-02#\r\n") << true
        << QStringList{"A", "\x15\"B\""} << QList<int>{serial(1990, 1, 1), serial(1991, 2, 2)} << t;
    QTest::newRow("negative count") << QByteArray("-5\r\n" + options) << true << QStringList() << QList<int>() << t;
    QTest::newRow("most negative count")
        << QByteArray("-32768\r\n\"A\",#1990-01-01#\r\n") << true << QStringList() << QList<int>() << t;
    QTest::newRow("count beyond 16 bits")
        << QByteArray("70000\r\n\"A\",#1990-01-01#\r\n" + options) << true << QStringList() << QList<int>() << t;
    QTest::newRow("impossible birth dates")
        << QByteArray("2\r\n\"A\",#0000-00-00#\r\n\"B\",#9999-99-99#\r\n" + options) << true
        << QStringList{"A", "B"} << QList<int>{0, 0} << t;
    QTest::newRow("10 MB of random bytes") << randomBytes(10 * 1024 * 1024, 5) << false << QStringList()
                                           << QList<int>() << 0;
}

void TestReliability::hostileSystem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exact);

    const QString path = env->writeFile(QStringLiteral("ostile.osy"), bytes);
    QElapsedTimer timer;
    timer.start();
    const bool read = readSystem(path);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    if (!read) {
        // No readable count: no system, nothing changed.
        QCOMPARE(ReadSystemFile(path), ReadResult::NotValid);
        return;
    }

    const BiorhythmState &s = bio();
    QVERIFY(s.SystemCount >= 0);
    QCOMPARE(size_t(s.SystemCount), s.SystemEntries.size());
    for (const SystemEntry &e : s.SystemEntries)
        QVERIFY(storable(e.BirthDate));
    QVERIFY(storable(s.CalcDate));
    QCOMPARE(s.SystemFilePath, path);
    if (exact) {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, births);
        QFETCH(int, calc);
        QStringList readNames;
        QList<int> readBirths;
        for (const SystemEntry &e : s.SystemEntries) {
            readNames << e.Name;
            readBirths << e.BirthDate;
        }
        QCOMPARE(readNames, names);
        QCOMPARE(readBirths, births);
        QCOMPARE(s.CalcDate, calc);
    }

    // Saved under another name, the system reads back the same.
    const QString copy = env->path(QStringLiteral("copia.osy"));
    prompts().clear();
    prompts().answerFile(copy);
    frame->mnuSalvaSistemaConNome_Click();
    QCOMPARE(prompts().texts(), QStringList{QStringLiteral("File salvato")});
    BiorhythmState back;
    QCOMPARE(ReadSystemFile(copy, back), ReadResult::Ok);
    QCOMPARE(back.SystemCount, s.SystemCount);
    QCOMPARE(back.SystemEntries.size(), s.SystemEntries.size());
    for (size_t i = 0; i < back.SystemEntries.size(); ++i) {
        QCOMPARE(back.SystemEntries[i].Name, written(s.SystemEntries[i].Name));
        QCOMPARE(back.SystemEntries[i].BirthDate, s.SystemEntries[i].BirthDate);
    }
    QCOMPARE(back.CalcDate, s.CalcDate);
    QCOMPARE(back.DaysAround, s.DaysAround);
    QCOMPARE(::colours(back), ::colours(s));

    // A biorhythm still opens and draws afterwards.
    checkStillUsable();
}

// --- files that cannot be read ------------------------------------------------

void TestReliability::unreadablePaths_data()
{
    QTest::addColumn<QString>("name");     // relative to the program folder
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("withBiorhythm"); // a biorhythm is open when it is tried
    QTest::addColumn<bool>("tooLarge");

    for (const bool system : {false, true}) {
        const char *kind = system ? "osy" : "bio";
        QTest::addRow("%s: a named pipe", kind) << QStringLiteral("x.%1").arg(kind) << system << false << false;
        QTest::addRow("%s: a link to /dev/zero", kind) << QStringLiteral("zero.%1").arg(kind) << system << false << false;
        QTest::addRow("%s: larger than 64 MiB", kind) << QStringLiteral("enorme.%1").arg(kind) << system << false << true;
        QTest::addRow("%s: vanished before the read", kind) << QStringLiteral("sparito.%1").arg(kind) << system << false << false;
        QTest::addRow("%s: a folder", kind) << QStringLiteral("cartella") << system << false << false;
        QTest::addRow("%s: below a regular file", kind)
            << QStringLiteral("normale.txt/dentro.%1").arg(kind) << system << false << false;
        QTest::addRow("%s: vanished, with a biorhythm open", kind)
            << QStringLiteral("sparito.%1").arg(kind) << system << true << false;
    }
}

void TestReliability::unreadablePaths()
{
    QFETCH(QString, name);
    QFETCH(bool, system);
    QFETCH(bool, withBiorhythm);
    QFETCH(bool, tooLarge);

    QVERIFY(QDir(env->folder()).mkdir(system ? QStringLiteral("cartella.osy") : QStringLiteral("cartella.bio")));
    env->writeFile(QStringLiteral("normale.txt"), "testo");
    for (const char *kind : {"bio", "osy"}) {
        QCOMPARE(::mkfifo(QFile::encodeName(env->path(QStringLiteral("x.%1").arg(kind))).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), env->path(QStringLiteral("zero.%1").arg(kind))));
        // A good file at its start, then holes up to one byte past 64 MiB.
        QFile large(env->writeFile(QStringLiteral("enorme.%1").arg(kind),
                                   bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#")));
        QVERIFY(large.resize(qint64(64) * 1024 * 1024 + 1));
    }
    if (withBiorhythm) {
        setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), TestEnv::defaultToday());
        bio().BioModified = true;
        bio().BioFilePath = env->path(QStringLiteral("anna.bio"));
        frame->ApplyNewBiorhythm();
    }
    const BiorhythmState before = bio();
    const QStringList windowsBefore = openChildren();
    const QString path = env->path(name);

    prompts().clear();
    QElapsedTimer timer;
    timer.start();
    if (system) {
        QVERIFY(!readSystem(path));
        QCOMPARE(ReadSystemFile(path), tooLarge ? ReadResult::TooLarge : ReadResult::CannotOpen);
        QVERIFY(!frame->OpenSystemFile(path));
    } else if (withBiorhythm) {
        // The open command would first close the biorhythm; the step itself
        // must leave it alone.
        QVERIFY(!frame->OpenBioFile(path));
    } else {
        prompts().answerFile(path);
        frame->mnuApriBioritmo_Click();
        QVERIFY(prompts().allAnswered());
    }
    // Whatever the path names, the answer comes at once.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    if (!system) {
        QCOMPARE(prompts().texts(),
                 QStringList{tooLarge ? QStringLiteral("Il file ") + path
                                            + QStringLiteral(" è troppo grande per essere un file di Ondara.")
                                      : CannotOpen.arg(path)});
        QCOMPARE(prompts().titles().back(), QStringLiteral("Errore"));
    }

    const BiorhythmState &s = bio();
    QCOMPARE(s.PersonName, before.PersonName);
    QCOMPARE(s.BirthDate, before.BirthDate);
    QCOMPARE(s.CalcDate, before.CalcDate);
    QCOMPARE(::colours(s), ::colours(before));
    QCOMPARE(s.DaysAround, before.DaysAround);
    QCOMPARE(s.BioModified, before.BioModified);
    QCOMPARE(s.BioFilePath, before.BioFilePath);
    QCOMPARE(s.SystemFilePath, before.SystemFilePath);
    QCOMPARE(s.SystemCount, before.SystemCount);
    QCOMPARE(openChildren(), windowsBefore);
    QCOMPARE(frame->menuItem(QStringLiteral("mnuGrafico"))->isEnabled(), withBiorhythm);
    QVERIFY(!QFileInfo::exists(env->path(QStringLiteral("sparito.bio"))));

    checkStillUsable();
}

// --- saves that cannot be written ---------------------------------------------

void TestReliability::failedSaves_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("target"); // relative; empty: the file's own path
    QTest::addColumn<int>("step");       // a failure simulated at this step of the save
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    const QString missing = QStringLiteral("La cartella non esiste.");
    const int none = int(SaveStep::None);
    for (const bool system : {false, true}) {
        const char *kind = system ? "osy" : "bio";
        QTest::addRow("%s: missing folder", kind) << system << QStringLiteral("manca/nuovo.%1").arg(kind) << none << 0
                                                  << missing;
        QTest::addRow("%s: parent is a regular file", kind)
            << system << QStringLiteral("vecchio.%1/nuovo.%1").arg(kind) << none << 0 << missing;
        QTest::addRow("%s: a folder of that name", kind) << system << QStringLiteral("cartella.%1").arg(kind) << none
                                                         << 0 << QStringLiteral("Esiste già una cartella con questo nome.");
        // (The file size limit that stands in for a full disk here.)
        QTest::addRow("%s: disk full on its own file", kind)
            << system << QString() << none << 0 << QStringLiteral("Il file supera la dimensione massima consentita.");
        QTest::addRow("%s: no space when syncing", kind)
            << system << QString() << int(SaveStep::Sync) << ENOSPC << QStringLiteral("Spazio su disco esaurito.");
        QTest::addRow("%s: read-only file system", kind)
            << system << QString() << int(SaveStep::Create) << EROFS << QStringLiteral("File system di sola lettura.");
    }
}

void TestReliability::failedSaves()
{
    QFETCH(bool, system);
    QFETCH(QString, target);
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, reason);

    QVERIFY(QDir(env->folder()).mkdir(system ? QStringLiteral("cartella.osy") : QStringLiteral("cartella.bio")));
    // The file as it was opened, then a change not yet saved.
    const QString own = env->path(system ? QStringLiteral("vecchio.osy") : QStringLiteral("vecchio.bio"));
    const QByteArray old = system ? QByteArray("1\r\n\"Anna\",#1981-12-25#\r\n#2024-03-15#\r\n2\r\n0\r\n")
                                  : bioBytes("\"Anna\"", "#1981-12-25#", "#2024-03-15#");
    env->writeFile(QFileInfo(own).fileName(), old);
    QVERIFY(system ? readSystem(own) : frame->OpenBioFile(own));
    BiorhythmState &s = bio();
    s.DaysAround = -7;
    s.BioModified = true;
    if (system) {
        s.SystemEntries.push_back({QStringLiteral("Bruno"), serial(1970, 1, 1)});
        s.SystemCount = 2;
    }
    const QStringList filesBefore = QDir(env->folder()).entryList(QDir::Files | QDir::Hidden);

    const QString path = target.isEmpty() ? own : env->path(target);
    prompts().clear();
    if (SaveStep(step) != SaveStep::None) {
        const ScopedSaveFault fault(SaveStep(step), error);
        system ? frame->mnuSalvaSistema_Click() : frame->mnuSalvaBioritmo_Click();
    } else if (target.isEmpty()) {
        // A disk that fills up while writing (a file size limit binds root too).
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        system ? frame->mnuSalvaSistema_Click() : frame->mnuSalvaBioritmo_Click();
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    } else {
        prompts().answerFile(path);
        system ? frame->mnuSalvaSistemaConNome_Click() : frame->mnuSalvaConNome_Click();
    }
    QCOMPARE(prompts().texts(), QStringList{CannotSave.arg(path) + QLatin1Char('\n') + reason});
    QCOMPARE(prompts().titles().back(), QStringLiteral("Errore"));
    QVERIFY(s.BioModified);
    QCOMPARE(int(s.DaysAround), -7);
    // The old file is as it was and no temporary file is left behind.
    QCOMPARE(env->readFile(own), old);
    QCOMPARE(QDir(env->folder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QVERIFY(!QFileInfo::exists(env->path(QStringLiteral("manca"))));

    // The changes are still there to be saved somewhere else.
    const QString elsewhere = env->path(system ? QStringLiteral("altrove.osy") : QStringLiteral("altrove.bio"));
    prompts().clear();
    prompts().answerFile(elsewhere);
    system ? frame->mnuSalvaSistemaConNome_Click() : frame->mnuSalvaConNome_Click();
    QCOMPARE(prompts().texts(), QStringList{QStringLiteral("File salvato")});
    QVERIFY(!s.BioModified);
    BiorhythmState back;
    QCOMPARE(system ? ReadSystemFile(elsewhere, back) : ReadBioFile(elsewhere, back), ReadResult::Ok);
    QCOMPARE(int(back.DaysAround), -7);
    if (system) {
        QCOMPARE(back.SystemCount, int16_t(2));
        QCOMPARE(back.SystemEntries[1].Name, QStringLiteral("Bruno"));
    } else {
        QCOMPARE(back.PersonName, QStringLiteral("Anna"));
    }
}

// --- names ----------------------------------------------------------------------

void TestReliability::oddNames_data()
{
    QTest::addColumn<QByteArray>("field"); // the name field as the file holds it
    QTest::addColumn<QString>("name");

    const QString longName = QString(u'x').repeated(9999) + QStringLiteral("è");
    QTest::newRow("10,000 characters") << ("\"" + longName.toLatin1() + "\"") << longName;
    QTest::newRow("quotes, unquoted field") << QByteArray("Anna \"Nina\" Rossi") << "Anna \"Nina\" Rossi";
    QTest::newRow("only a quote, unquoted field") << QByteArray("a\"") << "a\"";
    QTest::newRow("HTML") << QByteArray("\"<b>Anna</b> <i>&amp;</i> <a href='x'>y</a>\"")
                          << "<b>Anna</b> <i>&amp;</i> <a href='x'>y</a>";
    QTest::newRow("an image") << QByteArray("\"<img src=nowhere.png width=4000 height=4000>\"")
                              << "<img src=nowhere.png width=4000 height=4000>";
    QTest::newRow("folder separators") << QByteArray("\"../..\\Anna/Rossi:C:\\*?\"") << "../..\\Anna/Rossi:C:\\*?";
    QTest::newRow("line ends, tabs and NUL")
        << QByteArray("\"A\r\nB\tC\0D\n\"", 12) << QString::fromLatin1("A\r\nB\tC\0D\n", 9);
    QTest::newRow("5000 lines") << ("\"" + QByteArray("riga\r\n").repeated(5000) + "\"")
                                << QStringLiteral("riga\r\n").repeated(5000);
    QTest::newRow("right to left and outside the BMP")
        << (QByteArray("\xEF\xBB\xBF\"") + QStringLiteral("שלום 😀 \u202Eabc").toUtf8() + "\"")
        << QStringLiteral("שלום 😀 \u202Eabc");
}

void TestReliability::oddNames()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);

    QByteArray bytes = bioBytes(field, "#1981-12-25#", "#2024-03-15#", 3, -4);
    // A byte-order mark must lead the whole file.
    if (field.startsWith("\xEF\xBB\xBF"))
        bytes = "\xEF\xBB\xBF" + bioBytes(field.mid(3), "#1981-12-25#", "#2024-03-15#", 3, -4);
    const QString path = env->writeFile(QStringLiteral("nome.bio"), bytes);
    QVERIFY(frame->OpenBioFile(path));
    QCOMPARE(prompts().shown().size(), size_t(0));
    const BiorhythmState &s = bio();
    QCOMPARE(s.PersonName, name);
    QCOMPARE(s.BirthDate, serial(1981, 12, 25));
    QCOMPARE(int(s.DaysAround), -4);
    QCOMPARE(frame->panelText(1), ChildWindow::shortened(QStringLiteral("Nome: ") + name, ChildWindow::CaptionLength));
    FGrph *graph = frame->graphWindow(false);
    QVERIFY(graph);
    QCOMPARE(graph->windowTitle(), ChildWindow::literalTitle(QStringLiteral("Grafico di ") + name));
    QVERIFY(!graph->Picture1->image().isNull());

    // The status bar shows the name as it is, never as markup. Read as
    // HTML, a name such as <img src="/dev/zero"> makes the panel read that
    // device until memory runs out.
    // Its tooltip, which Qt reads as HTML when it looks like HTML, shows the
    // same text.
    for (QLabel *panel : frame->statusBar()->findChildren<QLabel *>()) {
        QVERIFY2(panel->textFormat() == Qt::PlainText || !Qt::mightBeRichText(panel->text()),
                 qPrintable(panel->objectName()));
        const QString tip = panel->toolTip();
        if (Qt::mightBeRichText(tip)) {
            QTextDocument shown;
            shown.setHtml(tip);
            QCOMPARE(shown.toPlainText().simplified(), panel->text().simplified());
        } else {
            QCOMPARE(tip, panel->text());
        }
    }

    // Saved and read back: the same person and options; a quote, which the
    // file cannot hold, comes back as an apostrophe and shifts nothing.
    const QString copy = env->path(QStringLiteral("copia.bio"));
    prompts().answerFile(copy);
    frame->mnuSalvaConNome_Click();
    QCOMPARE(prompts().texts(), QStringList{QStringLiteral("File salvato")});
    BiorhythmState back;
    QCOMPARE(ReadBioFile(copy, back), ReadResult::Ok);
    QCOMPARE(back.PersonName, written(name));
    QCOMPARE(back.BirthDate, serial(1981, 12, 25));
    QCOMPARE(back.CalcDate, serial(2024, 3, 15));
    QCOMPARE(int(back.IndexPosition), 3);
    QCOMPARE(int(back.DaysAround), -4);
    QCOMPARE(::colours(back), DefaultColours);

    checkViewsWork();
}

// The program's real message boxes, which put names into their texts ("Questo
// comporterà la chiusura del bioritmo di <name>. ..."): a name is shown as
// written, never as markup that loads images.
void TestReliability::messageBoxesShowNamesAsText()
{
    const QString name = QStringLiteral("<img src=nowhere.png width=4000 height=4000>");
    const QString text = QStringLiteral("Questo comporterà la chiusura del bioritmo di ") + name
                         + QStringLiteral(". Si desidera continuare ugualmente?");
    QtPrompts real;
    for (const bool question : {false, true}) {
        int height = -1;
        QString shown;
        QTimer::singleShot(0, frame, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            height = box->sizeHint().height();
            shown = box->text();
            box->done(question ? QMessageBox::No : QMessageBox::Ok);
        });
        if (question)
            QCOMPARE(real.question(frame, text, QStringLiteral("Conferma")), Prompts::No);
        else
            real.message(frame, text, QStringLiteral("Errore"));
        QCOMPARE(shown, text);
        QVERIFY2(height > 0 && height < 1000, qPrintable(QString::number(height)));
    }
}

// The per-user setting where a pipe or a link to a device stands in for its
// file: reading gives no value (so the default applies) and writing does
// nothing, both at once.
void TestReliability::settingsThatAreNoFile()
{
    const QString section = QStringLiteral("Options"), key = QStringLiteral("FastStart");
    const QString file = QSettings(Os::applicationName(), Os::applicationName()).fileName();
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(Os::readSetting(section, key), QStringLiteral("FALSE"));
    for (const bool pipe : {true, false}) {
        QVERIFY(QFile::remove(file));
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Os::readSetting(section, key), QString());
        Os::writeSetting(section, key, QStringLiteral("TRUE"));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!QFileInfo(file).isFile());
    }
    // A regular file again: the store works as before.
    QVERIFY(QFile::remove(file));
    Os::writeSetting(section, key, QStringLiteral("TRUE"));
    QCOMPARE(Os::readSetting(section, key), QStringLiteral("TRUE"));
}

// --- no growth ----------------------------------------------------------------------

namespace {

// How many widgets of each class exist, to name what is left over.
QMap<QString, int> widgetCensus()
{
    QMap<QString, int> census;
    for (QWidget *w : QApplication::allWidgets())
        ++census[QString::fromLatin1(w->metaObject()->className())];
    return census;
}

QString censusGrowth(const QMap<QString, int> &before, const QMap<QString, int> &after)
{
    QStringList grown;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.value() != before.value(it.key()))
            grown << QStringLiteral("%1 %2 -> %3").arg(it.key()).arg(before.value(it.key())).arg(it.value());
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            grown << QStringLiteral("%1 %2 -> 0").arg(it.key()).arg(it.value());
    return grown.join(QStringLiteral(", "));
}

} // namespace

void TestReliability::noGrowth()
{
    // One round: a biorhythm through the input dialog, every view and dialog
    // through the main window's commands, then all of it closed again.
    const auto round = [this] {
        prompts().clear();
        frame->mnuCalcola_Click();
        FIns *ins = frame->inputDialog();
        QVERIFY(ins);
        ins->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Anna"));
        ins->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25/12/1981"));
        ins->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QCOMPARE(bio().PersonName, QStringLiteral("Anna"));

        FGrph *graph = frame->graphWindow(false);
        QVERIFY(graph);
        graph->SetOptions();
        QVERIFY(ChildWindow::close(graph->options()));
        graph->SetOptions(); // left open: closing the graph closes it
        frame->mnuStatoSettimanale_Click();
        frame->weekWindow(false)->SetOptions();
        frame->mnuStatoOdierno_Click();
        frame->mnuPrevisioni_Click();
        frame->mnuOpzioni_Click();
        FOpt *hub = frame->optionsHub(false);
        QVERIFY(hub);
        hub->Command1_Click();
        hub->Command2_Click();
        QVERIFY(ChildWindow::close(hub));
        frame->mnuAbout_Click();
        QVERIFY(ChildWindow::close(frame->aboutBox()));
        frame->mnuProcedureGuidate_Click();
        QVERIFY(frame->fastStartWindow());
        QVERIFY(ChildWindow::close(frame->fastStartWindow()));

        QVERIFY(ChildWindow::close(frame->weekWindow(false)));
        QVERIFY(ChildWindow::close(graph));
        // Closing the biorhythm closes the rest; its changes are not saved.
        prompts().answerYes().answerNo();
        frame->mnuChiudiBioritmo_Click();
        QVERIFY(prompts().allAnswered());
        QCOMPARE(prompts().unexpected(), 0);
        QCOMPARE(bio().PersonName, QString());
        flushPostedEvents();
        QCOMPARE(openChildren(), QStringList());
    };

    // Two rounds first: the frame creates some of its parts on first use.
    for (int i = 0; i < 2; ++i) {
        round();
        if (QTest::currentTestFailed())
            return;
    }
    const int start = int(QApplication::allWidgets().size());
    const QMap<QString, int> before = widgetCensus();
    for (int i = 0; i < 300; ++i) {
        round();
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(int(QApplication::allWidgets().size()) == start, qPrintable(censusGrowth(before, widgetCensus())));
}

QTEST_MAIN(TestReliability)
#include "test_reliability.moc"
