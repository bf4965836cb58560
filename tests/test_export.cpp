// Export and printing: the file names, the summary page line by line, real
// exports into a temporary export folder, the system run, and the print
// window down to a printed PDF.

#include "tests/testsupport.h"

#include "core/dates.h"
#include "export/fesp.h"
#include "export/fespbio.h"
#include "export/fstampabio.h"
#include "export/orderedwriter.h"
#include "output/fileprefix.h"
#include "output/summarypage.h"
#include "platform/browser.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/pixwerk.h"
#include "platform/twips.h"
#include "shell/mdiform1.h"
#include "system/fproj.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/secondarycycles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <new>
#include <tuple>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A Friday, which pageLines spells out as "venerdì 25 dicembre 1981". Changing this date means
// changing the literal dates that are expected from it as well.
const QDate Birth(1981, 12, 25);
// The tests write the results of this date out as literals: the file prefixes hold "15-03-2024",
// and its week runs from Monday 11/03/2024 to Sunday 17/03/2024.
const QDate Calc(2024, 3, 15); // a Friday
// 1920 x 1080 pixels at 96 dots per inch.
const QSize FullHdTwips(28800, 16200);

// Gives the rows of the export log from top to bottom. Before a run the one row is "In attesa".
// After a run row 0 holds the number of errors and the rows below it follow the files in the order
// they were written.
QStringList logLines(const FEspBio *w)
{
    QStringList out;
    for (int i = 0; i < w->List1->count(); ++i)
        out << w->List1->item(i)->text();
    return out;
}

// Folders are left out on purpose: some tests put a folder where a file should go, and it must not
// count as an exported file. Hidden files are included, so a leftover temporary file with a
// leading dot makes the comparison fail.
QStringList exportFiles()
{
    return QDir(bio().ExportDir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The six files of a complete export, in the order that exportFiles gives them. Capital letters
// sort before small ones, so "grafico.png" comes last and the two lists can be compared without
// sorting.
QStringList endings()
{
    return {QStringLiteral("Riepilogo.html"), QStringLiteral("StatoSettimana0.png"), QStringLiteral("StatoSettimana1.png"),
            QStringLiteral("StatoSettimana2.png"), QStringLiteral("StatoSettimana3.png"), QStringLiteral("grafico.png")};
}

// The prefix is the same for all six names, so the sorted order of endings() is kept. Lists for
// several prefixes joined together are sorted again by the callers.
QStringList withPrefix(const QString &prefix)
{
    QStringList out;
    for (const QString &e : endings())
        out << prefix + e;
    return out;
}

// Takes the window that the application shares, creating it if there is none, and not a private
// copy. The tests that pass false to shared() instead are asking whether such a window already
// exists.
FEspBio *openExport()
{
    auto *w = Host::instance()->shared<FEspBio>(Host::Shared::Export);
    ChildWindow::bringToFront(w);
    return w;
}

// Type 0 is the web page, type 1 is for printing. Check3 has to come last: when Check1 and Check2
// are both off it is cleared. Going from graph only to week only, Check1 goes off before Check2
// goes on, so a Check3 set earlier would be lost.
void choose(FEspBio *w, bool graph, bool week, bool page, int type)
{
    w->Check1->setChecked(graph);
    w->Check2->setChecked(week);
    w->Check3->setChecked(page);
    w->Combo1->setCurrentIndex(type);
}

// A missing or unreadable file gives a null image with width 0, so the callers notice it through
// isNull() or through their size checks.
QImage png(const QString &prefix, const QString &ending)
{
    return QImage(QDir(bio().ExportDir).filePath(prefix + ending));
}

// Pixels in the colours of the graph's day bars: every channel 115, 128 or 140.
int barPixels(const QImage &image)
{
    int n = 0;
    // Each channel is tested by itself, so a pixel counts even when its channels hold different
    // values of the three, such as 115, 128 and 140. Antialiased pixels can match by chance, which
    // is why the callers compare the count with a share of the picture and not with zero.
    const auto bar = [](int c) { return c == 115 || c == 128 || c == 140; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += bar(qRed(p)) && bar(qGreen(p)) && bar(qBlue(p));
        }
    return n;
}

// The first page of a PDF as an image (pdftoppm), or a null image.
QImage firstPdfPage(const QString &pdf, const QString &outBase)
{
    QProcess p;
    // With -singlefile the tool writes outBase plus ".png" without a page number, which is the
    // name read back below. The 60 dots per inch also enter into the margin that printToPdf works
    // out, so the two numbers must change together.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, outBase});
    // A tool that is not installed also ends here, because a process that did not start makes
    // waitForFinished return false. The caller then gets the null image and fails on its own
    // check.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    return QImage(outBase + QStringLiteral(".png"));
}

// A pixel counts when each channel lies within the tolerance, both ends included. For #DDDDFF and
// the default of 6 that means red and green from 215 to 227 and blue from 249 to 255. A tolerance
// of 0 asks for the exact colour.
int pixelsOf(const QImage &image, QRgb colour, int tolerance = 6)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                 && std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
        }
    return n;
}

// The check box's box lies wholly inside the control.
void verifyWholeBoxes(std::initializer_list<QCheckBox *> boxes)
{
    for (QCheckBox *c : boxes) {
        // The style works out where the indicator goes from the option alone. initFrom copies the
        // state, font and rectangle of the widget but not its text, so the text is set separately.
        // The result is in the control's own coordinates, like c->rect().
        QStyleOptionButton option;
        option.initFrom(c);
        option.text = c->text();
        const QRect box = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, c);
        QVERIFY2(c->rect().contains(box), qPrintable(c->text()));
    }
}

// Runs f once the next modal dialog of type T is up (within the time limit).
template<typename T>
void whenModal(std::function<void(T *)> f, int limitMs = 20000)
{
    // Must be set up before the click that opens the dialog. A modal dialog runs its own event
    // loop inside that click, and this timer fires within that loop. The parent is qApp, so the
    // timer does not depend on the scope of the caller.
    auto *timer = new QTimer(qApp);
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, elapsed, f, limitMs] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before f runs, because f may process events itself, as the one in
            // previewFromToolbar does. A timer still running would find the same dialog again and
            // call f a second time.
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            f(dialog);
        } else if (elapsed->elapsed() > limitMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            // Running out of time gives a warning and no failure. The test has to notice through
            // its own checks that f did not run, for example by a PDF that is missing.
            qWarning("no modal dialog appeared");
        }
    });
    // Looks every 20 ms, so f starts shortly after the dialog has become the active modal widget.
    timer->start(20);
}

// The text of a PDF (pdftotext), or an empty text.
QString pdfText(const QString &pdf)
{
    QProcess p;
    // The "-" sends the text to standard output, so no second file is needed. A tool that fails or
    // is missing gives the empty text, in which the callers then do not find the date or the name
    // they look for.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The preview the toolbar's "Stampa" opens, printed from its own print
// button into the PDF file; its picture is kept as screenshot when a path
// is given. Returns the print window.
FStampaBio *previewFromToolbar(const QString &screenshot = QString())
{
    // The toolbar opens the print window in preview mode, so the click further down brings up the
    // preview dialog and does not print straight away.
    MDIForm1::instance()->Toolbar1_ButtonClick(QStringLiteral("Stampa"));
    // With false no window is created here, so a toolbar command that opened nothing gives a null
    // pointer to the caller.
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print, false);
    if (!w)
        return nullptr;
    // Removes what an earlier print left behind. Otherwise the text read after this call could
    // come from the previous person's PDF.
    QFile::remove(Browser::pdfOutput());
    whenModal<QPrintPreviewDialog>([screenshot](QPrintPreviewDialog *dialog) {
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>()) {
            if (!screenshot.isEmpty()) {
                dialog->resize(900, 1000);
                preview->fitInView();
                // The preview has to be laid out at its new size before it is grabbed, and that
                // takes a round of events.
                QCoreApplication::processEvents();
                dialog->grab().save(screenshot);
            }
            preview->print();
        }
        // Closes the dialog, which ends its event loop and lets the click that opened it return.
        // It is done even when no preview widget was found, or the test would stay in the dialog.
        dialog->reject();
    });
    w->Command1->click();
    // The print is over when the window no longer has a page requested. After 30 seconds without
    // that the caller gets a null pointer, which it checks.
    if (!QTest::qWaitFor([w] { return !w->pageRequested(); }, 30000))
        return nullptr;
    return w;
}

// The page table, each line with the forms it belongs to: "" always, "G"
// graph, "W" week, "G0"/"G1", "W0"/"W1" a section in one export type only.
struct PageLine
{
    // Either empty, one letter for the section, or a letter and a digit, where the digit is the
    // export type. The loop at the end of expectedPage reads it by position, so other forms would
    // be misread.
    const char *when;
    QString text;
};

// Builds the page independently of SummaryPage: the dates arrive as finished text and the colours
// stand here as literals. It escapes nothing, so it suits names and prefixes without markup.
// pageBytes checks the escaping.
QStringList expectedPage(bool graph, bool week, int type, const QString &name, const QString &prefix,
                         const QString &birth, const QString &calc, const QString &graphFrom,
                         const QString &graphTo, const QString &weekFrom, const QString &weekTo,
                         const QString &today)
{
    // The images are named by prefix alone, without a folder, since the page lies in the same
    // folder as its pictures.
    const QString img = QStringLiteral("<IMG src=\"") + prefix;
    // 24 lines belong to every page. The graph section adds 11 for the web and 10 for printing,
    // the week section 13 and 12. Both sections on the web page give 24 + 11 + 13 = 48, and both
    // for printing give 24 + 10 + 12 = 46. These are the counts in pageLines_data.
    const QList<PageLine> table = {
        {"", QStringLiteral("<DOCTYPE HTML PUBLIC>")},
        {"", QStringLiteral("<HTML>")},
        {"", QStringLiteral("<HEAD>")},
        {"", QStringLiteral("<TITLE>Riepilogo dati bioritmici di ") + name + QStringLiteral("</TITLE>")},
        {"", QStringLiteral("<META name=\"generator\" content=\"Ondara v1.0\">")},
        {"", QStringLiteral("<STYLE>")},
        {"", QStringLiteral("BODY    { font-size: 12pt; background-color: #DDDDFF; color: #000000; margin: 5%; }")},
        {"", QStringLiteral("TABLE   { font-size: 12pt; border-width: 0px; }")},
        {"", QStringLiteral("A:link,A:visited,A:active    { text-decoration: underline; font-size: 12pt; color: #0000FF; background-color: transparent; }")},
        {"", QStringLiteral("A:hover     { text-decoration: none; font-size: 12pt; color: #2222FF; background-color: transparent;}")},
        {"", QStringLiteral("TABLE.c1    { font-size: 12pt; background-color: #CCCCFF; color: #000000; border-width: 1px; border-color: #000000; border-style: solid; }")},
        {"", QStringLiteral(".c1 TH      { background-color: #BBBBFF; color: #000000; font-weight: normal; text-decoration: none; border-bottom: 1px #000000 solid; border-right: 1px #000000 solid; border-left: 1px #FFFFFF solid; border-top: 1px #FFFFFF solid;}")},
        {"", QStringLiteral("</STYLE>")},
        {"", QStringLiteral("</HEAD>")},
        {"", QStringLiteral("<BODY>")},
        {"", QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")},
        {"", QStringLiteral("<TR><TH><B>Dati personali</B></TH></TR>")},
        {"", QStringLiteral("<TR><TD><B>Nome: </B>") + name + QStringLiteral("</TD></TR>")},
        {"", QStringLiteral("<TR><TD><B>Data di nascita: </B>") + birth + QStringLiteral("</TD></TR>")},
        {"", QStringLiteral("<TR><TD><B>Bioritmo calcolato in data: </B>") + calc + QStringLiteral("</TD></TR>")},
        {"", QStringLiteral("</TABLE>")},
        {"G0", QStringLiteral("<P>&nbsp;</P>")},
        {"G", QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")},
        {"G", QStringLiteral("<TR><TH><B>Grafico dal ") + graphFrom + QStringLiteral(" al ") + graphTo + QStringLiteral("</B></TH></TR>")},
        {"G", QStringLiteral("<TR><TD align=\"center\">") + img + QStringLiteral("grafico.png\" alt=\"\" border=\"1\"></TD></TR>")},
        {"G", QStringLiteral("<TR><TD><TABLE width=\"100%\">")},
        {"G0", QStringLiteral("<TR><TD width=\"25%\" align=\"center\" bgcolor=\"#0000FF\"><B>Fisica</B></TD>")},
        {"G0", QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#FF0000\"><B>Emotiva</B></TD>")},
        {"G0", QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#00FF00\"><B>Intellettiva</B></TD>")},
        {"G0", QStringLiteral("<TD width=\"25%\" align=\"center\" bgcolor=\"#FFFF00\"><B>Media</B></TD></TR>")},
        {"G1", QStringLiteral("<TR><TD width=\"25%\" align=\"center\"><B style=\"color:#0000FF;\">Fisica</B></TD>")},
        {"G1", QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#FF0000;\">Emotiva</B></TD>")},
        {"G1", QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#00FF00;\">Intellettiva</B></TD>")},
        {"G1", QStringLiteral("<TD width=\"25%\" align=\"center\"><B style=\"color:#FFFF00;\">Media</B></TD></TR>")},
        {"G", QStringLiteral("</TABLE></TD></TR>")},
        {"G", QStringLiteral("</TABLE>")},
        {"W0", QStringLiteral("<P>&nbsp;</P>")},
        {"W", QStringLiteral("<TABLE width=\"100%\" class=\"c1\">")},
        {"W", QStringLiteral("<TR><TH><B>Grafico per la settimana dal ") + weekFrom + QStringLiteral(" al ") + weekTo + QStringLiteral("</B></TH></TR>")},
        {"W", QStringLiteral("<TR><TD><TABLE width=\"100%\">")},
        {"W", QStringLiteral("<TR><TD width=\"33%\" align=\"center\">") + img + QStringLiteral("StatoSettimana1.png\" alt=\"\" border=\"1\"></TD>")},
        {"W", QStringLiteral("<TD width=\"33%\" align=\"center\">") + img + QStringLiteral("StatoSettimana2.png\" alt=\"\" border=\"1\"></TD>")},
        {"W", QStringLiteral("<TD width=\"33%\" align=\"center\">") + img + QStringLiteral("StatoSettimana3.png\" alt=\"\" border=\"1\"></TD></TR>")},
        {"W", QStringLiteral("<TR><TD colspan=\"3\" align=\"center\">") + img + QStringLiteral("StatoSettimana0.png\" alt=\"\" border=\"1\"></TD></TR>")},
        {"W0", QStringLiteral("<TR><TD width=\"33%\" align=\"left\" bgcolor=\"#FF0000\"><B>Giorni critici</B></TD>")},
        {"W0", QStringLiteral("<TD width=\"33%\" align=\"center\" bgcolor=\"#00FF00\"><B>Giorni stabili</B></TD>")},
        {"W0", QStringLiteral("<TD width=\"33%\" align=\"right\" bgcolor=\"#FFFF00\"><B>Giorni ottimi</B></TD></TR>")},
        {"W1", QStringLiteral("<TR><TD width=\"33%\" align=\"left\"><B style=\"color:#FF0000;\">Giorni critici</B></TD>")},
        {"W1", QStringLiteral("<TD width=\"33%\" align=\"center\"><B style=\"color:#00FF00;\">Giorni stabili</B></TD>")},
        {"W1", QStringLiteral("<TD width=\"33%\" align=\"right\"><B style=\"color:#FFFF00;\">Giorni ottimi</B></TD></TR>")},
        {"W", QStringLiteral("</TABLE></TD></TR>")},
        {"W", QStringLiteral("</TABLE>")},
        {"", QStringLiteral("<P align=\"right\">Disegnato da Ondara v1.0 - ") + today + QStringLiteral("</P>")},
        {"", QStringLiteral("</BODY>")},
        {"", QStringLiteral("</HTML>")},
    };
    QStringList out;
    for (const PageLine &l : table) {
        const QByteArray when(l.when);
        // A line with an empty mark matches neither letter below and so stays in.
        bool keep = true;
        if (when.startsWith('G'))
            keep = graph;
        else if (when.startsWith('W'))
            keep = week;
        // The digit is looked at only when the section itself is shown. "G1" with the graph chosen
        // gives '1' - '0' = 1, so that line stays for type 1 and drops out for type 0, where "G0"
        // takes its place.
        if (keep && when.size() == 2)
            keep = (when[1] - '0') == type;
        if (keep)
            out << l.text;
    }
    return out;
}

void compareLines(const QStringList &actual, const QStringList &expected)
{
    // The common part is compared first, so a failure shows the first line that differs with its
    // text. The lengths come last and catch lines missing or added at the end.
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// with a new environment, main window and output folder. The tests share no files and can run
// alone or in any order.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // names and page, without windows
    void pathBase_data();
    void pathBase();
    void filePrefix_data();
    void filePrefix();
    void prefixesOfDistinctNames();
    void pageColor_data();
    void pageColor();
    void pageLines_data();
    void pageLines();
    void pageBytes();
    void pageControlCharacters();
    void pngKeepsThePicture_data();
    void pngKeepsThePicture();
    void writerKeepsTheOrder();

    // the main window's commands
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();
    void closingTheBiorhythmClosesThem();

    // the export window
    void exportWindowOpening();
    void exportCheckBoxes();
    void exportRefusesEmptyChoice();
    void exportWebPage();
    void exportForPrinting();
    void exportWeekAndPageOnly();
    void exportHostileName();
    void exportLongName();
    void exportFailingWrites();
    void exportSecondRunReplacesPage();
    void exportWithoutSecondaryCycles_data();
    void exportWithoutSecondaryCycles();
    void exportReplacesLinks();
    void exportHelp();

    // the whole system
    void systemExport_data();
    void systemExport();
    void systemExportOfCollidingNames();
    void systemExportOrder();
    void systemExportEmpty();
    void systemChangedDuringTheRun();
    void closingReleasesTheSystem();
    void fromTheSystemWindow();

    // the print window
    void printCheckBoxes();
    void printCreatesOnlyWhatIsMissing();
    void printWithoutWeek();
    void printKeepsTheChosenSections();
    void printAgainWithoutAPart();
    void printToPdf();
    void previewToPdf();
    void printStopsOnExportErrors();
    void printPageThatNeverLoads();
    void printUrlOfAnOddFolder();
    void printTheRightPerson();
    void printIgnoresAHugePage();
    void printFailureIsReported_data();
    void printFailureIsReported();
    void printFindsTheImagesOfAnOddName();

private:
    // Holds the main window, the folders, and the recorded prompts and help requests of one test.
    // It is created in init and destroyed last in cleanup.
    std::unique_ptr<TestEnv> m_env;
    // A second temporary folder, apart from the export folder. The PDF and the files that links
    // point to lie here, so they do not show up in exportFiles().
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestExport::init()
{
    m_env = std::make_unique<TestEnv>();
    // Written before the main window starts, so that the window starts with this value in place.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    // Fixes the screen size for the test. The exported pictures are sized from it, and
    // exportWebPage expects windows of 1523 x 635 pixels whatever screen the test machine has.
    Os::setScreenSizeTwips(FullHdTwips);
    setPerson(QStringLiteral("Anna"), Birth, Calc);
    m_out = std::make_unique<QTemporaryDir>();
    // Sends printing to a file in a folder that is still empty. A test can therefore take the
    // presence of "stampa.pdf" as proof that something was printed, and its absence as proof that
    // nothing was.
    Browser::setPdfOutput(m_out->filePath(QStringLiteral("stampa.pdf")));
}

void TestExport::cleanup()
{
    // ONDARA_EXPORT_KEEP=<folder> keeps each test's export folder, the
    // printed PDF and pictures of the windows, to look at them.
    if (const QString keep = qEnvironmentVariable("ONDARA_EXPORT_KEEP"); !keep.isEmpty() && !bio().ExportDir.isEmpty()) {
        QDir target(keep);
        // The folder has the name of the test function, so the data rows of one test share it.
        const QString sub = QString::fromLatin1(QTest::currentTestFunction());
        target.mkpath(sub);
        for (const QString &f : exportFiles())
            QFile::copy(QDir(bio().ExportDir).filePath(f), target.filePath(sub + QLatin1Char('/') + f));
        QFile::copy(Browser::pdfOutput(), target.filePath(sub + QStringLiteral("/stampa.pdf")));
        // These windows are looked up by name and may be absent or hidden in a given test, so only
        // the visible ones are pictured.
        for (const char *name : {"FEspBio", "FEsp", "FStampaBio"})
            if (auto *w = findWidget(QString::fromLatin1(name)); w && w->isVisible())
                w->grab().save(target.filePath(sub + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }
    // The PDF path and the screen size are static settings that would outlive this test's objects,
    // so both are set back before the folders go.
    Browser::setPdfOutput(QString());
    Os::setScreenSizeTwips(QSize());
    m_out.reset();
    m_env.reset();
}

// --- names and page -------------------------------------------------------------

void TestExport::pathBase_data()
{
    // The base of a path is what follows the last slash or backslash, up to the first dot, with
    // spaces trimmed at both ends. "/home/u/anna.rossi.bio" therefore gives "anna" and not
    // "anna.rossi".
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::newRow("plain") << "/home/u/anna.bio" << "anna";
    QTest::newRow("two dots") << "/home/u/anna.rossi.bio" << "anna";
    QTest::newRow("backslashes") << "C:\\Bio\\UserFiles\\anna.bio" << "anna";
    QTest::newRow("spaces trimmed") << "/x/  anna  .bio" << "anna";
    QTest::newRow("no folder") << "gruppo.osy" << "gruppo";
    QTest::newRow("no extension") << "/x/gruppo" << "gruppo";
}

void TestExport::pathBase()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QCOMPARE(ExportNames::pathBase(path), base);
}

void TestExport::filePrefix_data()
{
    // A prefix is made of the base of the file or the person's name, then the date, then "stampa_"
    // for type 1. In a system both parts appear, the file base first and the member's name after
    // it, and "UntitledSystem" takes the place of a missing file.
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("prefix");
    // The file wins over the person: the name is "Anna", but the prefix starts with the "anna" of
    // the file.
    QTest::newRow("bio file") << false << "/u/anna.bio" << "Anna" << 0 << "anna_25-12-2002_";
    QTest::newRow("bio file, print") << false << "/u/anna.bio" << "Anna" << 1 << "anna_25-12-2002_stampa_";
    QTest::newRow("no file") << false << "" << "Anna Rossi" << 0 << "Anna Rossi_25-12-2002_";
    QTest::newRow("system file") << true << "/u/gruppo.osy" << "Anna" << 0 << "gruppo_Anna_25-12-2002_";
    QTest::newRow("untitled system, print") << true << "" << "Anna" << 1 << "UntitledSystem_Anna_25-12-2002_stampa_";
    // The slash, the backslash and the angle brackets each become "_", while "&" stays. A name
    // that was changed takes a mark of "-" and eight hexadecimal digits, made from the whole name,
    // so that it cannot be mistaken for a person really called "a_b_c_d_&e".
    QTest::newRow("separators and markup") << false << "" << "a/b\\c<d>&e" << 0 << "a_b_c_d_&e-c0215450_25-12-2002_";
    QTest::newRow("reserved characters") << false << "" << "x:*?\"|y" << 0 << "x_____y-8fb1786b_25-12-2002_";
    // The tab, the null character and DEL become one "_" each. The string is put together from
    // pieces because a null character is added to it.
    QTest::newRow("control characters") << false << "" << QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c\x7F") << 0 << "a_b_c_-b5341f99_25-12-2002_";
    // First the slashes are replaced, giving ".._.._etc", then the dot at the start, giving
    // "_._.._etc". What is left is a plain file name that is not hidden and leads to no other
    // folder.
    QTest::newRow("parent folder") << false << "" << "../../etc" << 0 << "_._.._etc-74ccf3c5_25-12-2002_";
    QTest::newRow("hidden file") << false << "" << ".anna" << 1 << "_anna-bd0c3b3c_25-12-2002_stampa_";
    // Here the base stands in front, so the dots of "../x" are not at the start and stay. The
    // slash was replaced all the same, which is why the name takes a mark.
    QTest::newRow("system member climbing out") << true << "" << "../x" << 0 << "UntitledSystem_.._x-d6b96a97_25-12-2002_";
    // A member of a system is not at the start: its "." stays, no mark.
    QTest::newRow("system member with a dot") << true << "" << ".anna" << 0 << "UntitledSystem_.anna_25-12-2002_";
    // A file base is used as sanitised, without a mark.
    QTest::newRow("bio file with a colon") << false << "/u/a:b.bio" << "Anna" << 0 << "a_b_25-12-2002_";
    // Names too long for a file name are cut, in whole characters, so that
    // the longest file and its temporary twin still fit in 255 bytes; the
    // mark of the whole name follows what is left.
    QTest::newRow("long name") << false << "" << QString(150, QChar(0xE8)) << 1
                               << QString(94, QChar(0xE8)) + QStringLiteral("-1fc1b39a_25-12-2002_stampa_");
    // 49 characters of four bytes make 196, and with 9 for the mark and 12 for the date part the
    // prefix has exactly 217 bytes.
    QTest::newRow("long name, four-byte characters") << false << "" << QStringLiteral("\U0001F600").repeated(60) << 0
                                                     << QStringLiteral("\U0001F600").repeated(49) + QStringLiteral("-3edc8b98_25-12-2002_");
    // The system base keeps its place and the name gives way: 7 bytes for "gruppo_", 189 for the
    // name, 9 for the mark and 12 for the date part are 217.
    QTest::newRow("long member of a system") << true << "/u/gruppo.osy" << QString(300, QLatin1Char('m')) << 0
                                             << QStringLiteral("gruppo_") + QString(189, QLatin1Char('m')) + QStringLiteral("-88c6e4c1_25-12-2002_");
    // A base that leaves no room for the name is cut after the name is gone.
    QTest::newRow("long system file") << true << QStringLiteral("/u/") + QString(250, QLatin1Char('g')) + QStringLiteral(".osy")
                                      << "Bea" << 0 << QString(195, QLatin1Char('g')) + QStringLiteral("_-56a9baaa_25-12-2002_");
}

void TestExport::filePrefix()
{
    QFETCH(bool, system);
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, prefix);
    // A state of its own and not the global bio(), so the prefix depends on nothing but the values
    // set here.
    BiorhythmState s;
    s.SystemOpen = system;
    (system ? s.SystemFilePath : s.BioFilePath) = file;
    s.PersonName = name;
    s.CalcDate = serialFromDate(QDate(2002, 12, 25));
    s.ExportDir = QStringLiteral("/tmp/Esportazioni");
    QCOMPARE(ExportNames::filePrefix(s, type), prefix);
    // Measured in encoded bytes and not in characters, since the file system's limit is in bytes.
    // The longest ending, "StatoSettimana0.png", has 19 bytes and makes 236 of 217, which leaves
    // 19 of the 255 for a temporary name.
    QVERIFY(QFile::encodeName(prefix).size() <= 217);
    // The folder of the finished path has to be the export folder itself. For "../../etc" this
    // shows that the prefix does not lead out of it.
    QCOMPARE(QFileInfo(ExportNames::prefixPath(s, prefix) + QStringLiteral("grafico.png")).absolutePath(),
             s.ExportDir);
}

void TestExport::prefixesOfDistinctNames()
{
    BiorhythmState s;
    s.SystemOpen = true;
    s.CalcDate = serialFromDate(QDate(2026, 12, 18));
    s.PersonName = QStringLiteral("Anna/Rossi");
    QCOMPARE(ExportNames::filePrefix(s, 0), QStringLiteral("UntitledSystem_Anna_Rossi-05c36745_18-12-2026_"));
    // The mark comes from the name alone. That is why the same mark can be expected in a system
    // prefix, in a plain prefix and with any date.
    QCOMPARE(ExportNames::nameMark(s.PersonName), QStringLiteral("-05c36745"));

    // Names that sanitise or cut alike keep prefixes of their own, in both
    // forms of the prefix and for both export types.
    const QString longA = QString(300, QLatin1Char('x')) + QLatin1Char('a');
    // Differs from longA in the last of its 301 characters, far behind the point where the prefix
    // is cut, so only the mark can tell the two apart.
    const QString longB = QString(300, QLatin1Char('x')) + QLatin1Char('b');
    // In three groups the names become the same text: the first two turn into "Anna_Rossi", the
    // next three into "Anna_", and the last two are alike once cut.
    const QStringList names = {QStringLiteral("Anna/Rossi"), QStringLiteral("Anna_Rossi"), QStringLiteral("Anna?"),
                               QStringLiteral("Anna*"), QStringLiteral("Anna_"), longA, longB};
    for (const bool system : {false, true})
        for (const int type : {0, 1}) {
            s.SystemOpen = system;
            // A new set for each combination of form and type, since each one has to keep the
            // seven names apart by itself.
            QSet<QString> prefixes;
            for (const QString &name : names) {
                s.PersonName = name;
                const QString prefix = ExportNames::filePrefix(s, type);
                QVERIFY(QFile::encodeName(prefix).size() <= ExportNames::PrefixBytes);
                QCOMPARE(ExportNames::filePrefix(s, type), prefix); // the same in every run
                prefixes.insert(prefix);
            }
            // A set drops equal entries, so seven names with seven entries means that no two
            // prefixes are the same.
            QCOMPARE(prefixes.size(), names.size());
        }

    // One run: a name met again takes the next repeat, after its mark.
    s.SystemOpen = true;
    s.SystemFilePath = QStringLiteral("/u/dup.osy");
    QSet<QString> used;
    // The lambda puts nothing into the set itself. unusedPrefix records the prefix it hands out,
    // and so the next call with the same name sees it as taken.
    const auto next = [&](const QString &name) {
        s.PersonName = name;
        return ExportNames::unusedPrefix(s, 1, used);
    };
    QCOMPARE(next(QStringLiteral("Bea")), QStringLiteral("dup_Bea_18-12-2026_stampa_"));
    QCOMPARE(next(QStringLiteral("Bea")), QStringLiteral("dup_Bea-2_18-12-2026_stampa_"));
    QCOMPARE(next(QStringLiteral("Bea")), QStringLiteral("dup_Bea-3_18-12-2026_stampa_"));
    // "dup_Bea-2_" already went to the second Bea, so a member really called "Bea-2" has to move
    // on to a repeat of its own.
    QCOMPARE(next(QStringLiteral("Bea-2")), QStringLiteral("dup_Bea-2-2_18-12-2026_stampa_"));
    QCOMPARE(next(QStringLiteral("a?")), QStringLiteral("dup_a_-5289f1df_18-12-2026_stampa_"));
    QCOMPARE(next(QStringLiteral("a?")), QStringLiteral("dup_a_-5289f1df-2_18-12-2026_stampa_"));
    // A long name repeated: cut before its mark so that the repeat fits.
    const QString second = next(longA);
    const QString third = next(longA);
    QVERIFY(third != second);
    QVERIFY(third.endsWith(ExportNames::nameMark(longA) + QStringLiteral("-2_18-12-2026_stampa_")));
    QVERIFY(QFile::encodeName(third).size() <= ExportNames::PrefixBytes);
}

void TestExport::pageColor_data()
{
    // The number holds red in its lowest byte and blue in its highest, while the page wants red
    // first. 0x123456 has red 56, green 34 and blue 12 and becomes "563412". Each channel keeps
    // two digits, so 0x00000A gives "0A0000" and not "A".
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("page");
    QTest::newRow("red") << 0x0000FF << "FF0000";
    QTest::newRow("green") << 0x00FF00 << "00FF00";
    QTest::newRow("blue") << 0xFF0000 << "0000FF";
    QTest::newRow("black") << 0 << "000000";
    QTest::newRow("short value") << 0x00000A << "0A0000";
    QTest::newRow("mixed") << 0x123456 << "563412";
}

void TestExport::pageColor()
{
    QFETCH(int, color);
    QFETCH(QString, page);
    QCOMPARE(SummaryPage::pageColor(color), page);
}

void TestExport::pageLines_data()
{
    QTest::addColumn<bool>("graph");
    QTest::addColumn<bool>("week");
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("calc");
    QTest::addColumn<QString>("weekFrom");
    QTest::addColumn<QString>("weekTo");
    // Written out as a number so that a line lost both in the page and in the expected table still
    // shows. expectedPage explains how the counts come about.
    QTest::addColumn<int>("count");
    const QDate friday(2024, 3, 15);
    const QDate sunday(2024, 3, 17);
    QTest::newRow("web, both") << true << true << 0 << friday << "11/03/2024" << "17/03/2024" << 48;
    QTest::newRow("print, both") << true << true << 1 << friday << "11/03/2024" << "17/03/2024" << 46;
    QTest::newRow("web, week only") << false << true << 0 << friday << "11/03/2024" << "17/03/2024" << 37;
    QTest::newRow("print, graph only") << true << false << 1 << friday << "" << "" << 34;
    QTest::newRow("web, neither") << false << false << 0 << friday << "" << "" << 24;
    // The week starts on Monday, so a Sunday belongs to the one that began six days earlier: 17
    // March gives 11 to 17 March. The next day already starts the week of 18 to 24 March.
    QTest::newRow("sunday") << false << true << 1 << sunday << "11/03/2024" << "17/03/2024" << 36;
    QTest::newRow("monday") << false << true << 1 << QDate(2024, 3, 18) << "18/03/2024" << "24/03/2024" << 36;
}

void TestExport::pageLines()
{
    QFETCH(bool, graph);
    QFETCH(bool, week);
    QFETCH(int, type);
    QFETCH(QDate, calc);
    QFETCH(QString, weekFrom);
    QFETCH(QString, weekTo);
    QFETCH(int, count);
    SummaryPage::Run run;
    run.PersonName = QStringLiteral("Anna");
    run.Prefix = QStringLiteral("anna_15-03-2024_");
    run.ExportType = type;
    run.Graph = graph;
    run.Week = week;
    run.BirthDate = serialFromDate(Birth);
    run.CalcDate = serialFromDate(calc);
    run.Today = serialFromDate(QDate(2024, 4, 2));
    // The span of 20 and the 5 days around it make 25 days on each side. For 15 March 2024 the
    // graph runs from 19/02/2024 to 09/04/2024.
    run.GraphSpan = 20;
    run.DaysAround = 5;
    // Red is in the low byte here, so 0xFF0000 becomes "#0000FF" on the page, the blue that
    // expectedPage has for "Fisica". The other colours are also chosen to match the literals
    // there.
    run.CurveColors = {0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF};
    run.WeekColors = {0x0000FF, 0x00FF00, 0x00FFFF};
    const QStringList lines = SummaryPage::lines(run);
    const QStringList expected = expectedPage(graph, week, type, run.PersonName, run.Prefix,
                                              QStringLiteral("venerdì 25 dicembre 1981"), longDate(run.CalcDate),
                                              shortDate(run.CalcDate - 25), shortDate(run.CalcDate + 25), weekFrom,
                                              weekTo, QStringLiteral("02/04/2024"));
    compareLines(lines, expected);
    QCOMPARE(lines.size(), count);
    if (graph)
        QVERIFY(lines.contains(QStringLiteral("<TR><TH><B>Grafico dal ") + shortDate(run.CalcDate - 25)
                               + QStringLiteral(" al ") + shortDate(run.CalcDate + 25) + QStringLiteral("</B></TH></TR>")));
}

void TestExport::pageBytes()
{
    SummaryPage::Run run;
    // Holds the quote, the angle brackets and "&", which need escaping in HTML, two characters
    // that Windows-1252 has, and with U+0416 one that it lacks. That last one has to appear by its
    // decimal number, 1046.
    run.PersonName = QStringLiteral("Zoë \"<b>&\" €") + QChar(0x0416);
    run.Prefix = QStringLiteral("a<b>&\"_01-01-2024_");
    run.Graph = true;
    run.BirthDate = serialFromDate(QDate(1990, 1, 1)); // a Monday: "lunedì"
    run.CalcDate = serialFromDate(QDate(2024, 1, 1));
    run.Today = run.CalcDate;
    const QByteArray bytes = SummaryPage::bytes(run);
    const QList<QByteArray> lines = bytes.split('\n');
    // The 35 lines are the 24 that every page has and the 11 of the graph section in its web form.
    // Splitting at each LF gives one more, empty piece after the last line end.
    QCOMPARE(lines.size(), 36); // 35 lines, each ended by CR LF, and nothing after the last
    QVERIFY(lines.last().isEmpty());
    // Leaves out the empty last piece. In each other line the one CR allowed is the one right
    // before the LF.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines[i].endsWith('\r') && !lines[i].chopped(1).contains('\r'), lines[i].constData());
    // Windows-1252: ë E9... è EB, € 80; a character outside it as a reference.
    const QByteArray name = "Zo\xEB &quot;&lt;b&gt;&amp;&quot; \x80&#1046;";
    QCOMPARE(lines[3], "<TITLE>Riepilogo dati bioritmici di " + name + "</TITLE>\r");
    QCOMPARE(lines[17], "<TR><TD><B>Nome: </B>" + name + "</TD></TR>\r");
    // The byte EC is "ì" in Windows-1252, so the names of days are encoded like the person's name.
    QCOMPARE(lines[18], QByteArray("<TR><TD><B>Data di nascita: </B>luned\xEC 1 gennaio 1990</TD></TR>\r"));
    // The prefix goes through the same escaping as the name, because it stands inside a quoted
    // attribute, where a bare quote would end the address of the picture.
    QCOMPARE(lines[24], QByteArray("<TR><TD align=\"center\"><IMG src=\"a&lt;b&gt;&amp;&quot;_01-01-2024_grafico.png\" alt=\"\" border=\"1\"></TD></TR>\r"));
}

void TestExport::pageControlCharacters()
{
    // Every control character of the name and the prefix (C0, DEL, C1) is
    // the replacement character on the page; the page is otherwise the one
    // a name with that character in their places gives.
    const QString controls = QStringLiteral("\x01\t\n\r\x1B\x7F") + QChar(0) + QChar(0x80) + QChar(0x85) + QChar(0x9F);
    SummaryPage::Run run;
    run.PersonName = QStringLiteral("A") + controls + QStringLiteral("Z");
    run.Prefix = QStringLiteral("p") + QChar(0) + QChar(0x9B) + QStringLiteral("_01-01-2024_");
    run.Graph = true;
    run.Week = true;
    run.BirthDate = serialFromDate(QDate(1990, 1, 1));
    run.CalcDate = serialFromDate(QDate(2024, 1, 1));
    run.Today = run.CalcDate;
    const QByteArray page = SummaryPage::bytes(run);
    // The same run with the replacement characters put in by hand, ten in the name and two in the
    // prefix. Equal bytes show that nothing else on the page depends on the control characters.
    SummaryPage::Run replaced = run;
    replaced.PersonName = QStringLiteral("A") + QString(controls.size(), QChar::ReplacementCharacter) + QStringLiteral("Z");
    replaced.Prefix = QStringLiteral("p") + QString(2, QChar::ReplacementCharacter) + QStringLiteral("_01-01-2024_");
    QCOMPARE(page, SummaryPage::bytes(replaced));
    // U+FFFD is not in Windows-1252 either, so it is written as a reference, 65533 being its
    // decimal number.
    QVERIFY(page.contains("<B>Nome: </B>A" + QByteArray("&#65533;").repeated(controls.size()) + "Z</TD>"));
    QVERIFY(page.contains("<IMG src=\"p&#65533;&#65533;_01-01-2024_grafico.png\""));
    // No control byte but the line ends is left.
    QByteArray rest = page;
    // Taking out whole CR LF pairs leaves any single CR or LF behind, which the loop below then
    // finds.
    rest.replace("\r\n", "");
    // The cast to uchar matters where char is signed: bytes from 80 up, such as accented letters,
    // would be negative and fail the first condition.
    for (const char c : rest)
        QVERIFY2(uchar(c) >= 0x20 && uchar(c) != 0x7F, QByteArray::number(uchar(c)).constData());
    // 24 + 11 + 13 lines for a web page with both sections. The LF and CR inside the name have
    // added none.
    QCOMPARE(page.count("\r\n"), 48);
}

void TestExport::pngKeepsThePicture_data()
{
    // A PNG palette holds at most 256 colours. The rows lie below this limit, exactly on it and
    // above it, where the picture can no longer be stored with a palette.
    QTest::addColumn<int>("colours");
    QTest::newRow("a few flat colours") << 3;
    QTest::newRow("exactly 256") << 256;
    QTest::newRow("more than a palette holds") << 1000;
}

void TestExport::pngKeepsThePicture()
{
    QFETCH(int, colours);
    QImage picture(200, 50, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The picture has 10000 pixels, so every one of the colours occurs, even with 1000 of
            // them.
            const int c = (y * picture.width() + x) % colours;
            // Different numbers give different colours: red separates those within a block of 256,
            // blue separates the blocks. Number 300, for example, gives red 44, green 52 and blue
            // 60, while number 44 has the same red but blue 0.
            picture.setPixel(x, y, qRgb(c % 256, (c * 7) % 256, c / 256 * 60));
        }
    const QString path = m_out->filePath(QStringLiteral("p.png"));
    QCOMPARE(Pixwerk::ExportPng(picture, path), int(Pixwerk::Ok));
    // A file with a palette is read back as an indexed image. It is converted first because the
    // comparison of two images also looks at their format.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    // The codes the export log relies on.
    QCOMPARE(Pixwerk::ExportPng(QImage(), path), int(Pixwerk::ImageInitFailed));
    // The folder "missing" does not exist and is not created, so the file cannot be opened. The
    // picture itself is fine here, unlike in the check before.
    QCOMPARE(Pixwerk::ExportPng(picture, m_out->filePath(QStringLiteral("missing/p.png"))), int(Pixwerk::FileCreateFailed));
}

// Jobs whose preparations finish out of order still commit and
// report in the order they were handed in; a preparation that runs out of
// memory reports the failure code and holds up nobody.
void TestExport::writerKeepsTheOrder()
{
    constexpr int jobs = 12;
    // Both lists are declared outside the block of the writer, because the jobs write to them by
    // reference for as long as the writer exists.
    std::vector<int> committed;
    std::vector<std::pair<int, int>> reported;
    {
        OrderedWriter writer(4);
        for (int i = 0; i < jobs; ++i) {
            // A job has four parts: the preparation, the commit that returns a code, the report
            // that receives this code, and the code reported when the preparation fails.
            writer.submit(
                [i] {
                    // Gives waits of 11, 9, 7, 5, 3 and 1 ms for jobs 0 to 5, then 12, 10, 8 and
                    // so on. Jobs running side by side thus tend to finish in the reverse of the
                    // order in which they were handed in.
                    QThread::msleep(2 * (jobs - i) % 13);
                    if (i == 5)
                        throw std::bad_alloc();
                },
                [i, &committed] {
                    committed.push_back(i);
                    return 10 + i;
                },
                [i, &reported](int result) { reported.emplace_back(i, result); }, -1);
            // Called after every job, so results are also taken in while later jobs are still
            // being handed in, and not only at the end.
            writer.collect();
        }
        // Goes on until no job is left, so the comparisons below see the complete lists.
        while (writer.pending() > 0)
            writer.waitForHead(1000);
    }
    std::vector<int> expectedCommits;
    std::vector<std::pair<int, int>> expectedReports;
    for (int i = 0; i < jobs; ++i) {
        // Job 5 commits nothing but still reports, with -1, in its place between 4 and 6. The
        // others report 10 + i, so job 3 gives 13, which shows that the code of each commit
        // reaches its own report.
        if (i != 5)
            expectedCommits.push_back(i);
        expectedReports.emplace_back(i, i == 5 ? -1 : 10 + i);
    }
    QCOMPARE(committed, expectedCommits);
    QCOMPARE(reported, expectedReports);
}

// --- the main window's commands -----------------------------------------------------

void TestExport::commandsOpenTheWindows_data()
{
    QTest::addColumn<QString>("command"); // menu item, or "Toolbar1:" and a key
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button"); // Command1 of the window
    QTest::newRow("mnuEsporta") << "mnuEsporta" << "FEspBio" << "Esporta bioritmo di Anna" << "&Esporta";
    QTest::newRow("toolbar Esporta") << "Toolbar1:Esporta" << "FEspBio" << "Esporta bioritmo di Anna" << "&Esporta";
    QTest::newRow("mnuStampa") << "mnuStampa" << "FStampaBio" << "Stampa" << "&Stampa";
    QTest::newRow("mnuAnteprimaDiStampa") << "mnuAnteprimaDiStampa" << "FStampaBio" << "Stampa" << "&Anteprima di stampa";
    QTest::newRow("toolbar Stampa") << "Toolbar1:Stampa" << "FStampaBio" << "Stampa" << "&Anteprima di stampa";
}

void TestExport::commandsOpenTheWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    MDIForm1 *frame = m_env->mainWindow();
    frame->ApplyNewBiorhythm();
    if (command.startsWith(QLatin1String("Toolbar1:")))
        frame->Toolbar1_ButtonClick(command.mid(9));
    else
        frame->menuItem(command)->trigger();
    QWidget *w = findWidget(window);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Command1"))->text(), button);
    // Opening the windows must not ask or report anything. The environment records the prompts, so
    // an unexpected one would show up here.
    QVERIFY(m_env->prompts().texts().isEmpty());
    // The print window opened again in the other mode takes its caption.
    if (window == QLatin1String("FStampaBio")) {
        // Chooses the command of the other mode, going by the button text expected above. The same
        // window has to come back with a different button, so switching modes does not open a
        // second one.
        frame->menuItem(button == QLatin1String("&Stampa") ? QStringLiteral("mnuAnteprimaDiStampa") : QStringLiteral("mnuStampa"))->trigger();
        QCOMPARE(findWidget(window), w);
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("Command1"))->text() != button);
    }
}

void TestExport::closingTheBiorhythmClosesThem()
{
    MDIForm1 *frame = m_env->mainWindow();
    frame->ApplyNewBiorhythm();
    frame->mnuEsporta_Click();
    frame->mnuStampa_Click();
    // A QPointer becomes null if closing deletes the window, so both can still be asked about
    // after CloseBiorhythm.
    QPointer<QWidget> exporter = frame->sharedWindow(Host::Shared::Export, false);
    QPointer<QWidget> printer = frame->sharedWindow(Host::Shared::Print, false);
    QVERIFY(ChildWindow::isOpen(exporter) && ChildWindow::isOpen(printer));
    frame->CloseBiorhythm();
    QVERIFY(!ChildWindow::isOpen(exporter));
    QVERIFY(!ChildWindow::isOpen(printer));
}

// --- the export window ------------------------------------------------------------

void TestExport::exportWindowOpening()
{
    FEspBio *w = openExport();
    QVERIFY(!w->Check1->isChecked() && !w->Check2->isChecked() && !w->Check3->isChecked());
    QVERIFY(!w->Check3->isEnabled());
    QCOMPARE(logLines(w), QStringList{QStringLiteral("In attesa")});
    QCOMPARE(w->Combo1->count(), 2);
    QCOMPARE(w->Combo1->itemText(0), QStringLiteral("Per pagina internet"));
    QCOMPARE(w->Combo1->itemText(1), QStringLiteral("Per stampa"));
    // No type is chosen at first. That makes a run impossible until the user picks one, as
    // exportRefusesEmptyChoice checks.
    QCOMPARE(w->Combo1->currentIndex(), -1);
    // At 15 twips per pixel the window measures 404 x 269 pixels.
    QCOMPARE(w->size(), QSize(Twips::toPixelsX(6060), Twips::toPixelsY(4035)));
    QCOMPARE(w->Command1->text(), QStringLiteral("&Esporta"));
    QCOMPARE(w->List1->geometry(), QRect(Twips::toPixelsX(120), Twips::toPixelsY(2280), Twips::toPixelsX(5775),
                                         Twips::toPixelsY(1620)));
    // Every check box shows its whole box, in the middle of its row.
    verifyWholeBoxes({w->Check1, w->Check2, w->Check3});
    // The row starts at 960 twips, which is 64 pixels, and is 13 pixels high, so its middle is at
    // 64 + 6 = 70. One pixel of difference is allowed because the halves are rounded.
    QVERIFY(std::abs(w->Check3->geometry().center().y() - (Twips::toPixelsY(960) + Twips::toPixelsY(195) / 2)) <= 1);
}

void TestExport::exportCheckBoxes()
{
    FEspBio *w = openExport();
    // Check3 depends on the other two: it is available while at least one of them is checked. It
    // is enabled by this but not checked.
    w->Check1->setChecked(true);
    QVERIFY(w->Check3->isEnabled());
    QVERIFY(!w->Check3->isChecked());
    w->Check3->setChecked(true);
    w->Check2->setChecked(true);
    w->Check1->setChecked(false);
    QVERIFY(w->Check3->isEnabled() && w->Check3->isChecked()); // keeps its value
    // The second of the two goes off, and now Check3 is cleared as well as disabled. Its earlier
    // value is not remembered when it becomes available again.
    w->Check2->setChecked(false);
    QVERIFY(!w->Check3->isEnabled() && !w->Check3->isChecked());
    // A real click in the middle of the control, where setChecked would work even on a box that
    // the mouse cannot reach.
    QTest::mouseClick(w->Check2, Qt::LeftButton);
    QVERIFY(w->Check3->isEnabled() && !w->Check3->isChecked()); // enabled again, unchecked
}

void TestExport::exportRefusesEmptyChoice()
{
    FEspBio *w = openExport();
    const QString text = QStringLiteral("Seleziona cosa vuoi esportare ed il tipo di esportazione!");
    // The two halves of the condition are tested one at a time: first something to export but no
    // type, then a type but nothing to export. Both lead to the same message.
    w->Check1->setChecked(true); // no type
    w->Command1->click();
    w->Check1->setChecked(false);
    w->Combo1->setCurrentIndex(0); // nothing checked
    w->Command1->click();
    QCOMPARE(m_env->prompts().texts(), (QStringList{text, text}));
    QCOMPARE(m_env->prompts().titles(), (QStringList{QStringLiteral("Errore"), QStringLiteral("Errore")}));
    QVERIFY(exportFiles().isEmpty());
    // The log still shows its first text, so the run was refused before it touched anything.
    QCOMPARE(logLines(w), QStringList{QStringLiteral("In attesa")});
}

void TestExport::exportWebPage()
{
    // The user's graph window is the shared instance: the export closes it.
    QPointer<FGrph> userGraph = Host::instance()->shared<FGrph>(Host::Shared::Graph);
    ChildWindow::bringToFront(userGraph);
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();

    // No file is open in this test, so the prefix starts with the person's name.
    const QString prefix = QStringLiteral("Anna_15-03-2024_");
    QCOMPARE(w->filePrefix(), prefix);
    QCOMPARE(exportFiles(), withPrefix(prefix));
    const QString ok = QStringLiteral(" --> Operazione eseguita correttamente");
    // Seven rows: the number of errors, the graph, the four weekly pictures and the page. The page
    // reports its success in other words than the pictures do.
    QCOMPARE(logLines(w), (QStringList{
                              QStringLiteral("0 errori rilevati!"), QStringLiteral("Grafico di Anna") + ok,
                              QStringLiteral("Stato settimanale di Anna") + ok, QStringLiteral("Stato settimanale di Anna") + ok,
                              QStringLiteral("Stato settimanale di Anna") + ok, QStringLiteral("Stato settimanale di Anna") + ok,
                              QStringLiteral("File di riepilogo di Anna --> Operazione completata")}));
    QVERIFY(!ChildWindow::isOpen(userGraph));
    QVERIFY(!ChildWindow::isOpen(Host::instance()->sharedWindow(Host::Shared::Week, false)));

    // Screen size 1920 x 1080: the windows were 1523 x 635 pixels; the
    // pictures lie inside them, the mean chart under the three others.
    const QSize outer(Twips::toPixelsX(FullHdTwips.width() * 0.8 - 200), Twips::toPixelsY(FullHdTwips.height() * 0.6 - 200));
    // 28800 * 0.8 - 200 = 22840 twips or 1522.7 pixels, and 16200 * 0.6 - 200 = 9520 twips or
    // 634.7 pixels, both rounded up.
    QCOMPARE(outer, QSize(1523, 635));
    const QImage graph = png(prefix, QStringLiteral("grafico.png"));
    QVERIFY(graph.width() > outer.width() * 0.9 && graph.width() < outer.width());
    QVERIFY(graph.height() > outer.height() * 0.4 && graph.height() < outer.height());
    QVERIFY2(barPixels(graph) > graph.width() * graph.height() / 10, "the enhance bars are drawn");
    const QImage mean = png(prefix, QStringLiteral("StatoSettimana0.png"));
    const QImage physical = png(prefix, QStringLiteral("StatoSettimana1.png"));
    QVERIFY(!mean.isNull() && !physical.isNull());
    // The mean chart lies under the three others and is as wide as all of them together. The 2.9
    // leaves room for gaps and borders.
    QVERIFY(mean.width() > 2.9 * physical.width());
    QCOMPARE(mean.height(), physical.height());
    QCOMPARE(png(prefix, QStringLiteral("StatoSettimana3.png")).size(), physical.size());

    // The progress window: 6 steps, bar from 1 to 7, at its end; "Ok" closes it.
    FEsp *progress = w->progressWindow();
    QVERIFY(progress);
    QCOMPARE(progress->ProgressBar1->minimum(), 1);
    // The graph, four weekly pictures and the page are six steps. The bar starts at 1 and not at
    // 0, so its end is 7.
    QCOMPARE(progress->ProgressBar1->maximum(), 7);
    QCOMPARE(progress->ProgressBar1->value(), 7);
    QCOMPARE(progress->Label1->text(), QStringLiteral("Esportazioni completate"));
    // The label is centred for the text it shows at the end, so the expected place is worked out
    // from the width of that text in the label's font.
    QCOMPARE(progress->Label1->x(), (progress->width() - QFontMetrics(progress->Label1->font()).horizontalAdvance(progress->Label1->text())) / 2);
    QVERIFY(progress->Command1->isEnabled());
    // The main window can be used again even while the progress window still waits for its "Ok".
    QVERIFY(MDIForm1::instance()->isEnabled());
    progress->Command1->click();
    QVERIFY(!w->progressWindow());

    // The page refers to the images next to it.
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    QVERIFY(page.contains("<IMG src=\"Anna_15-03-2024_grafico.png\""));
    // The coloured cell is the web form of the legend. The form for printing colours the text
    // instead, as printWithoutWeek checks.
    QVERIFY(page.contains("bgcolor=\"#0000FF\"><B>Fisica</B>"));
}

void TestExport::exportForPrinting()
{
    // The base ends at the first dot, so this file gives "anna" and the small letter shows that
    // the prefix came from the file and not from the person "Anna".
    bio().BioFilePath = m_env->path(QStringLiteral("anna.rossi.bio"));
    FEspBio *w = openExport();
    choose(w, true, false, false, 1);
    w->Command1->click();
    const QString prefix = QStringLiteral("anna_15-03-2024_stampa_");
    QCOMPARE(exportFiles(), QStringList{prefix + QStringLiteral("grafico.png")});
    // No printer here: an A4 sheet, 80 % of its width.
    QCOMPARE(Os::printerPageTwips(), QSize(11906, 16838));
    // 11906 * 0.8 = 9524.8, rounded to 9525 twips, which is 635 pixels. The size comes from the
    // sheet here and not from the screen.
    QCOMPARE(FEspBio::imageSizeTwips(1), QSize(9525, 6735));
    const QImage graph = png(prefix, QStringLiteral("grafico.png"));
    QVERIFY(graph.width() > Twips::toPixelsX(9525) * 0.9 && graph.width() < Twips::toPixelsX(9525));
    // Only a few antialiased curve pixels fall on the bar colours.
    QVERIFY(barPixels(graph) < graph.width() * graph.height() / 1000);
    QCOMPARE(logLines(w).size(), 2);
}

void TestExport::exportWeekAndPageOnly()
{
    FEspBio *w = openExport();
    choose(w, false, true, true, 0);
    w->Command1->click();
    // Four weekly pictures and the page are five steps, so the bar that starts at 1 ends at 6.
    QCOMPARE(w->progressWindow()->ProgressBar1->maximum(), 6);
    const QString prefix = QStringLiteral("Anna_15-03-2024_");
    QStringList expected = withPrefix(prefix);
    expected.removeAll(prefix + QStringLiteral("grafico.png"));
    QCOMPARE(exportFiles(), expected);
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    QVERIFY(!page.contains("grafico.png"));
    QVERIFY(page.contains("Grafico per la settimana dal 11/03/2024 al 17/03/2024"));
    QVERIFY(page.contains("<B>Dati personali</B>"));
}

void TestExport::exportHostileName()
{
    // Holds parts that would lead to a parent folder, and markup that would change the page. Both
    // uses of the name have to cope with it: the file names and the HTML.
    bio().PersonName = QStringLiteral("../<b>Tom & Jerry</b>/..");
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    // Each slash and angle bracket becomes "_", and so does the dot at the start. The spaces and
    // the "&" stay, and the mark follows because the name was changed.
    const QString prefix = QStringLiteral("_.__b_Tom & Jerry__b__..-82703550_15-03-2024_");
    QCOMPARE(w->filePrefix(), prefix);
    QCOMPARE(exportFiles(), withPrefix(prefix));
    // Nothing landed outside the export folder.
    QCOMPARE(QDir(bio().UserFilesDir).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_env->folder()).entryList(QStringList{QStringLiteral("*.png"), QStringLiteral("*.html")}, QDir::Files),
             QStringList());
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    QVERIFY(page.contains("<TR><TD><B>Nome: </B>../&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;/..</TD></TR>\r\n"));
    QVERIFY(page.contains("<IMG src=\"_.__b_Tom &amp; Jerry__b__..-82703550_15-03-2024_StatoSettimana1.png\""));
    // The page writes its own tags in capital letters, so a small "<b>" could have come only from
    // the name. The comparison is case sensitive.
    QVERIFY(!page.contains("<b>"));
    // The name itself is unchanged everywhere else.
    QVERIFY(logLines(w).contains(QStringLiteral("Grafico di ../<b>Tom & Jerry</b>/.. --> Operazione eseguita correttamente")));
}

void TestExport::exportLongName()
{
    // The same name as in the "long name" row of filePrefix_data, this time through a real export.
    bio().PersonName = QString(150, QChar(0xE8));
    FEspBio *w = openExport();
    choose(w, true, true, true, 1);
    w->Command1->click();
    QCOMPARE(w->errorCount(), 0);
    QCOMPARE(exportFiles(), withPrefix(w->filePrefix()));
    QVERIFY(w->filePrefix().endsWith(QStringLiteral("_15-03-2024_stampa_")));
    const QByteArray page = m_env->readFile(w->prefixPath() + QStringLiteral("Riepilogo.html"));
    // The page shows all 150 letters, one byte E8 each in Windows-1252. The cut applies to the
    // file names alone.
    QVERIFY(page.contains("<B>Nome: </B>" + QByteArray(150, '\xE8') + "</TD>"));
    // The picture is referred to by the name that was cut, with 94 letters and the mark, as that
    // is how the file is called on disk.
    QVERIFY(page.contains("<IMG src=\"" + QByteArray(94, '\xE8') + "-1fc1b39a_15-03-2024_stampa_grafico.png\""));
}

void TestExport::exportFailingWrites()
{
    // Folders standing where two of the files should go (a read-only folder
    // would not stop root).
    const QString prefix = QStringLiteral("Anna_15-03-2024_");
    QDir dir(bio().ExportDir);
    QVERIFY(dir.mkdir(prefix + QStringLiteral("grafico.png")));
    QVERIFY(dir.mkdir(prefix + QStringLiteral("Riepilogo.html")));
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    const QStringList log = logLines(w);
    QCOMPARE(log.size(), 7);
    QCOMPARE(log[0], QStringLiteral("2 errori rilevati!"));
    QCOMPARE(log[1], QStringLiteral("Grafico di Anna --> Errore: creazione del file impossibile"));
    QCOMPARE(log[2], QStringLiteral("Stato settimanale di Anna --> Operazione eseguita correttamente"));
    QCOMPARE(log[6], QStringLiteral("File di riepilogo di Anna --> Errore: creazione del file impossibile"));
    // The count agrees with the two error rows. Each failing file counts once, and the five other
    // rows stay as in a good run.
    QCOMPARE(w->errorCount(), 2);
    // The run went on: the weekly pictures were written.
    QVERIFY(QFileInfo(dir.filePath(prefix + QStringLiteral("StatoSettimana3.png"))).isFile());
    // The answer to the print window when a run had errors is the text "NULL", not an empty
    // string.
    QCOMPARE(w->ExportForPrinter(), QStringLiteral("NULL"));
    QVERIFY(!w->progressWindow());
}

void TestExport::exportSecondRunReplacesPage()
{
    FEspBio *w = openExport();
    choose(w, true, false, true, 0);
    w->Command1->click();
    const QString page = QDir(bio().ExportDir).filePath(QStringLiteral("Anna_15-03-2024_Riepilogo.html"));
    const QByteArray first = m_env->readFile(page);
    QFile f(page);
    // Opening for writing alone empties the file, so the page now holds nothing but this short
    // text.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("altro");
    f.close();
    w->Command1->click();
    // The second run writes the same bytes again, which shows that the changed page was replaced
    // and not kept or added to.
    QCOMPARE(m_env->readFile(page), first);
    QCOMPARE(exportFiles().size(), 2);
}

void TestExport::exportWithoutSecondaryCycles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("web page") << 0 << QStringLiteral("Anna_15-03-2024_grafico.png");
    QTest::newRow("printing") << 1 << QStringLiteral("Anna_15-03-2024_stampa_grafico.png");
}

// The graph's picture in the export is the documented one, whatever the
// secondary cycles shown on the screen: the same bytes with them on and off.
void TestExport::exportWithoutSecondaryCycles()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    const QString file = QDir(bio().ExportDir).filePath(name);
    // The file has the same name in both runs, so its bytes are read right after each one, before
    // the next run replaces it.
    const auto exportGraph = [&] {
        FEspBio *w = openExport();
        choose(w, true, false, false, type);
        w->Command1->click();
        return m_env->readFile(file);
    };
    const QByteArray off = exportGraph();
    QVERIFY(!off.isEmpty());
    SecondaryCycles::setChosen({true, true, true, true});
    // The user's graph window, showing them, is the one the export pictures.
    auto *graph = Host::instance()->shared<FGrph>(Host::Shared::Graph);
    ChildWindow::bringToFront(graph);
    graph->Aggiorna();
    // Makes sure that the cycles are really drawn on the screen. Without this the comparison below
    // would also hold if they had not been switched on at all.
    QVERIFY(graph->secondaryLayer()->isVisible());
    QVERIFY(!graph->secondaryLayer()->polylines()[0].isEmpty());
    QCOMPARE(exportGraph(), off);
    // The export must leave the user's choice as it was and not switch it off for good.
    QCOMPARE(SecondaryCycles::chosen(), (SecondaryCycles::Choice{true, true, true, true}));
}

void TestExport::exportReplacesLinks()
{
    // Links standing under the names of a page and two images, pointing out
    // of the export folder: the export replaces the links, and the files
    // they name stay as they were.
    const QString prefix = QStringLiteral("Anna_15-03-2024_");
    QDir dir(bio().ExportDir);
    const QStringList linked = {prefix + QStringLiteral("Riepilogo.html"), prefix + QStringLiteral("grafico.png"),
                                prefix + QStringLiteral("StatoSettimana3.png")};
    for (const QString &name : linked) {
        // The files that the links name lie in m_out, so they are not in the list of exported
        // files and can be looked at by themselves later.
        const QString victim = m_out->filePath(name + QStringLiteral(".altrove"));
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non toccare");
        f.close();
        QVERIFY(QFile::link(victim, dir.filePath(name)));
    }
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    QCOMPARE(logLines(w).first(), QStringLiteral("0 errori rilevati!"));
    QCOMPARE(exportFiles(), withPrefix(prefix));
    for (const QString &name : linked) {
        QCOMPARE(m_env->readFile(m_out->filePath(name + QStringLiteral(".altrove"))), QByteArray("non toccare"));
        const QFileInfo written(dir.filePath(name));
        // QFileInfo follows a link for its size, so isSymLink is asked separately. The text
        // written through the link's target has 11 bytes, and a size over 100 therefore means that
        // a real page or picture stands there.
        QVERIFY2(!written.isSymLink() && written.isFile() && written.size() > 100, qPrintable(name));
    }
    QVERIFY(!png(prefix, QStringLiteral("grafico.png")).isNull());
}

void TestExport::exportHelp()
{
    FEspBio *w = openExport();
    w->Command3->click();
    QCOMPARE(m_env->helpRequests(), QStringList{QStringLiteral("Ondara.qch::/4esporta.html")});
}

// --- the whole system ----------------------------------------------------------------

void TestExport::systemExport_data()
{
    QTest::addColumn<QString>("systemFile");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("base");
    QTest::newRow("untitled, web") << "" << 0 << "UntitledSystem";
    QTest::newRow("saved, print") << "/u/gruppo.osy" << 1 << "gruppo";
}

void TestExport::systemExport()
{
    QFETCH(QString, systemFile);
    QFETCH(int, type);
    QFETCH(QString, base);
    // A reference to the global state and not a copy: the export window reads this state, and the
    // checks at the end see what the run has changed in it.
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemFilePath = systemFile;
    s.SystemEntries = {{QStringLiteral("Anna"), serialFromDate(QDate(1981, 12, 25))},
                       {QStringLiteral("Bruno"), serialFromDate(QDate(1975, 6, 1))},
                       {QStringLiteral("Carla"), serialFromDate(QDate(2001, 2, 28))}};
    // The count is kept apart from the list, so both have to be set to agree.
    s.SystemCount = 3;
    // Makes the next press export all the members instead of the current biorhythm. The run clears
    // it again, as checked below.
    s.SystemExportMode = true;
    FEspBio *w = openExport();
    choose(w, true, true, true, type);
    w->Command1->click();

    QStringList expected;
    for (const char *name : {"Anna", "Bruno", "Carla"})
        expected << withPrefix(base + QLatin1Char('_') + QLatin1String(name) + QStringLiteral("_15-03-2024_")
                               + (type == 1 ? QStringLiteral("stampa_") : QString()));
    expected.sort();
    QCOMPARE(exportFiles(), expected);
    // Three members with six files each are 18 steps, and the bar that starts at 1 ends at 19.
    QCOMPARE(w->progressWindow()->ProgressBar1->maximum(), 19);
    QCOMPARE(w->progressWindow()->ProgressBar1->value(), 19);
    const QStringList log = logLines(w);
    QCOMPARE(log.size(), 19);
    QCOMPARE(log[0], QStringLiteral("0 errori rilevati!"));
    // Row 0 is the number of errors, Anna has rows 1 to 6 and Bruno 7 to 12, so 13 is Carla's
    // graph.
    QCOMPARE(log[13], QStringLiteral("Grafico di Carla --> Operazione eseguita correttamente"));
    // The last member stays the current biorhythm; the mode is over.
    QCOMPARE(s.PersonName, QStringLiteral("Carla"));
    QCOMPARE(s.BirthDate, serialFromDate(QDate(2001, 2, 28)));
    // The number of the start day depends on the person, so it must have been worked out again for
    // the last member and not left over from before the run.
    QCOMPARE(s.StartDayNumber, ComputeStartDayNumber(s));
    QVERIFY(!s.SystemExportMode);
    // The pictured windows are gone already, not piled up until the event
    // loop runs (three pictures' worth of memory per member).
    QCOMPARE(MDIForm1::instance()->findChildren<FGrph *>().size(), 0);
    QCOMPARE(MDIForm1::instance()->findChildren<FGrphSet *>().size(), 0);
    // Each member's page is its own.
    const QByteArray page = m_env->readFile(QDir(s.ExportDir).filePath(expected.filter(QStringLiteral("Bruno")).filter(QStringLiteral("Riepilogo")).first()));
    QVERIFY(page.contains("<B>Nome: </B>Bruno</TD>"));
    QVERIFY(page.contains("domenica 1 giugno 1975"));

    // A further press exports only the current biorhythm, the last member.
    w->Check2->setChecked(false);
    w->Command1->click();
    // With the week off, the log has the number of errors, the graph and the page. Carla alone was
    // exported, since the mode ended with the first run.
    QCOMPARE(logLines(w).size(), 3);
    QCOMPARE(logLines(w)[1], QStringLiteral("Grafico di Carla --> Operazione eseguita correttamente"));
}

void TestExport::systemExportOfCollidingNames()
{
    // Names that sanitise alike, names alike after the cut, and a name that
    // a file read from elsewhere holds twice: every member's six files.
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemFilePath = QStringLiteral("/u/dup.osy");
    // The same date as in prefixesOfDistinctNames, so the prefixes expected there can be used here
    // too.
    s.CalcDate = serialFromDate(QDate(2026, 12, 18));
    const QString longName = QString(240, QLatin1Char('n'));
    const QStringList names = {QStringLiteral("Anna/Rossi"), QStringLiteral("Anna_Rossi"), QStringLiteral("Anna?"),
                               QStringLiteral("Anna*"), longName + QLatin1Char('1'), longName + QLatin1Char('2'),
                               QStringLiteral("Bea"), QStringLiteral("Bea")};
    s.SystemEntries.clear();
    for (int i = 0; i < names.size(); ++i)
        s.SystemEntries.push_back({names[i], serialFromDate(QDate(1980 + i, 1, 1))});
    s.SystemCount = int16_t(names.size());
    s.SystemExportMode = true;
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    QCOMPARE(logLines(w).first(), QStringLiteral("0 errori rilevati!"));
    const QStringList files = exportFiles();
    QCOMPARE(files.size(), 6 * names.size());
    for (const QString &prefix : {QStringLiteral("dup_Anna_Rossi_18-12-2026_"), QStringLiteral("dup_Anna_Rossi-05c36745_18-12-2026_"),
                                  QStringLiteral("dup_Bea_18-12-2026_"), QStringLiteral("dup_Bea-2_18-12-2026_")})
        for (const QString &f : withPrefix(prefix))
            QVERIFY2(files.contains(f), qPrintable(f));
    // Each page is its member's: the two Beas by their birth dates.
    QStringList births;
    for (const QString &f : files.filter(QStringLiteral("Riepilogo.html")))
        births << QString::fromLatin1(m_env->readFile(QDir(s.ExportDir).filePath(f)).split('\n').value(18));
    births.sort();
    births.removeDuplicates();
    // Eight different dates among the pages mean that no member's page was overwritten by
    // another's.
    QCOMPARE(births.size(), names.size());
    // The repeat number follows the order of the members, so "Bea-2" is the last one, born in
    // 1987.
    QVERIFY(m_env->readFile(QDir(s.ExportDir).filePath(QStringLiteral("dup_Bea-2_18-12-2026_Riepilogo.html")))
                .contains("<B>Data di nascita: </B>gioved\xEC 1 gennaio 1987</TD>"));
}

// The files of a system run are written member by member in the documented
// order, and the log keeps that order, however the PNG encoding is shared
// out: a failing file in the middle lands in its own line.
void TestExport::systemExportOrder()
{
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemFilePath.clear();
    const QStringList names = {QStringLiteral("Anna"), QStringLiteral("Bruno"), QStringLiteral("Carla"), QStringLiteral("Dario"),
                               QStringLiteral("Elena")};
    s.SystemEntries.clear();
    for (int i = 0; i < names.size(); ++i)
        s.SystemEntries.push_back({names[i], serialFromDate(QDate(1960 + 7 * i, 1 + i, 3 + i))});
    s.SystemCount = int16_t(names.size());
    s.SystemExportMode = true;
    const auto prefix = [](const QString &name) { return QStringLiteral("UntitledSystem_") + name + QStringLiteral("_15-03-2024_"); };
    // A folder stands where Carla's third weekly picture should go.
    QVERIFY(QDir(s.ExportDir).mkdir(prefix(QStringLiteral("Carla")) + QStringLiteral("StatoSettimana2.png")));

    // The names the files get, in the order they appear: each file is
    // written beside its name and renamed onto it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // Watches for files renamed into their final names. The temporary files do not appear at the
    // time they are created, so the list holds one entry per finished file.
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(s.ExportDir).constData(), IN_MOVED_TO) >= 0);
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    QStringList appeared;
    // One read can return many events. The buffer is aligned for the event structure because its
    // bytes are looked at as such.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            appeared << QFile::decodeName(event->name);
            // The name that follows the structure varies in length, and len includes its padding,
            // so this leads exactly to the next event.
            p += sizeof(inotify_event) + event->len;
        }
    ::close(watch);

    const QString ok = QStringLiteral(" --> Operazione eseguita correttamente");
    QStringList log{QStringLiteral("1 errori rilevati!")};
    QStringList written;
    for (const QString &name : names) {
        log << QStringLiteral("Grafico di ") + name + ok;
        written << prefix(name) + QStringLiteral("grafico.png");
        for (int k = 0; k < 4; ++k) {
            // The file that a folder blocks is the third picture, since k counts from 0. It stays
            // out of the written files but keeps its row in the log.
            const bool fails = name == QStringLiteral("Carla") && k == 2;
            log << QStringLiteral("Stato settimanale di ") + name
                       + (fails ? QStringLiteral(" --> Errore: creazione del file impossibile") : ok);
            if (!fails)
                written << prefix(name) + QStringLiteral("StatoSettimana%1.png").arg(k);
        }
        log << QStringLiteral("File di riepilogo di ") + name + QStringLiteral(" --> Operazione completata");
        written << prefix(name) + QStringLiteral("Riepilogo.html");
    }
    compareLines(logLines(w), log);
    compareLines(appeared, written);
    QCOMPARE(w->errorCount(), 1);
    // Five members with six files are 30 steps, so the bar ends at 31. The failed file counts as a
    // step too, or the bar would stop short of its end.
    QCOMPARE(w->progressWindow()->ProgressBar1->value(), 31);
    QCOMPARE(w->progressWindow()->Label1->text(), QStringLiteral("Esportazioni completate"));
    // Each picture was drawn for its own member.
    QVERIFY(png(prefix(QStringLiteral("Anna")), QStringLiteral("grafico.png"))
            != png(prefix(QStringLiteral("Bruno")), QStringLiteral("grafico.png")));
    QCOMPARE(MDIForm1::instance()->findChildren<FGrph *>().size(), 0);
    QCOMPARE(MDIForm1::instance()->findChildren<FGrphSet *>().size(), 0);
}

void TestExport::systemExportEmpty()
{
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemCount = 0;
    s.SystemExportMode = true;
    FEspBio *w = openExport();
    choose(w, true, true, true, 0);
    w->Command1->click();
    // No members mean no steps, so the end of the bar is the same as its start, 1. The run still
    // ends in the ordinary way, with zero errors and no files.
    QCOMPARE(w->progressWindow()->ProgressBar1->maximum(), 1);
    QCOMPARE(logLines(w), QStringList{QStringLiteral("0 errori rilevati!")});
    QVERIFY(exportFiles().isEmpty());
}

// Events run between the files of a system run: members removed meanwhile
// do not reach the run, which exports the members it started with.
void TestExport::systemChangedDuringTheRun()
{
    BiorhythmState &s = bio();
    s.SystemOpen = true;
    s.SystemEntries = {{QStringLiteral("Anna"), serialFromDate(QDate(1981, 12, 25))},
                       {QStringLiteral("Bruno"), serialFromDate(QDate(1975, 6, 1))}};
    s.SystemCount = 2;
    s.SystemExportMode = true;
    FEspBio *w = openExport();
    choose(w, true, false, false, 0);
    // Fires as soon as events are processed, and the first time that happens is inside the run
    // started by the click below.
    QTimer::singleShot(0, [] {
        bio().SystemEntries.clear();
        // Asks the vector to give its memory back as well, so a run still reading the old entries
        // would be more likely to show it.
        bio().SystemEntries.shrink_to_fit();
        bio().SystemCount = 0;
    });
    w->Command1->click();
    const QStringList log = logLines(w);
    // The number of errors and one graph for each of the two members that were there at the start.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[2], QStringLiteral("Grafico di Bruno --> Operazione eseguita correttamente"));
}

void TestExport::closingReleasesTheSystem()
{
    Host *host = Host::instance();
    QAction *fileMenu = host->menu(QStringLiteral("mnuFile"))->menuAction();
    // Without a system the lock is not touched.
    fileMenu->setEnabled(false);
    FEspBio *w = openExport();
    ChildWindow::close(w);
    QVERIFY(!fileMenu->isEnabled());

    bio().SystemOpen = true;
    bio().SystemExportMode = true;
    host->toolbar()->setEnabled(false);
    // The earlier window was closed, so this one is opened anew, now with a system open and its
    // export mode on.
    w = openExport();
    w->Command2->click();
    QVERIFY(fileMenu->isEnabled());
    QVERIFY(host->toolbar()->isEnabled());
    QVERIFY(!bio().SystemExportMode);

    // The export window the print window drives leaves the system locked.
    fileMenu->setEnabled(false);
    w = openExport();
    // The caller of the export window keeps the lock in this case, so closing it must not give the
    // system back too early.
    w->setReleasesSystem(false);
    ChildWindow::close(w);
    QVERIFY(!fileMenu->isEnabled());

    // So does the print window itself when it closes.
    auto *print = host->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(print);
    print->Command2->click();
    // The menu was still disabled by the part above. It is the closing of the print window that
    // enables it.
    QVERIFY(fileMenu->isEnabled());
}

void TestExport::fromTheSystemWindow()
{
    Host *host = Host::instance();
    auto *proj = host->shared<FProj>(Host::Shared::System);
    ChildWindow::bringToFront(proj);
    const std::pair<const char *, QDate> members[] = {
        {"Anna", QDate(1981, 12, 25)}, {"Bruno", QDate(1975, 6, 1)}, {"Carla", QDate(2001, 2, 28)}};
    for (const auto &[name, birth] : members) {
        // Aggiungi takes just the name. The birth date comes from the current state, so it has to
        // be set before each call.
        bio().BirthDate = serialFromDate(birth);
        proj->Aggiungi(QString::fromLatin1(name));
    }
    QCOMPARE(bio().SystemCount, int16_t(3));
    // Looks at all three parts: the window of the system, the toolbar and the file menu. A state
    // in which only some are disabled satisfies neither this lambda nor the next one, so half a
    // lock is noticed in both directions.
    const auto locked = [&] {
        return !ChildWindow::frameOf(proj)->isEnabled() && !host->toolbar()->isEnabled()
               && !host->menu(QStringLiteral("mnuFile"))->menuAction()->isEnabled();
    };
    const auto unlocked = [&] {
        return ChildWindow::frameOf(proj)->isEnabled() && host->toolbar()->isEnabled()
               && host->menu(QStringLiteral("mnuFile"))->menuAction()->isEnabled();
    };
    const QString date = ExportNames::prefixDate(bio().CalcDate);

    // "Esporta tutto il sistema": every member's six files, the system locked
    // until the export window closes.
    proj->Command14_Click();
    // Passing false shows that the command itself opened the export window.
    auto *exporter = host->shared<FEspBio>(Host::Shared::Export, false);
    QVERIFY(exporter && exporter->isVisible());
    QCOMPARE(exporter->windowTitle(), QStringLiteral("Esportazione del sistema"));
    choose(exporter, true, true, true, 0);
    exporter->Command1->click();
    QStringList expected;
    for (const auto &[name, birth] : members)
        expected << withPrefix(QStringLiteral("UntitledSystem_") + QLatin1String(name) + QLatin1Char('_') + date + QLatin1Char('_'));
    expected.sort();
    QCOMPARE(exportFiles(), expected);
    QCOMPARE(logLines(exporter).first(), QStringLiteral("0 errori rilevati!"));
    QVERIFY(locked());
    exporter->Command2->click();
    // Objects marked with deleteLater go away when events are delivered, and the test does not
    // return to the event loop here. Sending these events directly finishes the closing before the
    // lock is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(unlocked());

    // "Stampa" of a member: the preview, after the missing print files were
    // exported; the system stays locked until the print window closes.
    proj->TreeView1->setCurrentItem(proj->memberNode(QStringLiteral("Bruno")));
    proj->Command15_Click();
    auto *printer = host->shared<FStampaBio>(Host::Shared::Print, false);
    QVERIFY(printer && printer->isVisible());
    QCOMPARE(printer->windowTitle(), QStringLiteral("Stampa bioritmo di Bruno"));
    QCOMPARE(printer->Command1->text(), QStringLiteral("&Anteprima di stampa"));
    // Must be in place before the click, since the dialog keeps that click from returning until it
    // is closed.
    whenModal<QPrintPreviewDialog>([](QPrintPreviewDialog *dialog) {
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            preview->print();
        dialog->reject();
    });
    printer->Command1->click();
    QTRY_VERIFY_WITH_TIMEOUT(!printer->pageRequested(), 30000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList bruno = withPrefix(QStringLiteral("UntitledSystem_Bruno_") + date + QStringLiteral("_stampa_"));
    for (const QString &f : bruno)
        QVERIFY2(exportFiles().contains(f), qPrintable(f));
    QVERIFY(QFileInfo(Browser::pdfOutput()).size() > 0);
    // The print has finished and its export window may be gone, but the lock belongs to the print
    // window and stays as long as that is open.
    QVERIFY(locked());
    printer->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(unlocked());
}

// --- the print window ----------------------------------------------------------------

void TestExport::printCheckBoxes()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    // Goes through a plain QWidget pointer to the interface, as a caller that does not know the
    // type FStampaBio has to do. A null result would mean that the window does not offer the
    // interface.
    dynamic_cast<PrintModeTarget *>(static_cast<QWidget *>(w))->setPrintMode(0); // as the system window sets it
    ChildWindow::bringToFront(w);
    QCOMPARE(w->Command1->text(), QStringLiteral("&Anteprima di stampa"));
    w->setPrintMode(1);
    QCOMPARE(w->Command1->text(), QStringLiteral("&Stampa"));
    QVERIFY(w->Check1->isChecked() && w->Check2->isChecked() && w->Check3->isChecked());
    QCOMPARE(w->size(), QSize(Twips::toPixelsX(4800), Twips::toPixelsY(2535)));
    QVERIFY(!w->WebBrowser1->isVisible());
    verifyWholeBoxes({w->Check1, w->Check2, w->Check3});
    // Check1 depends on the other two, as Check3 does in the export window, and one of them is
    // enough to keep it.
    w->Check2->setChecked(false);
    QVERIFY(w->Check1->isChecked() && w->Check1->isEnabled());
    w->Check3->setChecked(false);
    QVERIFY(!w->Check1->isChecked() && !w->Check1->isEnabled());
    w->Check3->setChecked(true);
    // Here the dependent box comes back checked, while in the export window it comes back
    // unchecked.
    QVERIFY(w->Check1->isChecked() && w->Check1->isEnabled());
    w->Command3->click();
    QCOMPARE(m_env->helpRequests(), QStringList{QStringLiteral("Ondara.qch::/4stampa.html")});
}

void TestExport::printCreatesOnlyWhatIsMissing()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(1);
    ChildWindow::bringToFront(w);
    const QString prefix = QStringLiteral("Anna_15-03-2024_stampa_");
    const QString pdf = Browser::pdfOutput();

    // First print: the three kinds of file are created, then the page printed.
    w->Command1->click();
    // Loading and printing go on after the click has returned, so the test waits for the request
    // to end.
    QTRY_VERIFY(!w->pageRequested());
    QCOMPARE(exportFiles(), withPrefix(prefix));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(w->isEnabled() && w->Command1->isEnabled());
    // The print window opened the export window for the missing files and closes it again when
    // there were no errors.
    QVERIFY(!ChildWindow::isOpen(Host::instance()->sharedWindow(Host::Shared::Export, false)));
    QCOMPARE(w->pageUrl(), QUrl::fromLocalFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html"))));

    // Second print with the same date: nothing exported again.
    QVERIFY(QFile::remove(pdf));
    const QString graphPath = QDir(bio().ExportDir).filePath(prefix + QStringLiteral("grafico.png"));
    QFile::remove(graphPath);
    QFile marker(graphPath);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    // Not a picture at all, just something that a new export would overwrite. As long as the text
    // is there, the graph was not exported again.
    marker.write("kept");
    marker.close();
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    QCOMPARE(m_env->readFile(graphPath), QByteArray("kept"));
    QVERIFY(!Host::instance()->sharedWindow(Host::Shared::Export, false));
    QVERIFY(QFileInfo(pdf).size() > 0);

    // Only the missing weekly picture is exported, by a fresh export window
    // (a window the user had open with other choices is closed first).
    FEspBio *user = openExport();
    choose(user, true, true, true, 0);
    QFile::remove(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("StatoSettimana0.png")));
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    QCOMPARE(m_env->readFile(graphPath), QByteArray("kept"));
    // The list is complete and has no web files in it, so the choices in the user's window played
    // no part.
    QCOMPARE(exportFiles(), withPrefix(prefix));
    QVERIFY(m_env->prompts().texts().isEmpty());
}

void TestExport::printWithoutWeek()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(1);
    ChildWindow::bringToFront(w);
    w->Check3->setChecked(false);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    const QString prefix = QStringLiteral("Anna_15-03-2024_stampa_");
    // The page and the graph, in sorted order. A part that was not chosen is not exported just
    // because its files are missing.
    QCOMPARE(exportFiles(), (QStringList{prefix + QStringLiteral("Riepilogo.html"), prefix + QStringLiteral("grafico.png")}));
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    QVERIFY(page.contains("grafico.png"));
    QVERIFY(!page.contains("StatoSettimana"));
    QVERIFY(page.contains("<B style=\"color:#0000FF;\">Fisica</B>"));
}

void TestExport::printKeepsTheChosenSections()
{
    // An earlier export for printing wrote only the graph; printing graph
    // and week adds the weekly pictures and a page that shows both.
    FEspBio *e = openExport();
    // Writes the graph alone, without a page. The prefix is the same as for the print below, so
    // this picture is already there then.
    choose(e, true, false, false, 1);
    e->Command1->click();
    ChildWindow::close(e);
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(1);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    const QString prefix = QStringLiteral("Anna_15-03-2024_stampa_");
    QCOMPARE(exportFiles(), withPrefix(prefix));
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    QVERIFY(page.contains("<IMG src=\"Anna_15-03-2024_stampa_grafico.png\""));
    QVERIFY(page.contains("StatoSettimana0.png"));
}

void TestExport::printAgainWithoutAPart()
{
    // A part left out stays missing; a second print of the same biorhythm
    // uses the files there are and asks nothing.
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(1);
    ChildWindow::bringToFront(w);
    for (QCheckBox *leftOut : {w->Check2, w->Check3}) {
        // Each round starts with an empty export folder, as files from the round before would
        // count as already exported.
        QDir(bio().ExportDir).removeRecursively();
        QVERIFY(QDir().mkpath(bio().ExportDir));
        // Both are switched on before one is left out, which undoes the choice of the previous
        // round.
        w->Check2->setChecked(true);
        w->Check3->setChecked(true);
        leftOut->setChecked(false);
        for (int run = 0; run < 2; ++run) {
            // There is no PDF before the very first print, so a missing file is fine here. One
            // that exists has to go, to show that this run printed.
            QVERIFY(!QFileInfo::exists(Browser::pdfOutput()) || QFile::remove(Browser::pdfOutput()));
            w->Command1->click();
            QTRY_VERIFY(!w->pageRequested());
            QVERIFY2(QFileInfo(Browser::pdfOutput()).size() > 0, qPrintable(leftOut->text()));
            QCOMPARE(m_env->prompts().texts(), QStringList());
        }
        // Without the graph there are the page and four weekly pictures, five files. Without the
        // week there are the page and the graph, two files.
        QCOMPARE(exportFiles().size(), leftOut == w->Check2 ? 5 : 2);
    }
}

void TestExport::printToPdf()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(1);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    const QImage page = firstPdfPage(Browser::pdfOutput(), m_out->filePath(QStringLiteral("page")));
    QVERIFY2(!page.isNull(), "pdftoppm read the PDF");
    QVERIFY(page.height() > page.width()); // a portrait sheet
    // The page's background and its tables' colours, and the graph's black frame.
    QVERIFY(pixelsOf(page, qRgb(0xDD, 0xDD, 0xFF)) > page.width() * page.height() / 10);
    QVERIFY(pixelsOf(page, qRgb(0xCC, 0xCC, 0xFF)) > 1000);
    QVERIFY(pixelsOf(page, qRgb(0, 0, 0), 40) > 500);
    // The sheet keeps a margin of white paper, as a browser prints: 12 mm
    // on the left, right and top (pdftoppm renders at 60 dots per inch).
    const int margin = int(12 / 25.4 * 60);
    // With a tolerance of 0 each pixel of the strip has to be pure white, so the count must equal
    // its whole area. The right and top strips follow in the same way.
    QCOMPARE(pixelsOf(page.copy(0, 0, margin, page.height()), qRgb(255, 255, 255), 0), margin * page.height());
    QCOMPARE(pixelsOf(page.copy(page.width() - margin, 0, margin, page.height()), qRgb(255, 255, 255), 0),
             margin * page.height());
    QCOMPARE(pixelsOf(page.copy(0, 0, page.width(), margin), qRgb(255, 255, 255), 0), margin * page.width());
}

void TestExport::previewToPdf()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(0);
    ChildWindow::bringToFront(w);
    // Filled in by the lambda while the dialog is open. It stays 0 if no preview appeared, and the
    // check on it then fails.
    int pages = 0;
    whenModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog *dialog) {
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        pages = preview ? preview->pageCount() : 0;
        if (preview)
            preview->print(); // the preview's print button, into the PDF file
        dialog->reject();
    });
    w->Command1->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->pageRequested(), 30000);
    QVERIFY(pages >= 1);
    QVERIFY(w->isEnabled());
    const QImage page = firstPdfPage(Browser::pdfOutput(), m_out->filePath(QStringLiteral("preview")));
    QVERIFY(!page.isNull());
    QVERIFY(pixelsOf(page, qRgb(0xDD, 0xDD, 0xFF)) > page.width() * page.height() / 10);
}

void TestExport::printStopsOnExportErrors()
{
    const QString prefix = QStringLiteral("Anna_15-03-2024_stampa_");
    // A folder under the name of one weekly picture makes that file fail, while the others can be
    // written.
    QVERIFY(QDir(bio().ExportDir).mkdir(prefix + QStringLiteral("StatoSettimana2.png")));
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Sono stati rilevati degli errori durante l'esportazione.\r\nLa stampa è stata interrotta.")});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Avviso")});
    // The page was not even requested, so this can be checked at once, without waiting.
    QVERIFY(!w->pageRequested());
    QVERIFY(w->isEnabled() && w->Command1->isEnabled() && w->Command2->isEnabled() && w->Command3->isEnabled());
    QVERIFY(!QFileInfo::exists(Browser::pdfOutput()));
    // The export window stays, showing what went wrong.
    auto *e = Host::instance()->shared<FEspBio>(Host::Shared::Export, false);
    QVERIFY(e && e->isVisible());
    QVERIFY(logLines(e).contains(QStringLiteral("Stato settimanale di Anna --> Errore: creazione del file impossibile")));
    QCOMPARE(logLines(e)[0], QStringLiteral("1 errori rilevati!"));
    // It belongs to the print window and closes with it (the system that
    // the print window locks must not be given back while it stays open).
    w->Command2->click();
    QVERIFY(!ChildWindow::isOpen(e));

    // Once the folder is gone a new print makes the missing picture, though
    // the page and the first weekly picture are there.
    QVERIFY(QDir(bio().ExportDir).rmdir(prefix + QStringLiteral("StatoSettimana2.png")));
    // The earlier window was closed, so the pointer is fetched again.
    w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    QCOMPARE(exportFiles(), withPrefix(prefix));
    QVERIFY(QFileInfo(Browser::pdfOutput()).size() > 0);
}

void TestExport::printPageThatNeverLoads()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->setLoadTimeout(100);
    // Without its signals the browser cannot tell the window that loading has ended, so only the
    // time-out of 100 ms set above is left to end the wait.
    w->WebBrowser1->blockSignals(true); // the page never reports loaded
    w->Command1->click();
    // The window is disabled as soon as the click returns and stays so until the page is loaded or
    // the time is up.
    QVERIFY(!w->isEnabled());
    QVERIFY(!ChildWindow::close(w)); // a working window stays
    QTRY_VERIFY(w->isEnabled());
    QCOMPARE(m_env->prompts().texts(), QStringList{QStringLiteral("Impossibile caricare la pagina di stampa.")});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Avviso")});
    QVERIFY(w->Command1->isEnabled());
    QVERIFY(!QFileInfo::exists(Browser::pdfOutput()));
    w->WebBrowser1->blockSignals(false);
}

void TestExport::printUrlOfAnOddFolder()
{
    const QString odd = QDir(bio().UserFilesDir).filePath(QStringLiteral("Esportazioni 2 #1 100%"));
    QVERIFY(QDir().mkpath(odd));
    bio().ExportDir = odd;
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    // The space becomes %20, "#" becomes %23 and "%" becomes %25. Left as they are, "#" would cut
    // the address short and "%" would be read as the start of an escape.
    QVERIFY(w->pageUrl().toString(QUrl::FullyEncoded).contains(QStringLiteral("Esportazioni%202%20%231%20100%25")));
    QCOMPARE(w->pageUrl().toLocalFile(), QDir(odd).filePath(QStringLiteral("Anna_15-03-2024_stampa_Riepilogo.html")));
    // The title comes from the document in the browser, so the page was really found and read
    // under this address.
    QCOMPARE(w->WebBrowser1->document()->metaInformation(QTextDocument::DocumentTitle),
             QStringLiteral("Riepilogo dati bioritmici di Anna"));
    QVERIFY(QFileInfo(Browser::pdfOutput()).size() > 0);
    QVERIFY(m_env->prompts().texts().isEmpty());
}

void TestExport::printTheRightPerson()
{
    // ONDARA_PREVIEW_SHOTS=<folder> keeps pictures of the three previews.
    const QString shots = qEnvironmentVariable("ONDARA_PREVIEW_SHOTS");
    // Gives an empty path when no folder is named, and previewFromToolbar then takes no picture.
    const auto shot = [&shots](const char *name) {
        return shots.isEmpty() ? QString() : QDir(shots).filePath(QLatin1String(name));
    };
    MDIForm1 *frame = m_env->mainWindow();
    const QString page = QDir(bio().ExportDir).filePath(QStringLiteral("Mario Verdi_15-03-2024_stampa_Riepilogo.html"));
    setPerson(QStringLiteral("Mario Verdi"), QDate(1980, 1, 1), Calc);
    frame->ApplyNewBiorhythm();
    FStampaBio *w = previewFromToolbar(shot("1-mario-1980.png"));
    QVERIFY(w);
    QVERIFY(pdfText(Browser::pdfOutput()).contains(QStringLiteral("1 gennaio 1980")));
    QCOMPARE(exportFiles().size(), 6);
    ChildWindow::close(w);
    // Finishes the deletion of the closed window, so that the next preview starts with a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same name, another birth date (a typo corrected): the files under
    // the same prefix are not this biorhythm's, and are exported afresh.
    setPerson(QStringLiteral("Mario Verdi"), QDate(2000, 1, 1), Calc);
    frame->ApplyNewBiorhythm();
    w = previewFromToolbar(shot("2-mario-2000.png"));
    QVERIFY(w);
    QString text = pdfText(Browser::pdfOutput());
    QVERIFY2(text.contains(QStringLiteral("1 gennaio 2000")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("1980")));
    // Still six files: the new export wrote over the old ones and added none.
    QCOMPARE(exportFiles().size(), 6);
    QVERIFY(m_env->readFile(page).contains("sabato 1 gennaio 2000"));
    ChildWindow::close(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same person again, with other colours since: the files are reused
    // at once, nothing is exported.
    QMap<QString, QByteArray> before;
    for (const QString &f : exportFiles())
        before[f] = m_env->readFile(QDir(bio().ExportDir).filePath(f));
    // Changing the colours makes a new export visible: pictures and page drawn again would have
    // other bytes than those kept in the map.
    bio().CurveColors[0] = 0x123456;
    bio().WeekColors[0] = 0x654321;
    w = previewFromToolbar(shot("3-mario-2000-again.png"));
    QVERIFY(w);
    // No export window exists, so the files were found to be good before any export was started.
    QVERIFY(!Host::instance()->sharedWindow(Host::Shared::Export, false));
    for (const QString &f : exportFiles())
        QVERIFY2(m_env->readFile(QDir(bio().ExportDir).filePath(f)) == before.value(f), qPrintable(f));
    QVERIFY(pdfText(Browser::pdfOutput()).contains(QStringLiteral("1 gennaio 2000")));
    ChildWindow::close(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Two people in files of the same name (in two folders) share a prefix,
    // two names differ only where the prefix cannot hold them: each prints
    // as itself.
    for (const auto &[folder, name, birth] : {std::tuple{"a", "Anna Rossi", QDate(1970, 5, 5)},
                                              std::tuple{"b", "Bruno Rossi", QDate(1990, 9, 9)},
                                              std::tuple{"a", "Anna Rossi", QDate(1970, 5, 5)},
                                              std::tuple{"", "Rossi/Anna", QDate(1971, 6, 6)},
                                              std::tuple{"", "Rossi_Anna", QDate(1972, 7, 7)},
                                              std::tuple{"", "Rossi/Anna", QDate(1971, 6, 6)}}) {
        setPerson(QLatin1String(name), birth, Calc);
        // An empty folder means no file, so in those rows the prefix comes from the name itself.
        bio().BioFilePath = *folder ? m_env->path(QLatin1String(folder) + QStringLiteral("/rossi.bio")) : QString();
        frame->ApplyNewBiorhythm();
        w = previewFromToolbar();
        QVERIFY(w);
        text = pdfText(Browser::pdfOutput());
        // The date is looked for in Italian, such as "5 maggio 1970", without the day of the week.
        // The name is looked for as it was typed, since only file names are sanitised.
        QVERIFY2(text.contains(QLatin1String(name)) && text.contains(QLocale(QLocale::Italian).toString(birth, QStringLiteral("d MMMM yyyy"))),
                 qPrintable(text));
        ChildWindow::close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(m_env->prompts().texts().isEmpty());
}

void TestExport::printIgnoresAHugePage()
{
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    const QString page = QDir(bio().ExportDir).filePath(QStringLiteral("Anna_15-03-2024_stampa_Riepilogo.html"));
    const QByteArray written = m_env->readFile(page);

    // A file larger than any summary page, though its lines name Anna, is
    // not Ondara's page: it is neither read nor printed, but replaced.
    QFile huge(page);
    QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Append));
    // 2 << 20 is 2097152 bytes. They are added after a correct page, so the lines with the name
    // and the dates at its start are still right.
    huge.write("<!--" + QByteArray(2 << 20, 'x') + "-->\r\n");
    huge.close();
    QVERIFY(QFile::remove(Browser::pdfOutput()));
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    QVERIFY(QFileInfo(page).size() < SummaryPage::MaxPageBytes);
    // The page has its first bytes again, so it was exported anew and not just shortened.
    QCOMPARE(m_env->readFile(page), written);
    QVERIFY(QFileInfo(Browser::pdfOutput()).size() > 0);
    QVERIFY(m_env->prompts().texts().isEmpty());

    // The browser does not load such a file at all.
    Browser browser;
    browser.setPageLimit(SummaryPage::MaxPageBytes);
    const QString big = m_out->filePath(QStringLiteral("grande.html"));
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that has to be refused.
    f.write(QByteArray(SummaryPage::MaxPageBytes + 1, 'x'));
    f.close();
    // Starts as true so that only a report of failure can make it false. The other flag tells that
    // a report came at all.
    bool loaded = true;
    bool reported = false;
    connect(&browser, &Browser::DocumentComplete, this, [&](const QUrl &, bool ok) {
        loaded = ok;
        reported = true;
    });
    browser.Navigate(QUrl::fromLocalFile(big));
    QTRY_VERIFY(reported);
    QVERIFY(!loaded);
    QVERIFY(browser.document()->isEmpty());
    // Nor a pipe, which would never end.
    const QString pipe = m_out->filePath(QStringLiteral("tubo.html"));
    // Opening a pipe for reading normally waits for a writer, and there is none here. The browser
    // has to notice that this is not an ordinary file before it reads.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    reported = false;
    loaded = true;
    browser.Navigate(QUrl::fromLocalFile(pipe));
    QTRY_VERIFY(reported);
    QVERIFY(!loaded);

    // A page whose loading held the event loop past the time-out has timed
    // out, though its report comes before the timer's.
    w->setLoadTimeout(0);
    QVERIFY(QFile::remove(Browser::pdfOutput()));
    w->Command1->click();
    QTRY_VERIFY(w->isEnabled());
    QCOMPARE(m_env->prompts().texts(), QStringList{QStringLiteral("Impossibile caricare la pagina di stampa.")});
    QVERIFY(!QFileInfo::exists(Browser::pdfOutput()));
}

void TestExport::printFailureIsReported_data()
{
    QTest::addColumn<int>("mode");
    // In mode 1 the button prints directly, in mode 0 the print starts from the preview dialog.
    // Both ways have to report the same error once.
    QTest::newRow("print") << 1;
    QTest::newRow("preview, its print button") << 0;
}

void TestExport::printFailureIsReported()
{
    // The PDF file cannot be written: its folder does not exist.
    QFETCH(int, mode);
    const QString pdf = m_out->filePath(QStringLiteral("manca/stampa.pdf"));
    Browser::setPdfOutput(pdf);
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    w->setPrintMode(mode);
    ChildWindow::bringToFront(w);
    // Only the preview brings up a dialog to be operated. For direct printing the helper would
    // wait for nothing and end with its warning.
    if (mode == 0)
        whenModal<QPrintPreviewDialog>([](QPrintPreviewDialog *dialog) {
            if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
                preview->print();
            dialog->reject();
        });
    w->Command1->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->pageRequested(), 30000);
    QCOMPARE(m_env->prompts().texts(),
             QStringList{QStringLiteral("Impossibile stampare la pagina.\r\nImpossibile scrivere il file ") + pdf + QLatin1Char('.')});
    QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Errore")});
    // As after a failed export: the window usable again, the files kept.
    QVERIFY(w->isEnabled() && w->Command1->isEnabled() && w->Command2->isEnabled() && w->Command3->isEnabled());
    QVERIFY(ChildWindow::isOpen(w));
    // The export went well and only the print failed, so all six files are there for another try.
    QCOMPARE(exportFiles(), withPrefix(QStringLiteral("Anna_15-03-2024_stampa_")));
    QVERIFY(!QFileInfo::exists(pdf));
    // No dialog is left open, neither the preview nor a message.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestExport::printFindsTheImagesOfAnOddName()
{
    // "#" and "%" may stand in a file name but start a fragment or an
    // escape in a link: the page refers to the images with them escaped.
    bio().PersonName = QStringLiteral("Anna #1 100%");
    auto *w = Host::instance()->shared<FStampaBio>(Host::Shared::Print);
    ChildWindow::bringToFront(w);
    w->Command1->click();
    QTRY_VERIFY(!w->pageRequested());
    // Both characters are allowed in file names, so the name is unchanged and takes no mark.
    const QString prefix = QStringLiteral("Anna #1 100%_15-03-2024_stampa_");
    QCOMPARE(exportFiles(), withPrefix(prefix));
    const QByteArray page = m_env->readFile(QDir(bio().ExportDir).filePath(prefix + QStringLiteral("Riepilogo.html")));
    // "#" is written as %23 and "%" as %25 in the link, while the space stays a space. The name in
    // the line below is text and not a link, so it keeps both characters.
    QVERIFY(page.contains("<IMG src=\"Anna %231 100%25_15-03-2024_stampa_grafico.png\""));
    QVERIFY(page.contains("<B>Nome: </B>Anna #1 100%</TD>"));
    QTextDocument *doc = const_cast<QTextDocument *>(w->WebBrowser1->document());
    int images = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            ++images;
            const QString name = format.toImageFormat().name();
            // Asks the document for the picture by the name that the page gave. A width over 100
            // means that the file itself was loaded, which would fail if the escaped name were not
            // decoded again.
            QVERIFY2(doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().width() > 100,
                     qPrintable(name));
        }
    // The graph and the four weekly pictures. The count also catches pictures that are missing
    // from the document, which the loop alone would not notice.
    QCOMPARE(images, 5);
}

// Creates the QApplication that the windows need and runs the tests. The include after it brings
// in the meta-object code, because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestExport)
#include "test_export.moc"
