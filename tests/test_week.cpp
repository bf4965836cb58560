// The weekly state chart, its colour dialog and the options hub: the week
// and the highlighted column, the class colour of every half-day bar, the
// layout, the colour dialog's closing rules and the hub's two branches.

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "shell/mdiform1.h"
#include "tests/testsupport.h"
#include "views/fgropt.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

using Colors = std::array<StoredColor, 4>;
// Makes Colors storable in a QVariant, which is how QSignalSpy keeps the argument of Fatto. The
// alias is needed because the comma in std::array<StoredColor, 4> would split the macro's
// argument.
Q_DECLARE_METATYPE(Colors)

namespace {

// Chart geometry of a picture, from its size.
struct Geometry
{
    // L is the left margin, B the y of the zero line, W the width of one day's column and A the
    // height of a bar of value 1, all in whole pixels.
    int L, B, W, A;
};

// Recomputes the layout independently of the window. At 15 twips per pixel a picture of 280 by 200
// gives L = 7, W = (280 - 14 - 13.33) / 7 = 36, A = 95 - 13.33 = 82 and B = 5 + 82 = 87.
Geometry geometryOf(const PictureBox *p)
{
    const double Tx = 200.0 / Twips::perPixelX();
    const double Ty = 200.0 / Twips::perPixelY();
    // The margins are rounded before they are used further. Rounding at the end alone could shift
    // a border by a pixel, and the tests sample single pixels.
    const int L = RoundHalfEven(p->width() / 40.0);
    const int top = RoundHalfEven(p->height() / 40.0);
    const int A = RoundHalfEven((p->height() - 2 * top) / 2.0 - Ty);
    return {L, top + A, RoundHalfEven((p->width() - 2 * L - Tx) / 7), A};
}

// Value of picture n (0 mean, 1..3 the cycles) for a half day of the week
// whose Monday has the given day count.
double halfDay(int n, int32_t weekDayCount, int day, double half)
{
    // The cycles sit at index 0 to 2 here but have picture numbers 1 to 3, hence v[n - 1] below.
    const int periods[] = {23, 28, 33};
    double v[3];
    for (int j = 0; j < 3; ++j)
        v[j] = std::sin((CycleConstant / periods[j]) * ((weekDayCount % periods[j] + day) + half));
    return n == 0 ? ((v[0] + v[1]) + v[2]) / 3 : v[n - 1];
}

QRgb rgbOf(StoredColor c)
{
    // QImage::pixel returns the alpha in the top byte, so the expected colour must be fully opaque
    // to compare equal.
    return toQColor(c).rgb() | 0xFF000000u;
}

// Compares the middle of every half-day bar tall enough to sample with the
// colour of its value's class; returns the first mismatch, "" when all match.
QString checkBars(const FGrphSet *w)
{
    for (int n = 0; n < 4; ++n) {
        const PictureBox *p = w->Picture1[n];
        const Geometry g = geometryOf(p);
        for (int i = 0; i < 7; ++i) {
            for (double h : {0.0, 0.5}) {
                const double u = halfDay(n, w->weekDayCount(), i, h);
                // Bars under 4 pixels are skipped, since their middle is too close to the zero
                // line to be read reliably. With A = 82 a value of 0.04 is 3.28 pixels high and
                // drops out.
                if (std::abs(g.A * u) < 4)
                    continue;
                // A half-day bar is W / 2 wide, so W / 4 leads to its middle. With L = 7 and W =
                // 36 the second half of day 2 is sampled at 7 + 90 + 9 = 106.
                const int x = RoundHalfEven(g.L + (i + h) * g.W + g.W / 4.0);
                // Pixel rows grow downwards, so a positive value is sampled above B and a negative
                // one below it, each at half the bar's height.
                const int y = RoundHalfEven(g.B - g.A * u / 2);
                // The class comes from this picture's own value, and the colours from the window,
                // not from bio(), since the two may differ after Opt_Fatto.
                const QRgb expected = rgbOf(w->chartColors()[DayClass(u)]);
                const QRgb actual = p->image().pixel(x, y);
                if (actual != expected)
                    return QStringLiteral("picture %1 day %2 half %3 value %4: %5 instead of %6")
                        .arg(n).arg(i).arg(h).arg(u)
                        .arg(actual, 8, 16).arg(expected, 8, 16);
            }
        }
    }
    return {};
}

QRgb legendColor(const FGrphSet *w, int i)
{
    return w->Label1[i]->palette().color(QPalette::Window).rgb();
}

// Three class colours; the fourth entry is not used by the week chart and stays 0. They differ
// from the defaults, so a return to the defaults is visible, and none is pure blue, the colour by
// which the highlighted column is found.
constexpr Colors customWeekColors{rgbColor(200, 0, 0), rgbColor(0, 160, 0), rgbColor(230, 200, 0), 0};

} // namespace

// init and cleanup run around every test, and around each row of a table, so no window, person or
// colour carries over from one to the next.
class TestWeek : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void weekAndHighlightedColumn_data();
    void weekAndHighlightedColumn();
    void barsTakeTheClassOfTheirOwnValue_data();
    void barsTakeTheClassOfTheirOwnValue();
    void layoutFollowsOuterSize();
    void chartOptionsRoundTrip();
    void closingTheChartClosesItsDialog();
    void colorDialogClosing_data();
    void colorDialogClosing();
    void helpButtons();
    void hubWithoutSystemUsesTheSharedChart();
    void hubWithSystemOwnsItsDialogs();

private:
    FGrphSet *openChart(const QString &caption = QStringLiteral("Stato settimanale di Anna"));

    // Owns the environment of the running test, including the main window that the charts and
    // dialogs are added to.
    std::unique_ptr<TestEnv> m_env;
};

void TestWeek::init()
{
    m_env = std::make_unique<TestEnv>();
    // Written before the main window is started, so that the setting is in place during startup.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    // Set after the start, so nothing done there can replace the colours or the person.
    bio().WeekColors = customWeekColors;
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2024, 3, 13));
}

void TestWeek::cleanup()
{
    m_env.reset();
}

// The person and dates must be set before this call: the week is fixed when the chart opens and
// does not follow a later CalcDate. The caption matters too, because the options dialog builds its
// own title from it.
FGrphSet *TestWeek::openChart(const QString &caption)
{
    auto *w = new FGrphSet(*m_env->mainWindow());
    m_env->mainWindow()->addChild(w);
    w->setWindowTitle(caption);
    w->show();
    return w;
}

void TestWeek::weekAndHighlightedColumn_data()
{
    QTest::addColumn<QDate>("calc");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("monday");
    QTest::newRow("Monday") << QDate(2024, 3, 11) << 1 << QDate(2024, 3, 11);
    QTest::newRow("Wednesday") << QDate(2024, 3, 13) << 3 << QDate(2024, 3, 11);
    // Sunday closes the week that began six days earlier and must not open a new one.
    QTest::newRow("Sunday") << QDate(2024, 3, 17) << 7 << QDate(2024, 3, 11);
}

void TestWeek::weekAndHighlightedColumn()
{
    QFETCH(QDate, calc);
    QFETCH(int, column);
    QFETCH(QDate, monday);
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), calc);
    FGrphSet *w = openChart();
    QCOMPARE(w->weekStart(), serialFromDate(monday));
    // The chart counts from the Monday, not from the calculation date, and adds the day of the
    // week for each column.
    QCOMPARE(w->weekDayCount(), DayCount(serialFromDate(QDate(1981, 12, 25)), serialFromDate(monday)));

    const QRgb blue = qRgb(0, 0, 255);
    // Samples the eight column borders at half the amplitude above the zero line and lists the
    // blue ones. The outline of column 3, Wednesday, stands on borders 2 and 3.
    auto blueColumns = [&](const PictureBox *p) {
        const Geometry g = geometryOf(p);
        QList<int> edges;
        for (int i = 0; i <= 7; ++i)
            if (p->image().pixel(g.L + i * g.W, g.B - g.A / 2) == blue)
                edges << i;
        return edges;
    };
    for (int n = 0; n < 4; ++n)
        QCOMPARE(blueColumns(w->Picture1[n]), (QList<int>{column - 1, column}));

    // The week stays, the outline follows the calculation date when redrawn.
    bio().CalcDate += 8;
    w->RedrawAll();
    // Eight days are a week and a day, so CalcDate now lies outside the shown week. Its weekday
    // alone places the outline: Wednesday moves to column 4, and Sunday wraps round to Monday,
    // column 1.
    const int moved = weekdayMondayFirst(bio().CalcDate);
    QCOMPARE(w->weekStart(), serialFromDate(monday));
    QCOMPARE(blueColumns(w->Picture1[2]), (QList<int>{moved - 1, moved}));
}

void TestWeek::barsTakeTheClassOfTheirOwnValue_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("calc");
    QTest::newRow("adult") << QDate(1981, 12, 25) << QDate(2024, 3, 13);
    // The Monday is 3 days before the birth, so the day count starts at -3 and passes 0 within the
    // week. In the next row it is -113 and stays negative on all seven days.
    QTest::newRow("born later the same week") << QDate(2024, 3, 14) << QDate(2024, 3, 13);
    QTest::newRow("born months later") << QDate(2024, 7, 2) << QDate(2024, 3, 13);
}

void TestWeek::barsTakeTheClassOfTheirOwnValue()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, calc);
    setPerson(QStringLiteral("Anna"), birth, calc);
    FGrphSet *w = openChart();
    QCOMPARE(w->weekDayCount(), DayCount(serialFromDate(birth), serialFromDate(QDate(2024, 3, 11))));
    // The chart and its legend must both have taken the global colours on opening. Just three are
    // compared, one per class.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w->chartColors()[i], customWeekColors[i]);
        QCOMPARE(legendColor(w, i), rgbOf(customWeekColors[i]));
    }
    QCOMPARE(checkBars(w), QString());

    // Applies to the adult row; the other two start the week before birth and are there for the
    // negative day counts.
    if (w->weekDayCount() > 0) {
        // The fixture must contain a half day whose mean falls in a class that
        // none of the three cycles has, or the mean picture proves nothing.
        int telling = 0;
        for (int i = 0; i < 7; ++i)
            for (double h : {0.0, 0.5}) {
                // The mean is averaged from the sines and classified afterwards. Three cycles can
                // therefore lie in other classes than their mean, and such a half day shows
                // whether the mean picture really uses its own value.
                const int mean = DayClass(halfDay(0, w->weekDayCount(), i, h));
                bool shared = false;
                for (int n = 1; n <= 3; ++n)
                    shared = shared || DayClass(halfDay(n, w->weekDayCount(), i, h)) == mean;
                telling += shared ? 0 : 1;
            }
        QVERIFY(telling > 0);
    }
}

void TestWeek::layoutFollowsOuterSize()
{
    FGrphSet *w = openChart();
    const double Tx = 200.0 / Twips::perPixelX();
    const double Ty = 200.0 / Twips::perPixelY();
    // Expected layout for an outer size: pictures 1 to 3 side by side on top, the legend frame
    // below them, then picture 0 over the full width.
    auto expectLayout = [&](const QSize &outer) {
        const int mx = RoundHalfEven(outer.width() / 40.0);
        const int my = RoundHalfEven(outer.height() / 40.0);
        // For a width of 700 the margin is 17.5, rounded half to even to 18, and each picture gets
        // (700 - 72 - 13.33) / 3 = 205 pixels at 15 twips per pixel. A window too small gives 0,
        // not a negative size.
        const int pw = std::max(0, RoundHalfEven((outer.width() - 4 * mx - Tx) / 3));
        // Five margins and the frame's fixed height come off before the rest is halved: for 460
        // with a frame of 49 this is (460 - 60 - 13.33 - 49) / 2 = 169.
        const int ph = std::max(0, RoundHalfEven((outer.height() - 5 * my - Ty - w->Frame1->height()) / 2));
        QCOMPARE(w->Picture1[1]->geometry(), QRect(mx, my, pw, ph));
        QCOMPARE(w->Picture1[2]->geometry(), QRect(2 * mx + pw, my, pw, ph));
        QCOMPARE(w->Picture1[3]->geometry(), QRect(3 * mx + 2 * pw, my, pw, ph));
        QCOMPARE(w->Frame1->pos(), QPoint(mx, 2 * my + ph));
        QCOMPARE(w->Picture1[0]->geometry(), QRect(mx, 3 * my + ph + w->Frame1->height(), 2 * mx + 3 * pw, ph));
        // The image follows its picture but keeps at least one pixel each way, because a QImage
        // with a zero side is null and cannot be painted on.
        for (PictureBox *p : w->Picture1)
            QCOMPARE(p->image().size(), p->size().expandedTo(QSize(1, 1)));
    };
    expectLayout(ChildWindow::outerSize(w));
    QCOMPARE(w->Frame1->size(), QSize(Twips::toPixelsX(6015), Twips::toPixelsY(735)));

    ChildWindow::setOuterSize(w, QSize(700, 460));
    QCOMPARE(ChildWindow::outerSize(w), QSize(700, 460));
    expectLayout(QSize(700, 460));
    QCOMPARE(checkBars(w), QString());

    // Sized while hidden (as the export does): the pictures follow at once.
    ChildWindow::frameOf(w)->hide();
    ChildWindow::setOuterSize(w, QSize(520, 360));
    // Qt holds back resize events of hidden widgets until they are shown, so the layout has to be
    // asked for directly.
    w->Form_Resize();
    expectLayout(QSize(520, 360));
    QCOMPARE(checkBars(w), QString());

    // Too low for the pictures: height 0 and no failure.
    ChildWindow::frameOf(w)->show();
    ChildWindow::setOuterSize(w, QSize(300, 60));
    // The size is read back instead of assuming 300 by 60, so the expectation holds for whatever
    // size the window really took.
    expectLayout(ChildWindow::outerSize(w));
    QCOMPARE(w->Picture1[1]->height(), 0);
}

void TestWeek::chartOptionsRoundTrip()
{
    FGrphSet *w = openChart();
    // Clicked twice on purpose: the second click must bring back the open dialog, which the count
    // of one FGrSetOpt below confirms.
    w->Command2->click();
    w->Command2->click();
    FGrSetOpt *dialog = w->options();
    QVERIFY(dialog);
    QCOMPARE(m_env->mainWindow()->findChildren<FGrSetOpt *>().size(), 1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Opzioni per il Stato settimanale di Anna"));
    QCOMPARE(w->Command2->text(), QStringLiteral("&Legenda && Opzioni"));

    const StoredColor picked = rgbColor(40, 90, 200);
    // The answer has to be set before the click, since the click opens the colour chooser and
    // waits for its result.
    m_env->prompts().answerColor(picked);
    QTest::mouseClick(dialog->Picture1[0], Qt::LeftButton);
    // The dialog shows the picked colour before it is confirmed; the chart takes it after
    // Command1.
    QCOMPARE(dialog->Picture1[0]->image().pixel(5, 5), rgbOf(picked));
    dialog->Command1->click();

    QCOMPARE(w->chartColors()[0], picked);
    QCOMPARE(legendColor(w, 0), rgbOf(picked));
    QCOMPARE(legendColor(w, 1), rgbOf(customWeekColors[1]));
    QCOMPARE(checkBars(w), QString());
    QCOMPARE(bio().WeekColors[0], picked);
    // Colours confirmed from the chart leave the modified flag alone, unlike those confirmed for
    // an open system in hubWithSystemOwnsItsDialogs.
    QVERIFY(!bio().BioModified);

    // The window's own handler never writes the global colours.
    const Colors other{rgbColor(1, 2, 3), rgbColor(4, 5, 6), rgbColor(7, 8, 9), 0};
    // Called directly, without the dialog, it recolours the legend and the bars while WeekColors
    // keeps the picked colour. The global is thus written by the dialog and not by the chart.
    w->Opt_Fatto(other);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(legendColor(w, i), rgbOf(other[i]));
    QCOMPARE(checkBars(w), QString());
    QCOMPARE(bio().WeekColors[0], picked);
}

void TestWeek::closingTheChartClosesItsDialog()
{
    FGrphSet *w = openChart();
    w->SetOptions();
    // A QPointer turns null when its object is destroyed, so it can be tested after the dialog is
    // gone.
    QPointer<FGrSetOpt> dialog = w->options();
    QVERIFY(dialog);
    dialog->Command3->click(); // defaults, not confirmed
    ChildWindow::close(w);
    // No event loop runs between these lines, so deletions put off with deleteLater must be
    // delivered by hand before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(bio().WeekColors, customWeekColors);
}

void TestWeek::colorDialogClosing_data()
{
    // "applied" means that the dialog itself writes WeekColors, "raised" that it emits Fatto. With
    // a system open it emits without writing and leaves the globals to the receiver.
    QTest::addColumn<bool>("systemOpen");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("raised");
    QTest::newRow("default, cancel") << false << "default" << "cancel" << false << false;
    QTest::newRow("default, ok") << false << "default" << "ok" << true << true;
    QTest::newRow("default, enter") << false << "default" << "enter" << true << true;
    QTest::newRow("colour, close box") << false << "colour" << "closebox" << false << false;
    // Nothing was changed, yet confirming still writes and emits: the dialog's own starting
    // colours replace the differing global ones.
    QTest::newRow("chooser cancelled, ok") << false << "nocolour" << "ok" << true << true;
    QTest::newRow("system: colour, ok") << true << "colour" << "ok" << false << true;
}

void TestWeek::colorDialogClosing()
{
    QFETCH(bool, systemOpen);
    QFETCH(QString, edit);
    QFETCH(QString, finish);
    QFETCH(bool, applied);
    QFETCH(bool, raised);
    bio().SystemOpen = systemOpen;
    // The fourth entry is a marker. WeekColors must keep its own fourth value of 0 after
    // confirming, so a dialog that copied all four colours would be noticed.
    const Colors start{rgbColor(10, 20, 30), rgbColor(40, 50, 60), rgbColor(70, 80, 90), 0x123456};
    const StoredColor picked = rgbColor(128, 64, 32);

    auto *dialog = new FGrSetOpt;
    dialog->setWindowTitle(QStringLiteral("Opzioni per il sistema"));
    dialog->SetOptVal(start);
    m_env->mainWindow()->addChild(dialog, true);
    dialog->show();
    QCOMPARE(dialog->size(), QSize(Twips::toPixelsX(1590), Twips::toPixelsY(3390)));
    // Attached after the dialog is set up, so it counts just what the steps below cause.
    QSignalSpy fatto(dialog, &FGrSetOpt::Fatto);

    Colors edited = start;
    if (edit == QLatin1String("default")) {
        dialog->Command3->click();
        // The defaults are red, green and yellow as stored numbers with red in the low byte: 0xFF,
        // 0xFF00 and 0xFFFF. The fourth colour is left as it was.
        edited = {255, 65280, 65535, start[3]};
    } else {
        // An empty optional plays the user cancelling the chooser, after which the picture must
        // keep its colour.
        m_env->prompts().answerColor(edit == QLatin1String("colour") ? std::optional(picked) : std::nullopt);
        QTest::mouseClick(dialog->Picture1[1], Qt::LeftButton);
        const auto &shown = m_env->prompts().shown();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].title, QStringLiteral("Scegli il colore"));
        // The chooser is opened with the current colour of the clicked picture, here number 1,
        // written as a decimal number.
        QCOMPARE(shown[0].extra, QString::number(start[1]));
        if (edit == QLatin1String("colour"))
            edited[1] = picked;
    }
    // Checked before the dialog is finished: the pictures show the edit even when it is cancelled
    // later.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dialog->Picture1[i]->image().pixel(8, 8), rgbOf(edited[i]));

    if (finish == QLatin1String("ok"))
        dialog->Command1->click();
    else if (finish == QLatin1String("cancel"))
        dialog->Command2->click();
    else if (finish == QLatin1String("enter"))
        QTest::keyClick(dialog, Qt::Key_Return);
    else
        ChildWindow::frameOf(dialog)->close();

    // Starts from the untouched globals, so the cancelled rows and the system row demand that
    // nothing was written.
    Colors expectedGlobal = customWeekColors;
    if (applied)
        for (int i = 0; i < 3; ++i)
            expectedGlobal[i] = edited[i];
    QCOMPARE(bio().WeekColors, expectedGlobal);
    QVERIFY(!bio().BioModified);
    QCOMPARE(fatto.size(), raised ? 1 : 0);
    if (raised) {
        const auto sent = fatto.at(0).at(0).value<Colors>();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sent[i], edited[i]);
    }
}

void TestWeek::helpButtons()
{
    FGrphSet *w = openChart();
    w->Command3->click();
    w->SetOptions();
    w->options()->Command4->click();
    // Requests are recorded in click order: the chart's page first, then the page of its dialog.
    QCOMPARE(m_env->helpRequests(),
             (QStringList{QStringLiteral("Ondara.qch::/2settimanale.html"),
                          QStringLiteral("Ondara.qch::/2persset.html")}));
}

void TestWeek::hubWithoutSystemUsesTheSharedChart()
{
    auto *hub = new FOpt(*m_env->mainWindow());
    m_env->mainWindow()->addChild(hub, true);
    hub->show();
    QCOMPARE(hub->windowTitle(), QStringLiteral("Opzioni"));
    QCOMPARE(hub->size(), QSize(Twips::toPixelsX(4680), Twips::toPixelsY(1575)));

    hub->Command2->click();
    // The false argument asks for an existing window without making one, so this proves that the
    // click opened the chart.
    FGrphSet *chart = m_env->mainWindow()->weekWindow(false);
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QVERIFY(chart->options());
    QCOMPARE(chart->options()->windowTitle(), QStringLiteral("Opzioni per il Stato settimanale di Anna"));
    // weekOptions is the hub's own dialog for a system. Without a system the dialog belongs to the
    // chart and this stays empty.
    QVERIFY(!FOpt::weekOptions());
    hub->Command2->click();
    QCOMPARE(m_env->mainWindow()->findChildren<FGrSetOpt *>().size(), 1);

    // Confirming goes through the chart's own dialog: WeekColors, not BioModified.
    chart->options()->Command3->click();
    chart->options()->Command1->click();
    QCOMPARE(bio().WeekColors, (Colors{ColorRed, ColorGreen, ColorYellow, 0}));
    QVERIFY(!bio().BioModified);

    // The hub's own handlers do nothing without a system.
    hub->Sopt_Fatto(customWeekColors);
    // Both handlers get values unlike the current ones, 9 against 0 days and the custom colours
    // against the defaults just confirmed, so any write would show.
    hub->GOpt_Fatto(9, 0, customWeekColors);
    QCOMPARE(bio().WeekColors, (Colors{ColorRed, ColorGreen, ColorYellow, 0}));
    QCOMPARE(bio().DaysAround, int16_t(0));
    QVERIFY(!bio().BioModified);
}

void TestWeek::hubWithSystemOwnsItsDialogs()
{
    bio().SystemOpen = true;
    // The hub is opened several times in this test while its dialogs live on, so each opening
    // makes a new FOpt.
    auto openHub = [&] {
        auto *hub = new FOpt(*m_env->mainWindow());
        m_env->mainWindow()->addChild(hub, true);
        hub->show();
        return hub;
    };
    FOpt *hub = openHub();

    hub->Command2->click();
    hub->Command2->click();
    QPointer<FGrSetOpt> week = FOpt::weekOptions();
    QVERIFY(week);
    QCOMPARE(m_env->mainWindow()->findChildren<FGrSetOpt *>().size(), 1);
    QCOMPARE(week->windowTitle(), QStringLiteral("Opzioni per il sistema"));
    QCOMPARE(week->Picture1[2]->image().pixel(8, 8), rgbOf(customWeekColors[2]));
    // With a system open the hub shows the dialog alone; no week chart is opened for it.
    QVERIFY(!m_env->mainWindow()->weekWindow(false));

    hub->Command1->click();
    hub->Command1->click();
    QPointer<FGrOpt> graph = FOpt::graphOptions();
    QVERIFY(graph);
    QCOMPARE(m_env->mainWindow()->findChildren<FGrOpt *>().size(), 1);
    QCOMPARE(graph->windowTitle(), QStringLiteral("Opzioni per il sistema"));

    // Closed and reopened, the hub still knows its dialogs.
    ChildWindow::close(hub);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hub = openHub();
    hub->Command2->click();
    hub->Command1->click();
    // The same objects, not merely equal ones: the dialogs are reached through static functions of
    // FOpt and so outlast the hub that opened them.
    QCOMPARE(FOpt::weekOptions(), week.data());
    QCOMPARE(FOpt::graphOptions(), graph.data());
    QCOMPARE(m_env->mainWindow()->findChildren<FGrSetOpt *>().size(), 1);
    QCOMPARE(m_env->mainWindow()->findChildren<FGrOpt *>().size(), 1);

    // Confirmed after the hub is gone, the dialogs still write the globals.
    ChildWindow::close(hub);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With a system open the dialog does not write WeekColors itself. Whatever receives its signal
    // must therefore still work although the hub has been deleted.
    week->Command3->click();
    week->Command1->click();
    QCOMPARE(bio().WeekColors, (Colors{ColorRed, ColorGreen, ColorYellow, 0}));
    QVERIFY(bio().BioModified);

    // Cleared so that the flag checked below can come from the graph dialog alone.
    bio().BioModified = false;
    const Colors curves{rgbColor(1, 1, 1), rgbColor(2, 2, 2), rgbColor(3, 3, 3), rgbColor(4, 4, 4)};
    // Emitted directly instead of working the dialog's controls. The arguments end up in
    // DaysAround, IndexPosition and CurveColors, in that order.
    emit graph->Fatto(5, 3, curves);
    QCOMPARE(bio().DaysAround, int16_t(5));
    QCOMPARE(bio().IndexPosition, uint8_t(3));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(bio().CurveColors[i], curves[i]);
    QVERIFY(bio().BioModified);

    // A closed dialog is replaced by a new one on the next click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Confirming closed the dialog, but it is destroyed when the posted deletion is delivered.
    // Before that the hub could still find the old one.
    QVERIFY(!week);
    hub = openHub();
    hub->Command2->click();
    QVERIFY(FOpt::weekOptions());
    QCOMPARE(m_env->mainWindow()->findChildren<FGrSetOpt *>().size(), 1);

    // The handlers themselves, called directly.
    bio().BioModified = false;
    hub->Sopt_Fatto(customWeekColors);
    QCOMPARE(bio().WeekColors, customWeekColors);
    QVERIFY(bio().BioModified);
    bio().BioModified = false;
    // A negative number of days must pass into the 16-bit field with its sign. The flag was
    // cleared just before, so this handler has to set it on its own.
    hub->GOpt_Fatto(-19, 0, curves);
    QCOMPARE(bio().DaysAround, int16_t(-19));
    QCOMPARE(bio().IndexPosition, uint8_t(0));
    QVERIFY(bio().BioModified);
}

// Starts the tests with a QApplication, since they create real widgets and send them mouse and key
// events.
QTEST_MAIN(TestWeek)
#include "test_week.moc"
