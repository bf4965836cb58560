#include "tests/testsupport.h"

#include "core/cyclemath.h"
#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "shell/mdiform1.h"
#include "views/curvegraph.h"
#include "views/curveview.h"
#include "views/fgropt.h"
#include "views/fciclisec.h"
#include "views/fgrph.h"
#include "views/secondarycycles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

namespace {

const QDate Calc(2024, 3, 15);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Grey = qRgb(150, 150, 150);

// A birth date that puts all three cycles of the calculation date where the
// predicate wants them.
QDate birthWhere(const std::function<bool(double)> &wanted)
{
    for (int d = 1000; d < 1000 + CommonPeriod; ++d) {
        if (wanted(CycleValue(PeriodPhysical, d)) && wanted(CycleValue(PeriodEmotional, d))
            && wanted(CycleValue(PeriodIntellectual, d)))
            return Calc.addDays(-d);
    }
    return {};
}

// The geometry where it is the documented one, with a whole-pixel day width
// (S is -1 otherwise, which fails the checks that use it).
struct WholeGeometry
{
    int L, M, A, S, N;
};

WholeGeometry whole(const FGrph::Geometry &g)
{
    const int s = g.S == std::floor(g.S) ? int(g.S) : -1;
    return {g.L, g.M, g.A, s, g.N};
}

bool dark(QRgb c)
{
    return qGray(c) < 100;
}

// Dark pixels in a rectangle of the picture.
int darkPixels(const QImage &image, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, image.height()); ++y)
        for (int x = std::max(x1, 0); x < std::min(x2, image.width()); ++x)
            count += dark(image.pixel(x, y));
    return count;
}

// Pixels in one of the bar colours: every channel 115, 128 or 140.
int barPixels(const QImage &image)
{
    const auto bar = [](int c) { return c == 115 || c == 128 || c == 140; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            count += bar(qRed(c)) && bar(qGreen(c)) && bar(qBlue(c));
        }
    return count;
}

// Runs of non-white pixels along a row: the vertical lines it crosses.
QList<QPair<int, QRgb>> linesOnRow(const QImage &image, int y)
{
    QList<QPair<int, QRgb>> lines;
    bool inLine = false;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        if (c == White) {
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.append({x, c});
        else if (c == Black)
            lines.last().second = Black;
        inLine = true;
    }
    return lines;
}

void wheel(QWidget *picture, int delta)
{
    const QPoint at(picture->width() / 2, picture->height() / 2);
    QWheelEvent event(QPointF(at), QPointF(picture->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picture, &event);
}

void mouse(QWidget *picture, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint at(x, picture->height() / 2);
    QMouseEvent event(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
}

// A left-button drag from x to x + dx.
void drag(QWidget *picture, int x, int dx)
{
    mouse(picture, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseMove, x + dx / 2, Qt::NoButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseMove, x + dx, Qt::NoButton, Qt::LeftButton);
    mouse(picture, QEvent::MouseButtonRelease, x + dx, Qt::LeftButton, Qt::NoButton);
}

void key(QWidget *window, int code, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(window, &event);
}

// The tool tip the picture shows when the pointer rests at x.
QString toolTipAt(QWidget *picture, int x)
{
    QToolTip::hideText();
    const QPoint at(x, picture->height() / 2);
    QHelpEvent event(QEvent::ToolTip, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestGraph : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enhanceBarColours_data();
    void enhanceBarColours();
    void gridAndCalculationLine();
    void dayLabels_data();
    void dayLabels();
    void rightClick();
    void datesStayThoseOfTheCurves();
    void smallWindowAndShortSpan();
    void hiddenWindowSizedForExport();
    void manyDays_data();
    void manyDays();
    void minimumSizeFitsTheLayout();
    void groupBarsUnrounded();

    void checkBoxWaitsForAggiorna();
    void setCuEncIKeepsCheck5();
    void largerDaysAround();
    void optionsDialogOfTheWindow();

    void zoom_data();
    void zoom();
    void zoomLimits();
    void dragMovesThePeriod();
    void homeRedrawsTheSamePicture();
    void dayToolTip();
    void zoomConfirmedInTheOptions();

    // the secondary cycles
    void secondaryOffLeavesTheWindowAsItWas();
    void secondaryCurvePixels_data();
    void secondaryCurvePixels();
    void secondaryColumnsWoven_data();
    void secondaryColumnsWoven();
    void secondaryLegendAndToolTip();
    void secondaryDialogRedrawsAndIsKept();

    void daysAroundParsing_data();
    void daysAroundParsing();
    void confirmWithSystemOpen();
    void nothingWritten_data();
    void nothingWritten();
    void colourAndPositionConfirmed();
    void positionOutsideTheList();

private:
    // A graph window of the current person, shown in the main window.
    FGrph *openGraph();
    FGrOpt *openDialog(int16_t daysAround = 0, uint8_t indexPosition = 2);

    std::unique_ptr<TestEnv> m_env;
};

void TestGraph::init()
{
    m_env = std::make_unique<TestEnv>();
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), Calc);
}

void TestGraph::cleanup()
{
    m_env.reset();
}

FGrph *TestGraph::openGraph()
{
    auto *w = new FGrph(*m_env->mainWindow());
    m_env->mainWindow()->addChild(w);
    w->setWindowTitle(QStringLiteral("Grafico di ") + bio().PersonName);
    w->show();
    QCoreApplication::processEvents();
    return w;
}

FGrOpt *TestGraph::openDialog(int16_t daysAround, uint8_t indexPosition)
{
    auto *dialog = new FGrOpt;
    const std::array<StoredColor, 4> colors{ColorBlue, ColorRed, ColorGreen, ColorYellow};
    dialog->SetOptVal(daysAround, indexPosition, colors.data());
    m_env->mainWindow()->addChild(dialog, true);
    dialog->show();
    return dialog;
}

// --- drawing -----------------------------------------------------------------

void TestGraph::enhanceBarColours_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<int>("grey");
    QTest::newRow("all above 0.5") << birthWhere([](double v) { return v > 0.6; }) << 140;
    QTest::newRow("all below -0.5") << birthWhere([](double v) { return v < -0.6; }) << 115;
    QTest::newRow("all between") << birthWhere([](double v) { return std::abs(v) < 0.4; }) << 128;
}

void TestGraph::enhanceBarColours()
{
    QFETCH(QDate, birth);
    QFETCH(int, grey);
    QVERIFY(birth.isValid());
    setPerson(QStringLiteral("Anna"), birth, Calc);
    bio().CurveVisible = {false, false, false, false, true};
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    // The cell right of the calculation date, below the zero line and its labels.
    const QImage image = w->Picture1->image();
    QCOMPARE(image.pixel(g.L + g.N * g.S + g.S / 2, g.M + g.A / 2), qRgb(grey, grey, grey));
    QCOMPARE(image.pixel(g.L + g.N * g.S + g.S / 2, g.M - g.A / 2), qRgb(grey, grey, grey));
}

void TestGraph::gridAndCalculationLine()
{
    bio().CurveVisible = {false, false, false, false, false};
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    QCOMPARE(g.N, 20);
    QVERIFY(g.S >= 4);
    const QImage image = w->Picture1->image();

    const auto lines = linesOnRow(image, g.M - g.A / 2);
    QCOMPARE(lines.size(), 41);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(std::abs(lines[i].first - (g.L + i * g.S)) <= 1, qPrintable(QString::number(i)));
        QCOMPARE(lines[i].second, i == 20 ? Black : Grey);
    }
    // The zero line and the two borders are black from the first to the last grid line.
    for (int x : {g.L + 1, g.L + g.S / 2, g.L + 2 * g.N * g.S - 1}) {
        QCOMPARE(image.pixel(x, g.M), Black);
        QVERIFY(image.pixel(x, g.M - g.A) == Black || image.pixel(x, g.M - g.A + 1) == Black);
        QVERIFY(image.pixel(x, g.M + g.A) == Black || image.pixel(x, g.M + g.A - 1) == Black);
    }
    QCOMPARE(image.pixel(g.L + 2 * g.N * g.S + 3, g.M), White);
    QCOMPARE(w->Text4->toPlainText(),
             QStringLiteral("--> La finestra grafico mostra l'andamento delle curve scelte in un arco "
                            "di giorni attorno a quello utilizzato nella data di calcolo.\n\n--> "
                            "Cliccando col tasto destro sul grafico apparirà un piccolo menu con le "
                            "statistiche parziali del punto prescelto.\n\n--> Si possono selezionare "
                            "le curve desiderate nel grafico nel riquadro in basso a destra. Sarà "
                            "necessario premere il tasto Aggiorna perchè i cambiamenti vengano "
                            "effettuati."));
    QCOMPARE(w->Text1->text(), longDate(serialFromDate(Calc)));
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-20))));
    QCOMPARE(w->Text3->text(), longDate(serialFromDate(Calc.addDays(20))));
}

void TestGraph::dayLabels_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("0 none") << 0;
    QTest::newRow("1 top") << 1;
    QTest::newRow("2 zero line") << 2;
    QTest::newRow("3 bottom") << 3;
}

void TestGraph::dayLabels()
{
    QFETCH(int, position);
    bio().IndexPosition = uint8_t(position);
    bio().CurveVisible = {false, false, false, false, false};
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    const QImage image = w->Picture1->image();
    const int h = RoundHalfEven(w->Picture1->TextHeight(QStringLiteral("0")));
    const int labelWidth = RoundHalfEven(w->Picture1->TextWidth(QStringLiteral("00")));
    QVERIFY(h > 6 && 2 * h < g.A);
    QVERIFY(labelWidth < 2 * g.S);

    // Row bands of the three label places, clear of the black lines.
    const int bands[4][2] = {{0, 0},
                             {g.M - g.A + 2, g.M - g.A + h - 1},
                             {g.M + 2, g.M + h - 1},
                             {g.M + g.A - h + 1, g.M + g.A - 2}};
    for (int band = 1; band <= 3; ++band) {
        // Cells 0 .. 2N - 1 carry a label; the last grid line none (right
        // of where the label before it ends).
        for (int i = 0; i <= 2 * g.N; ++i) {
            const int x = g.L + i * g.S;
            const bool last = i == 2 * g.N;
            const int from = last ? std::max(x + 2, x - g.S + labelWidth + 1) : x + 2;
            const int to = last ? x + labelWidth : x + g.S - 1;
            const int found = darkPixels(image, from, bands[band][0], to, bands[band][1]);
            const bool expected = band == position && i < 2 * g.N;
            QVERIFY2((found > 0) == expected,
                     qPrintable(QStringLiteral("band %1 cell %2: %3").arg(band).arg(i).arg(found)));
        }
    }
}

// A window keeps the calculation date it was drawn for: a member's graph
// left open while the system's date moves, or after the system closed,
// labels its curves with their own days.
void TestGraph::datesStayThoseOfTheCurves()
{
    FGrph *w = openGraph();
    const DaySerial calc = bio().CalcDate;
    const QStringList before = w->popUpCaptions(RoundHalfEven(w->graphGeometry().x(w->graphGeometry().N)));
    for (const DaySerial moved : {DaySerial(calc + 40), DaySerial(0)}) {
        bio().CalcDate = moved;
        w->resize(w->size() + QSize(30, 20));
        QCoreApplication::processEvents();
        QCOMPARE(w->Text1->text(), longDate(calc));
        QCOMPARE(w->popUpCaptions(RoundHalfEven(w->graphGeometry().x(w->graphGeometry().N))), before);
    }
}

void TestGraph::rightClick()
{
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    const int right = g.L + 2 * g.N * g.S;
    QVERIFY(w->popUpCaptions(g.L).isEmpty());
    QVERIFY(w->popUpCaptions(right).isEmpty());
    QVERIFY(!w->popUpCaptions(right - 1).isEmpty());

    // x = L + 1 is the first shown day.
    const int32_t first = DayCount(bio().BirthDate, serialFromDate(Calc.addDays(-20)));
    const QStringList expected = {
        QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc.addDays(-20))),
        QStringLiteral("Fisico: %1").arg(ScaledValue(CycleValue(23, first))),
        QStringLiteral("Emotivo: %1").arg(ScaledValue(CycleValue(28, first))),
        QStringLiteral("Intellettivo: %1").arg(ScaledValue(CycleValue(33, first))),
        QStringLiteral("Media: %1").arg(ScaledValue(CycleAverage(first))),
    };
    QCOMPARE(w->popUpCaptions(g.L + 1), expected);
    // Half a day width rounds to the even neighbour; the calculation date is day N.
    QCOMPARE(w->popUpCaptions(g.L + g.N * g.S).first(),
             QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc)));

    MDIForm1 *main = m_env->mainWindow();
    QMenu *menu = main->popUpMenu();
    const auto captions = [main] {
        QStringList texts;
        for (const char *name : {"mnuPopGiorno", "mnuPopFis", "mnuPopEm", "mnuPopInt", "mnuPopMed"})
            texts << main->menuItem(QString::fromLatin1(name))->text();
        return texts;
    };
    const QStringList before = captions();
    QTest::mouseClick(w->Picture1, Qt::RightButton, {}, QPoint(g.L, g.M));
    QTest::mouseClick(w->Picture1, Qt::RightButton, {}, QPoint(right, g.M));
    QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, QPoint(g.L + 1, g.M));
    QVERIFY(!menu->isVisible());
    QCOMPARE(captions(), before);

    // The clicked window becomes the active one, whose options "Opzioni" opens.
    FGrph *other = openGraph();
    QCOMPARE(main->mdiArea()->activeSubWindow(), ChildWindow::frameOf(other));
    QTest::mouseClick(w->Picture1, Qt::RightButton, {}, QPoint(g.L + 1, g.M));
    QVERIFY(menu->isVisible());
    QCOMPARE(captions(), expected);
    QCOMPARE(main->mdiArea()->activeSubWindow(), ChildWindow::frameOf(w));
    menu->hide();
    main->menuItem(QStringLiteral("mnuPopOpt"))->trigger();
    QVERIFY(w->options());
    QVERIFY(!other->options());
}

void TestGraph::smallWindowAndShortSpan()
{
    // A file may hold a days-around value that leaves no day on either side:
    // the window then shows one day on each side.
    bio().DaysAround = -25;
    FGrph *w = openGraph();
    QCOMPARE(w->graphGeometry().N, 1);
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-1))));
    QCOMPARE(w->popUpCaptions(w->graphGeometry().x(w->graphGeometry().N)).first(),
             QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc)));
    const int32_t calcDay = DayCount(bio().BirthDate, serialFromDate(Calc));
    const FGrph::Geometry g = w->graphGeometry();
    QCOMPARE(w->popUpCaptions(g.x(1)).at(1), QStringLiteral("Fisico: %1").arg(ScaledValue(CycleValue(23, calcDay))));

    // Confirming 20 days moves the first day by the change from the stored value.
    w->Opt_Fatto(0, 2, {ColorBlue, ColorRed, ColorGreen, ColorYellow});
    const FGrph::Geometry g20 = w->graphGeometry();
    QCOMPARE(g20.N, 20);
    QCOMPARE(w->popUpCaptions(g20.x(g20.N)).at(1),
             QStringLiteral("Fisico: %1").arg(ScaledValue(CycleValue(23, calcDay))));

    // Far too small windows: no negative sizes, no failure; a window with
    // no room for its picture keeps the picture it had.
    w->setMinimumSize(0, 0);
    ChildWindow::frameOf(w)->setMinimumSize(0, 0);
    for (const QSize size : {QSize(20, 10), QSize(300, 1), QSize(0, 0), QSize(1, 300)}) {
        const QSize picture = w->Picture1->size();
        w->resize(size);
        w->Form_Resize();
        w->Aggiorna();
        const FGrph::Geometry t = w->graphGeometry();
        QVERIFY(w->Picture1->width() > 0 && w->Picture1->height() > 0);
        QVERIFY(t.L >= 0 && t.A >= 0 && t.S >= 0 && t.M >= 0);
        if (size.width() <= 1)
            QCOMPARE(w->Picture1->size(), picture);
        QVERIFY(w->popUpCaptions(t.L + 1).isEmpty() == !(t.L + 1 < t.right()));
    }
}

void TestGraph::hiddenWindowSizedForExport()
{
    // The export sizes the frame of a window that was never shown, then redraws.
    auto *w = new FGrph(*m_env->mainWindow());
    QMdiSubWindow *frame = m_env->mainWindow()->addChild(w);
    const QSize decoration = frame->size() - w->size();
    ChildWindow::moveOuter(w, QPoint(0, 0));
    ChildWindow::setOuterSize(w, QSize(1000, 700));
    w->SetCuEncI(false);
    w->Aggiorna();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->size(), QSize(1000, 700) - decoration);
    // Margins of a fortieth of the outer size; three fifths of what is left
    // under the top margin for the picture.
    const int u = RoundHalfEven((700 - 2 * 18 - 200 / 15.0) / 5);
    QCOMPARE(w->Picture1->geometry(), QRect(25, 18, w->width() - 50, 3 * u));
    QCOMPARE(w->Picture1->image().size(), w->Picture1->size());
    const WholeGeometry g = whole(w->graphGeometry());
    QCOMPARE(g.L, RoundHalfEven(w->Picture1->width() / 40.0));
    QCOMPARE(g.S, RoundHalfEven((w->Picture1->width() - 2.0 * g.L) / 40));
    // The bars cover most of the plot; without them only a few smoothed
    // label pixels happen to share their colours.
    const int area = w->Picture1->width() * w->Picture1->height();
    QVERIFY(barPixels(w->Picture1->image()) < area / 100);
    w->SetCuEncI(true);
    w->Aggiorna();
    QVERIFY(barPixels(w->Picture1->image()) > area / 2);
}

void TestGraph::manyDays_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("documented");
    const QSize design(640, 440);
    QTest::newRow("design, 20") << design << 20 << true;
    QTest::newRow("design, 22") << design << 22 << true;
    QTest::newRow("design, 23") << design << 23 << false;
    QTest::newRow("design, 83") << design << 83 << true;
    QTest::newRow("design, 200") << design << 200 << true;
    QTest::newRow("design, 600") << design << 600 << false;
    QTest::newRow("design, 2000") << design << 2000 << false;
    QTest::newRow("700 wide, 20") << QSize(690, 470) << 20 << false;
    QTest::newRow("full HD, 800") << QSize(1920, 1080) << 800 << true;
    QTest::newRow("full HD, 32787") << QSize(1920, 1080) << 32787 << false;
}

// However many days: the plot stays inside the picture, the days fill it
// where the documented width does not fit, grid lines and labels are thinned
// so labels never touch, the curves still show and the right click maps the
// pointer to the day under it.
void TestGraph::manyDays()
{
    QFETCH(QSize, client);
    QFETCH(int, n);
    QFETCH(bool, documented);
    bio().DaysAround = int16_t(n - 20);
    FGrph *w = openGraph();
    ChildWindow::setOuterSize(w, client + ChildWindow::decoration(w));
    w->Aggiorna();
    const FGrph::Geometry g = w->graphGeometry();
    const int width = w->Picture1->width();
    QCOMPARE(g.N, n);
    QCOMPARE(g.L, RoundHalfEven(width / 40.0));
    const int rounded = RoundHalfEven((width - 2.0 * g.L) / (2 * n));
    if (documented)
        QCOMPARE(g.S, double(rounded));
    else
        QCOMPARE(g.S, (width - 2.0 * g.L) / (2 * n));
    QVERIFY(g.right() <= width - 1);

    const QImage image = w->Picture1->image();
    // The last grid line, the plot's right edge, is drawn.
    QVERIFY(image.pixel(int(g.right()), g.M - g.A / 2) != White);
    const CurveGridSteps steps = curveGridSteps(g, w->Picture1->TextWidth(QStringLiteral("00")));
    QVERIFY(steps.labels * g.S >= w->Picture1->TextWidth(QStringLiteral("00")) + 1);
    QVERIFY(steps.lines * g.S >= 4);
    QCOMPARE(steps.labels % steps.lines, 0);
    if (g.S >= 4)
        QCOMPARE(steps.lines, 1);

    // Each curve colour covers a good part of the plot's columns.
    const auto columnsWith = [&](QRgb colour) {
        int columns = 0;
        for (int x = g.L; x < int(g.right()); ++x) {
            bool found = false;
            for (int y = g.M - g.A; y <= g.M + g.A && !found; ++y)
                found = image.pixel(x, y) == colour;
            columns += found;
        }
        return columns;
    };
    const int plotColumns = int(g.right()) - g.L;
    // The bars fill what the curves leave of the plot (narrower days mix
    // their cells' colours, and the curves leave little).
    if (g.S >= 1)
        QVERIFY(barPixels(image) > plotColumns * g.A / 4);
    // No column inside the plot shows the background: the grid lines lie on
    // the columns the bars leave free, whether the day width is whole or not.
    for (int y : {g.M - g.A / 2, g.M + g.A / 2}) {
        for (int x = g.L; x <= int(g.right()); ++x)
            QVERIFY2(image.pixel(x, y) != White, qPrintable(QStringLiteral("x %1, y %2").arg(x).arg(y)));
    }
    for (QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)})
        QVERIFY2(columnsWith(colour) > plotColumns / 5, qPrintable(QString::number(colour, 16)));

    // The pointer at a day's x names that day; the calculation date is day N.
    const DaySerial first = bio().CalcDate - n;
    for (int j : {1, n / 2, n, 2 * n - 1}) {
        const double x = std::clamp(std::round(g.x(j)), g.L + 1.0, std::ceil(g.right()) - 1);
        const int day = RoundHalfEven((x - g.L) / g.S);
        QCOMPARE(w->popUpCaptions(int(x)).value(0), QStringLiteral("Giorno ") + shortDate(first + day));
    }
    QCOMPARE(w->popUpCaptions(RoundHalfEven(g.x(n))).value(0),
             QStringLiteral("Giorno ") + shortDate(bio().CalcDate));
    QVERIFY(w->popUpCaptions(g.L).isEmpty());
    QVERIFY(w->popUpCaptions(int(std::ceil(g.right()))).isEmpty());
}

void TestGraph::minimumSizeFitsTheLayout()
{
    FGrph *w = openGraph();
    const QSize decoration = ChildWindow::decoration(w);
    const QSize minimum = FGrph::layoutMinimum(decoration);
    QCOMPARE(w->minimumSize(), minimum);
    QVERIFY(std::abs(minimum.width() - 585) <= 10);
    QVERIFY(std::abs(minimum.height() - 418) <= 25);

    // At the minimum the date boxes stand side by side above the frames; one
    // pixel less in either direction and they would not.
    const auto fits = [&](const QSize &client) {
        ChildWindow::setOuterSize(w, client + decoration);
        w->Form_Resize();
        const QRect dates[3] = {w->Text2->geometry(), w->Text1->geometry(), w->Text3->geometry()};
        const bool apart = dates[0].right() < dates[1].left() && dates[1].right() < dates[2].left()
                           && dates[0].left() >= 0;
        const bool above = dates[0].bottom() < w->Frame1->y() && dates[0].bottom() < w->Frame2->y();
        return apart && above && !w->Frame1->geometry().intersects(w->Frame2->geometry());
    };
    w->setMinimumSize(0, 0);
    ChildWindow::frameOf(w)->setMinimumSize(0, 0);
    QVERIFY(fits(minimum));
    QVERIFY(fits(minimum + QSize(300, 200)));
    QVERIFY(!fits(minimum - QSize(1, 0)));
    QVERIFY(!fits(minimum - QSize(0, 1)));
}

// The same drawing over a group's means: the bars take the mean cycle values
// unrounded. Two members 14 days apart cancel each other's emotional cycle.
void TestGraph::groupBarsUnrounded()
{
    PictureBox picture;
    picture.setBounds(0, 0, 600, 300);
    const CurveGeometry g = CurveGeometry::forPicture(600, 300, 20);
    CurveGraphOptions options;
    options.visible = {false, false, false, false, true};
    options.indexPosition = 0;
    DrawCurveGraph(&picture, g, options, GroupCurveDays({1000, 1014}, g.N));
    const QImage image = picture.image();
    QSet<int> reds;
    for (int i = 0; i < 2 * g.N; ++i) {
        const QRgb c = image.pixel(RoundHalfEven(g.x(i) + g.S / 2), g.M - g.A / 2);
        // A mean of 0 gives 127.5, 128 to even; the sums' last bits decide.
        QVERIFY(qGreen(c) == 127 || qGreen(c) == 128);
        QVERIFY(qRed(c) >= 115 && qRed(c) <= 140);
        reds.insert(qRed(c));
    }
    QVERIFY(reds.size() > 3);

    // Without margins, from a window's outer size in twips: the top of the
    // plot on the first row, the last day on the last column when the
    // documented width does not fit.
    const CurveGeometry outer = CurveGeometry::forOuterSize(4680, 3195, 15, 15, 20, 304);
    QCOMPARE(outer.L, 0);
    QCOMPARE(outer.A, RoundHalfEven((3195 - 400) / 2 / 15.0));
    QCOMPARE(outer.M, outer.A);
    QCOMPARE(outer.S, 303.0 / 40);
    QCOMPARE(CurveGeometry::forOuterSize(4680, 3195, 15, 15, 20, 340).S, 8.0);
}

// --- controls ----------------------------------------------------------------

void TestGraph::checkBoxWaitsForAggiorna()
{
    FGrph *w = openGraph();
    const QImage before = w->Picture1->image();
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, w->Check1->height() / 2));
    QVERIFY(!w->Check1->isChecked());
    QCOMPARE(w->Picture1->image(), before);
    QCOMPARE(w->Text4->toPlainText(),
             QStringLiteral("--> La curva fisica rappresenta lo stato fisico della persona in esame.\n\n"
                            "--> Perchè i cambiamenti diventino definitivi nel grafico occorre premere "
                            "il tasto Aggiorna."));

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->Picture1->image() != before);
    QVERIFY(w->Text4->toPlainText().startsWith(QStringLiteral("--> La finestra grafico")));

    // Back on: the same picture as at the start.
    w->Check1->click();
    w->Aggiorna();
    QCOMPARE(w->Picture1->image(), before);
}

void TestGraph::setCuEncIKeepsCheck5()
{
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    // A bar pixel of the cell after the calculation date, clear of the curves
    // at the bottom edge of the plot.
    const QPoint bar(g.L + g.N * g.S + g.S / 2, g.M + g.A - 3);
    const auto barShown = [&] { return qRed(w->Picture1->image().pixel(bar)) != 255; };
    QVERIFY(w->Check5->isChecked());
    QVERIFY(barShown());

    w->SetCuEncI(false);
    QVERIFY(barShown());
    w->Aggiorna();
    QVERIFY(!barShown());
    QVERIFY(w->Check5->isChecked());

    w->SetCuEncI(true);
    w->Aggiorna();
    QVERIFY(barShown());
    QVERIFY(w->Check5->isChecked());
}

void TestGraph::largerDaysAround()
{
    FGrph *w = openGraph();
    w->SetOptions();
    FGrOpt *dialog = w->options();
    QVERIFY(dialog);
    dialog->Text1->setText(QStringLiteral("28"));
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QVERIFY(!w->options());

    const WholeGeometry g = whole(w->graphGeometry());
    QCOMPARE(g.N, 28);
    QCOMPARE(w->Text1->text(), longDate(serialFromDate(Calc)));
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-28))));
    QCOMPARE(w->Text3->text(), longDate(serialFromDate(Calc.addDays(28))));

    // The calculation-date line is still the middle one and still carries
    // the calculation date's values.
    bio().CurveVisible = {false, false, false, false, false};
    w->SetCuEncI(false);
    for (QCheckBox *box : {w->Check1, w->Check2, w->Check3, w->Check4})
        box->setChecked(false);
    w->Aggiorna();
    const auto lines = linesOnRow(w->Picture1->image(), g.M - g.A / 2);
    QVERIFY(g.L + 2 * g.N * g.S < w->Picture1->width());
    QCOMPARE(lines.size(), 57);
    QCOMPARE(lines[28].second, Black);
    const int32_t calcDay = DayCount(bio().BirthDate, serialFromDate(Calc));
    QCOMPARE(w->popUpCaptions(g.L + g.N * g.S),
             QStringList({QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc)),
                          QStringLiteral("Fisico: %1").arg(ScaledValue(CycleValue(23, calcDay))),
                          QStringLiteral("Emotivo: %1").arg(ScaledValue(CycleValue(28, calcDay))),
                          QStringLiteral("Intellettivo: %1").arg(ScaledValue(CycleValue(33, calcDay))),
                          QStringLiteral("Media: %1").arg(ScaledValue(CycleAverage(calcDay)))}));
}

void TestGraph::optionsDialogOfTheWindow()
{
    FGrph *w = openGraph();
    w->SetOptions();
    FGrOpt *dialog = w->options();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Opzioni per il Grafico di Anna"));
    QCOMPARE(dialog->Text1->text(), QStringLiteral("20"));
    QCOMPARE(dialog->Combo1->currentText(), QStringLiteral("Centro"));
    w->SetOptions();
    QCOMPARE(w->options(), dialog);
    QCOMPARE(m_env->mainWindow()->findChildren<FGrOpt *>().size(), 1);

    // The dialog's colours reach the check boxes when confirmed.
    m_env->prompts().answerColor(rgbColor(10, 20, 30));
    QTest::mouseClick(dialog->Picture1[3], Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
    QVERIFY(!w->options());
    QCOMPARE(w->Check4->palette().color(QPalette::Window), QColor(10, 20, 30));
    QCOMPARE(bio().CurveColors[3], rgbColor(10, 20, 30));

    // Closing the window closes its open dialog without confirming it.
    w->SetOptions();
    dialog = w->options();
    QVERIFY(dialog && dialog != nullptr);
    QSignalSpy fatto(dialog, &FGrOpt::Fatto);
    bio().BioModified = false;
    QVERIFY(ChildWindow::close(w));
    QVERIFY(!ChildWindow::isOpen(dialog));
    QCOMPARE(fatto.count(), 0);
    QVERIFY(!bio().BioModified);
}

// --- options dialog ----------------------------------------------------------

void TestGraph::daysAroundParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message");
    const QString small = QStringLiteral("Valore di giorni attorno alla data di calcolo troppo piccola.\r\n"
                                         "Il valore sarà reimpostato ad 1");
    const QString large = QStringLiteral("Valore di giorni attorno alla data di calcolo troppo grande.\r\n"
                                         "Il valore precedente sarà mantenuto");
    QTest::newRow("25") << "25" << 5 << QString();
    QTest::newRow("1") << "1" << -19 << QString();
    QTest::newRow("leading blanks") << "  7" << -13 << QString();
    QTest::newRow("12abc") << "12abc" << -8 << QString();
    QTest::newRow("2.5 to even") << "2.5" << -18 << QString();
    QTest::newRow("3.5 to even") << "3.5" << -16 << QString();
    QTest::newRow("plus sign") << "+21" << 1 << QString();
    QTest::newRow("0.5 to even") << "0.5" << -19 << small;
    QTest::newRow("empty") << "" << -19 << small;
    QTest::newRow("0") << "0" << -19 << small;
    QTest::newRow("-3") << "-3" << -19 << small;
    QTest::newRow("letters") << "abc" << -19 << small;
    QTest::newRow("huge negative") << "-99999999999999999999" << -19 << small;
    QTest::newRow("largest") << "32787" << 32767 << QString();
    QTest::newRow("too large") << "32788" << 4 << large;
    QTest::newRow("huge") << "1" + QString(30, QLatin1Char('0')) << 4 << large;
}

void TestGraph::daysAroundParsing()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(QString, message);
    bio().DaysAround = 4;
    FGrOpt *dialog = openDialog(4);
    QCOMPARE(dialog->Text1->text(), QStringLiteral("24"));
    QSignalSpy fatto(dialog, &FGrOpt::Fatto);
    dialog->Text1->setText(text);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);

    QCOMPARE(m_env->prompts().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(m_env->prompts().titles(), QStringList{QStringLiteral("Ondara")});
    QCOMPARE(bio().DaysAround, int16_t(stored));
    QVERIFY(bio().BioModified);
    QCOMPARE(fatto.count(), 1);
    QCOMPARE(fatto.at(0).at(0).value<int16_t>(), int16_t(stored));
    QVERIFY(!ChildWindow::isOpen(dialog));
}

void TestGraph::confirmWithSystemOpen()
{
    bio().SystemOpen = true;
    const BiorhythmState before = bio();
    FGrOpt *dialog = openDialog();
    QSignalSpy fatto(dialog, &FGrOpt::Fatto);
    m_env->prompts().answerColor(rgbColor(1, 2, 3));
    QTest::mouseClick(dialog->Picture1[0], Qt::LeftButton, {}, QPoint(2, 2));
    dialog->Text1->setText(QStringLiteral("25"));
    QTest::keyClick(dialog->Combo1, Qt::Key_Up);
    QCOMPARE(dialog->Combo1->currentText(), QStringLiteral("Alto"));
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);

    QCOMPARE(bio().CurveColors, before.CurveColors);
    QCOMPARE(bio().DaysAround, before.DaysAround);
    QCOMPARE(bio().IndexPosition, before.IndexPosition);
    QVERIFY(!bio().BioModified);
    QCOMPARE(fatto.count(), 1);
    QCOMPARE(fatto.at(0).at(0).value<int16_t>(), int16_t(5));
    QCOMPARE(fatto.at(0).at(1).value<uint8_t>(), uint8_t(1));
    const auto colors = fatto.at(0).at(2).value<std::array<StoredColor, 4>>();
    QCOMPARE(colors[0], rgbColor(1, 2, 3));
    QCOMPARE(colors[1], ColorRed);
}

void TestGraph::nothingWritten_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("cancel after a colour") << 0;
    QTest::newRow("close box after a colour") << 1;
    QTest::newRow("defaults then cancel") << 2;
}

void TestGraph::nothingWritten()
{
    QFETCH(int, action);
    bio().CurveColors = {rgbColor(9, 9, 9), rgbColor(8, 8, 8), rgbColor(7, 7, 7), rgbColor(6, 6, 6), 0};
    bio().DaysAround = 10;
    bio().IndexPosition = 3;
    const BiorhythmState before = bio();
    auto *dialog = new FGrOpt;
    dialog->SetOptVal(10, 3, bio().CurveColors.data());
    m_env->mainWindow()->addChild(dialog, true);
    dialog->show();
    QSignalSpy fatto(dialog, &FGrOpt::Fatto);
    dialog->Text1->setText(QStringLiteral("3"));

    if (action == 2) {
        QTest::mouseClick(dialog->Command3, Qt::LeftButton);
        QCOMPARE(dialog->Text1->text(), QStringLiteral("20"));
        QCOMPARE(dialog->Combo1->currentIndex(), 2);
        QCOMPARE(dialog->Picture1[0]->image().pixel(1, 1), qRgb(0, 0, 255));
        QCOMPARE(dialog->Picture1[3]->image().pixel(1, 1), qRgb(255, 255, 0));
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    } else {
        m_env->prompts().answerColor(rgbColor(200, 100, 50));
        QTest::mouseClick(dialog->Picture1[2], Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(dialog->Picture1[2]->image().pixel(1, 1), qRgb(200, 100, 50));
        if (action == 0)
            QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        else
            ChildWindow::frameOf(dialog)->close();
    }
    QVERIFY(!ChildWindow::isOpen(dialog));
    QCOMPARE(fatto.count(), 0);
    QCOMPARE(bio().CurveColors, before.CurveColors);
    QCOMPARE(bio().DaysAround, before.DaysAround);
    QCOMPARE(bio().IndexPosition, before.IndexPosition);
    QVERIFY(!bio().BioModified);
    QVERIFY(m_env->prompts().texts().isEmpty());
}

void TestGraph::colourAndPositionConfirmed()
{
    FGrOpt *dialog = openDialog();
    // A cancelled colour dialog keeps the swatch; the chooser starts from it.
    m_env->prompts().answerColor(std::nullopt);
    QTest::mouseClick(dialog->Picture1[1], Qt::LeftButton, {}, QPoint(2, 2));
    m_env->prompts().answerColor(rgbColor(0, 128, 255));
    QTest::mouseClick(dialog->Picture1[2], Qt::LeftButton, {}, QPoint(2, 2));
    const auto &shown = m_env->prompts().shown();
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown[0].title, QStringLiteral("Scegli il colore"));
    QCOMPARE(shown[0].extra, QString::number(ColorRed));
    QCOMPARE(shown[1].extra, QString::number(ColorGreen));

    // The position is the picked item's index.
    QTest::keyClick(dialog->Combo1, Qt::Key_Down);
    QCOMPARE(dialog->Combo1->currentText(), QStringLiteral("Basso"));
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    QCOMPARE(m_env->helpRequests(), QStringList{QStringLiteral("Ondara.qch::/2person.html")});
    QVERIFY(ChildWindow::isOpen(dialog));

    QTest::keyClick(dialog->Combo1, Qt::Key_Enter);
    QVERIFY(!ChildWindow::isOpen(dialog));
    QCOMPARE(bio().CurveColors[1], ColorRed);
    QCOMPARE(bio().CurveColors[2], rgbColor(0, 128, 255));
    QCOMPARE(bio().IndexPosition, uint8_t(3));
    QCOMPARE(bio().DaysAround, int16_t(0));
    QVERIFY(bio().BioModified);
}

void TestGraph::positionOutsideTheList()
{
    FGrOpt *dialog = openDialog(0, 7);
    QCOMPARE(dialog->Combo1->currentIndex(), -1);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(bio().IndexPosition, uint8_t(7));

    // A graph with such a position writes its labels at the bottom.
    bio().CurveVisible = {false, false, false, false, false};
    FGrph *w = openGraph();
    const WholeGeometry g = whole(w->graphGeometry());
    const int h = RoundHalfEven(w->Picture1->TextHeight(QStringLiteral("0")));
    QVERIFY(darkPixels(w->Picture1->image(), g.L + 2, g.M + g.A - h + 1, g.L + g.S - 1, g.M + g.A - 2) > 0);

    // Picking an item replaces it.
    dialog = openDialog(0, 7);
    QTest::keyClick(dialog->Combo1, Qt::Key_Down);
    QCOMPARE(dialog->Combo1->currentIndex(), 0);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(bio().IndexPosition, uint8_t(0));
}

// --- zoom and move -------------------------------------------------------------

void TestGraph::zoom_data()
{
    QTest::addColumn<QString>("steps"); // w/W: a wheel notch in/out, h: half a notch, +/-: Ctrl keys
    QTest::addColumn<int>("halfSpan");
    QTest::newRow("one notch in") << "w" << 16;
    QTest::newRow("one notch out") << "W" << 25;
    QTest::newRow("two half notches") << "hh" << 16;
    QTest::newRow("half a notch") << "h" << 20;
    QTest::newRow("Ctrl +") << "+" << 16;
    QTest::newRow("Ctrl -") << "--" << 31;
    QTest::newRow("in and back out") << "www+WWWW" << 20;
    QTest::newRow("down to one day") << "wwwwwwwwww" << 1;
}

void TestGraph::zoom()
{
    QFETCH(QString, steps);
    QFETCH(int, halfSpan);
    FGrph *w = openGraph();
    bio().BioModified = false;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'w': wheel(w->Picture1, 120); break;
        case 'W': wheel(w->Picture1, -120); break;
        case 'h': wheel(w->Picture1, 60); break;
        case '+': key(w->Picture1, Qt::Key_Plus, Qt::ControlModifier); break;
        case '-': key(w->Picture1, Qt::Key_Minus, Qt::ControlModifier); break;
        }
    }
    QCOMPARE(w->graphGeometry().N, halfSpan);
    QCOMPARE(w->graphGeometry().calcIndex(), halfSpan);
    QCOMPARE(w->firstDrawnDay(), DayCount(bio().BirthDate, serialFromDate(Calc.addDays(-halfSpan))));
    QCOMPARE(w->Text1->text(), longDate(serialFromDate(Calc)));
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-halfSpan))));
    QCOMPARE(w->Text3->text(), longDate(serialFromDate(Calc.addDays(halfSpan))));
    // The first and the central day under the pointer, as the menu shows them.
    const FGrph::Geometry &g = w->graphGeometry();
    QCOMPARE(w->popUpCaptions(RoundHalfEven(g.x(0) + g.S / 4) + 1).first(),
             QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc.addDays(-halfSpan))));
    QCOMPARE(w->popUpCaptions(RoundHalfEven(g.x(g.N))).first(),
             QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc)));
    // Looking changes nothing of the biorhythm.
    QCOMPARE(bio().DaysAround, int16_t(0));
    QCOMPARE(bio().CalcDate, serialFromDate(Calc));
    QVERIFY(!bio().BioModified);
}

void TestGraph::zoomLimits()
{
    FGrph *w = openGraph();
    for (int i = 0; i < 30; ++i)
        wheel(w->Picture1, 120);
    QCOMPARE(w->graphGeometry().N, 1);
    for (int i = 0; i < 80; ++i)
        wheel(w->Picture1, -120);
    // The most the options accept: 32767 + 20 days on each side.
    QCOMPARE(w->graphGeometry().N, 32787);
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-32787))));
    const QImage picture = w->Picture1->image();
    // The calculation-date line is still drawn in the middle, with the plot
    // within the picture.
    const FGrph::Geometry &g = w->graphGeometry();
    QVERIFY(g.right() <= w->Picture1->width() - 1);
    QCOMPARE(picture.pixel(RoundHalfEven(g.x(g.N)), g.M - g.A / 2), Black);
    key(w->Picture1, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w->graphGeometry().N, 32787);

    // A window opened with the largest days around cannot zoom out further,
    // and one with a single day cannot zoom in.
    for (const int16_t daysAround : {int16_t(32767), int16_t(-19)}) {
        bio().DaysAround = daysAround;
        FGrph *other = openGraph();
        const int n = daysAround + 20;
        wheel(other->Picture1, n == 1 ? 120 : -120);
        QCOMPARE(other->graphGeometry().N, n);
        wheel(other->Picture1, n == 1 ? -120 : 120);
        QVERIFY(other->graphGeometry().N != n);
    }
}

void TestGraph::dragMovesThePeriod()
{
    FGrph *w = openGraph();
    bio().BioModified = false;
    const WholeGeometry g = whole(w->graphGeometry());
    QVERIFY(g.S >= 4);
    const int32_t calcDay = DayCount(bio().BirthDate, serialFromDate(Calc));

    // Three days to the right: the period shows three days earlier.
    drag(w->Picture1, g.L + 10 * g.S, 3 * g.S);
    QCOMPARE(w->view()->pan(), -3);
    QCOMPARE(w->graphGeometry().calcIndex(), 23);
    QCOMPARE(w->firstDrawnDay(), calcDay - 23);
    QCOMPARE(w->Text1->text(), longDate(serialFromDate(Calc)));
    QCOMPARE(w->Text2->text(), longDate(serialFromDate(Calc.addDays(-23))));
    QCOMPARE(w->Text3->text(), longDate(serialFromDate(Calc.addDays(17))));
    // The right click shows the day under the pointer in the moved period.
    QCOMPARE(w->popUpCaptions(g.L + 1),
             QStringList({QStringLiteral("Giorno ") + shortDate(serialFromDate(Calc.addDays(-23))),
                          QStringLiteral("Fisico: %1").arg(ScaledValue(CycleValue(23, calcDay - 23))),
                          QStringLiteral("Emotivo: %1").arg(ScaledValue(CycleValue(28, calcDay - 23))),
                          QStringLiteral("Intellettivo: %1").arg(ScaledValue(CycleValue(33, calcDay - 23))),
                          QStringLiteral("Media: %1").arg(ScaledValue(CycleAverage(calcDay - 23)))}));
    // The calculation-date line moved with its day.
    const QImage moved = w->Picture1->image();
    // The days kept from before the move draw what all days computed afresh draw.
    PictureBox fresh;
    fresh.setBounds(0, 0, w->Picture1->width(), w->Picture1->height());
    fresh.setBackColor(w->Picture1->BackColor);
    fresh.setDrawFont(w->Picture1->drawFont());
    CurveGraphOptions options;
    options.visible = bio().CurveVisible;
    options.firstDate = serialFromDate(Calc.addDays(-23));
    DrawCurveGraph(&fresh, w->graphGeometry(), options,
                   curveDays(PersonCurves(calcDay - 23), w->graphGeometry().N));
    QCOMPARE(fresh.image(), moved);
    QCOMPARE(moved.pixel(g.L + 23 * g.S, g.M - g.A / 2), Black);
    QVERIFY(moved.pixel(g.L + 20 * g.S, g.M - g.A / 2) != Black);

    // Far into the future: the calculation date leaves the picture, no line
    // is black but the outer two.
    drag(w->Picture1, g.L + 30 * g.S, -30 * g.S);
    QCOMPARE(w->view()->pan(), 27);
    QCOMPARE(w->graphGeometry().calcIndex(), -7);
    bio().CurveVisible = {false, false, false, false, false};
    for (QCheckBox *box : {w->Check1, w->Check2, w->Check3, w->Check4, w->Check5})
        box->setChecked(false);
    w->Aggiorna();
    const auto lines = linesOnRow(w->Picture1->image(), g.M - g.A / 2);
    QCOMPARE(lines.size(), 41);
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const auto &l) { return l.second == Black; }), 0);

    // A double click, and Home, bring the period back.
    QTest::mouseDClick(w->Picture1, Qt::LeftButton, {}, QPoint(g.L + 5 * g.S, g.M));
    QCOMPARE(w->view()->pan(), 0);
    QCOMPARE(w->firstDrawnDay(), calcDay - 20);
    wheel(w->Picture1, 120);
    drag(w->Picture1, g.L + 5 * g.S, 40);
    QVERIFY(!w->view()->atHome());
    key(w->Picture1, Qt::Key_Home, Qt::NoModifier);
    QVERIFY(w->view()->atHome());
    QCOMPARE(w->graphGeometry().N, 20);
    QCOMPARE(bio().CalcDate, serialFromDate(Calc));
    QVERIFY(!bio().BioModified);
}

void TestGraph::homeRedrawsTheSamePicture()
{
    for (const bool bars : {false, true}) {
        bio().CurveVisible[4] = bars;
        FGrph *w = openGraph();
        const QImage documented = w->Picture1->image();
        const WholeGeometry g = whole(w->graphGeometry());
        QCOMPARE(g.N, 20);
        wheel(w->Picture1, -360);
        drag(w->Picture1, 100, 57);
        QVERIFY(w->Picture1->image() != documented);
        key(w->Picture1, Qt::Key_Home, Qt::NoModifier);
        QCOMPARE(w->Picture1->image(), documented);
        // Zooming out and back in is the documented picture too.
        wheel(w->Picture1, -120);
        wheel(w->Picture1, 120);
        QCOMPARE(w->Picture1->image(), documented);
        // The export pictures the window's own days however it was left.
        wheel(w->Picture1, 240);
        w->resetView();
        w->Aggiorna();
        QCOMPARE(w->Picture1->image(), documented);
        ChildWindow::close(w);
    }
}

void TestGraph::dayToolTip()
{
    FGrph *w = openGraph();
    const auto check = [w] {
        const FGrph::Geometry &g = w->graphGeometry();
        for (int i : {0, 1, g.N, 2 * g.N - 1, 2 * g.N}) {
            const int x = std::clamp(RoundHalfEven(g.x(i)), g.L + 1, int(g.right()) - 1);
            const QStringList captions = w->popUpCaptions(x);
            QCOMPARE(captions.size(), 5);
            QCOMPARE(w->dayToolTip(x), captions.join(QLatin1Char('\n')));
            QCOMPARE(toolTipAt(w->Picture1, x), captions.join(QLatin1Char('\n')));
        }
    };
    check();
    wheel(w->Picture1, -480);
    drag(w->Picture1, 200, -90);
    QVERIFY(w->view()->pan() > 0);
    check();
    // Off the plot the picture's own tip.
    QCOMPARE(w->dayToolTip(w->graphGeometry().L), QString());
    QCOMPARE(toolTipAt(w->Picture1, 1), QStringLiteral("Finestra del grafico"));
    QCOMPARE(w->Picture1->toolTip(), QStringLiteral("Finestra del grafico"));
}

void TestGraph::zoomConfirmedInTheOptions()
{
    FGrph *w = openGraph();
    bio().BioModified = false;
    wheel(w->Picture1, 120);
    drag(w->Picture1, 100, -40);
    const int pan = w->view()->pan();
    QVERIFY(pan > 0);

    // The dialog proposes the zoomed days; cancelled, nothing is kept anywhere.
    w->SetOptions();
    QCOMPARE(w->options()->Text1->text(), QStringLiteral("16"));
    QTest::mouseClick(w->options()->Command2, Qt::LeftButton);
    QVERIFY(!w->options());
    QCOMPARE(bio().DaysAround, int16_t(0));
    QVERIFY(!bio().BioModified);
    QCOMPARE(w->graphGeometry().N, 16);
    key(w->Picture1, Qt::Key_Home, Qt::NoModifier);
    QCOMPARE(w->graphGeometry().N, 20);

    // Confirmed, the zoomed days become the window's own and the options'.
    wheel(w->Picture1, 120);
    drag(w->Picture1, 100, -40);
    w->SetOptions();
    QCOMPARE(w->options()->Text1->text(), QStringLiteral("16"));
    QTest::mouseClick(w->options()->Command1, Qt::LeftButton);
    QCOMPARE(bio().DaysAround, int16_t(-4));
    QVERIFY(bio().BioModified);
    QCOMPARE(w->view()->home(), 16);
    QCOMPARE(w->view()->pan(), pan);
    key(w->Picture1, Qt::Key_Home, Qt::NoModifier);
    QCOMPARE(w->graphGeometry().N, 16);
    QCOMPARE(w->firstDrawnDay(), DayCount(bio().BirthDate, serialFromDate(Calc.addDays(-16))));
    // At home the dialog proposes the window's own value.
    w->SetOptions();
    QCOMPARE(w->options()->Text1->text(), QStringLiteral("16"));
}

// --- the secondary cycles -----------------------------------------------------

namespace {

SecondaryCycles::Choice onlyCycle(int k)
{
    SecondaryCycles::Choice c{};
    c[size_t(k)] = true;
    return c;
}

const SecondaryCycles::Choice AllSecondary{true, true, true, true};

// Every widget of the window with its place, for a window that must look
// the same: the documented controls stay where they were.
QList<QPair<QString, QRect>> placesOf(const QWidget *w)
{
    QList<QPair<QString, QRect>> out;
    for (const QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible())
            out.append({c->objectName() + QLatin1Char(':') + QLatin1String(c->metaObject()->className()), c->geometry()});
    return out;
}

} // namespace

void TestGraph::secondaryOffLeavesTheWindowAsItWas()
{
    // A window that never saw the option stored: the documented picture.
    FGrph *before = openGraph();
    const QImage picture = before->Picture1->image();
    const QImage shown = before->Picture1->grab().toImage();
    const auto places = placesOf(before);
    QCOMPARE(before->secondaryCycles(), SecondaryCycles::Choice{});
    QVERIFY(!before->secondaryLayer()->isVisible() && !before->secondaryLegend()->isVisible());
    ChildWindow::close(before);

    // Stored off, as the dialog stores it: the same window, pixel for pixel.
    SecondaryCycles::setChosen(SecondaryCycles::Choice{});
    FGrph *off = openGraph();
    QCOMPARE(off->Picture1->image(), picture);
    QCOMPARE(off->Picture1->grab().toImage(), shown);
    QCOMPARE(placesOf(off), places);

    // On, the picture the export reads stays the documented one; only what
    // is shown over it changes, and nothing documented moves.
    SecondaryCycles::setChosen(AllSecondary);
    QVERIFY(off->secondaryLayer()->isVisible() && off->secondaryLegend()->isVisible());
    QCOMPARE(off->Picture1->image(), picture);
    QVERIFY(off->Picture1->grab().toImage() != shown);
    auto withLegend = placesOf(off);
    withLegend.removeIf([](const QPair<QString, QRect> &p) { return p.first.startsWith(QLatin1String("Secondary")); });
    QCOMPARE(withLegend, places);

    // Off again: as before.
    SecondaryCycles::setChosen(SecondaryCycles::Choice{});
    QCOMPARE(off->Picture1->image(), picture);
    QCOMPARE(off->Picture1->grab().toImage(), shown);
    QCOMPARE(placesOf(off), places);
}

void TestGraph::secondaryCurvePixels_data()
{
    QTest::addColumn<int>("cycle");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("notchesOut"); // 0: the documented days, 8: days narrower than a dash
    const int periods[] = {38, 43, 48, 53};
    for (int k = 0; k < 4; ++k)
        for (int notches : {0, 8})
            QTest::addRow("%d days, %s", periods[k], notches ? "columns" : "lines") << k << periods[k] << notches;
}

void TestGraph::secondaryCurvePixels()
{
    QFETCH(int, cycle);
    QFETCH(int, period);
    QFETCH(int, notchesOut);
    SecondaryCycles::setChosen(onlyCycle(cycle));
    FGrph *w = openGraph();
    for (int n = 0; n < notchesOut; ++n)
        wheel(w->Picture1, -120);
    const FGrph::Geometry &g = w->graphGeometry();
    QCOMPARE(g.S < 4, notchesOut > 0);
    const QImage image = w->Picture1->grab().toImage();
    const QRgb colour = SecondaryCycles::color(cycle).rgb();
    // The day count of day 0 from the dates alone.
    const int first = int(QDate(1981, 12, 25).daysTo(Calc)) - g.N;
    for (int i : {1, 2, 3, g.N / 2, g.N, g.N + 7, 2 * g.N - 1}) {
        const double value = std::sin(2 * M_PI * (first + i) / period);
        const double y = g.M - g.A * value;
        bool found = false;
        if (g.S < 4) {
            // The column of the day holds the rows the curve crosses there.
            found = image.pixel(int(std::floor(g.x(i))), RoundHalfEven(y)) == colour;
        } else {
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = image.pixel(RoundHalfEven(g.x(i)), RoundHalfEven(y) + dy) == colour;
        }
        QVERIFY2(found, qPrintable(QStringLiteral("day %1 at y %2").arg(i).arg(y)));
    }
    // One pixel thin: a column holds no more of the colour than the curve
    // rises or falls over one pixel of width, and a pixel more at each end.
    int pixels = 0;
    const int x = RoundHalfEven(g.x(g.N));
    for (int yy = 0; yy < image.height(); ++yy)
        pixels += image.pixel(x, yy) == colour;
    QVERIFY(pixels >= 1);
    QVERIFY(pixels <= int(std::ceil(g.A * 2 * M_PI / period / g.S)) + 2);
    // The other cycles are not drawn.
    for (int k = 0; k < 4; ++k)
        if (k != cycle)
            QCOMPARE(image.pixel(RoundHalfEven(g.x(g.N)), RoundHalfEven(g.M - g.A * std::sin(2 * M_PI * (first + g.N) / (38 + 5 * k)))) == SecondaryCycles::color(k).rgb(), false);
}

void TestGraph::secondaryColumnsWoven_data()
{
    QTest::addColumn<int>("daysAround");
    QTest::newRow("a few days a column") << 180;
    QTest::newRow("whole periods a column") << 4000;
    QTest::newRow("the most days") << 32767;
}

// All four on, days narrower than a pixel: each column as a straightforward
// painting gives it, every range in the order of the cycles with the
// column's own cycle (every fourth) painted last, over a transparent plot.
void TestGraph::secondaryColumnsWoven()
{
    QFETCH(int, daysAround);
    SecondaryCycles::setChosen(AllSecondary);
    bio().DaysAround = int16_t(daysAround);
    FGrph *w = openGraph();
    const FGrph::Geometry &g = w->graphGeometry();
    QVERIFY(g.S < 4);
    const QImage &layer = w->secondaryLayer()->columnImage();
    QVERIFY(!layer.isNull());
    QVERIFY(w->secondaryLayer()->polylines()[0].isEmpty());
    const int first = int(QDate(1981, 12, 25).daysTo(Calc)) - g.N;
    const int periods[] = {38, 43, 48, 53};
    // The values by the cycle formula itself: a rounding to the row at a
    // half pixel must come out the same.
    std::array<std::vector<ColumnRange>, 4> ranges;
    for (int k = 0; k < 4; ++k) {
        std::vector<double> ys;
        for (int i = 0; i <= 2 * g.N; ++i)
            ys.push_back(g.M - g.A * CycleValue(periods[k], first + i));
        ranges[size_t(k)] = PolylineColumnRanges(g.L, g.S, ys);
    }
    const int x0 = int(std::floor(g.x(0)));
    const int top = g.M - g.A - 1;
    QCOMPARE(layer.width(), int(ranges[0].size()));
    QCOMPARE(layer.height(), 2 * g.A + 3);
    int differing = 0;
    for (int q = 0; q < layer.width(); ++q) {
        std::vector<QRgb> column(size_t(layer.height()), 0);
        const int owner = ((x0 + q - g.L) % 4 + 4) % 4;
        for (int step = 1; step <= 4; ++step) {
            const int k = (owner + step) % 4;
            const ColumnRange &r = ranges[size_t(k)][size_t(q)];
            for (int y = RoundHalfEven(r.lo); y <= RoundHalfEven(r.hi); ++y)
                column[size_t(y - top)] = SecondaryCycles::color(k).rgba();
        }
        for (int y = 0; y < layer.height(); ++y)
            differing += layer.pixel(q, y) != column[size_t(y)];
    }
    QCOMPARE(differing, 0);
    // On the screen the layer's pixels lie over the picture where it says.
    const QImage shown = w->Picture1->grab().toImage();
    for (int q : {0, 1, 2, 3, layer.width() / 2, layer.width() - 1}) {
        const int y = RoundHalfEven(ranges[0][size_t(q)].lo);
        QCOMPARE(shown.pixel(x0 + q, y), layer.pixel(q, y - top));
    }
}

void TestGraph::secondaryLegendAndToolTip()
{
    SecondaryCycles::setChosen(SecondaryCycles::Choice{true, false, true, true});
    FGrph *w = openGraph();
    SecondaryLegend *legend = w->secondaryLegend();
    QVERIFY(legend->isVisible());
    QCOMPARE(legend->text(), QStringLiteral("Intuitivo (38), Consapevolezza (48), Spirituale (53)"));
    // Under the frames, inside the window, wide enough for its line.
    QVERIFY(legend->y() >= w->Frame1->geometry().bottom());
    QVERIFY(legend->y() >= w->Frame2->geometry().bottom());
    QVERIFY(legend->geometry().bottom() < w->height());
    QVERIFY(legend->width() >= legend->neededWidth());
    QVERIFY(legend->height() >= 8);
    const QImage drawn = legend->grab().toImage();
    // Each entry in its curve's colour (the text is smoothed: near it).
    const auto near = [&](int k) {
        const QColor c = SecondaryCycles::color(k);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor p = drawn.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 90)
                    return true;
            }
        return false;
    };
    for (int k : {0, 2, 3})
        QVERIFY2(near(k), qPrintable(SecondaryCycles::name(k)));
    QVERIFY(!near(1));

    // The day's tool tip: the menu's captions, then the chosen cycles; the
    // menu's captions stay five.
    const FGrph::Geometry &g = w->graphGeometry();
    const int first = int(QDate(1981, 12, 25).daysTo(Calc)) - g.N;
    for (int i : {1, g.N, 2 * g.N - 1}) {
        const int x = RoundHalfEven(g.x(i));
        const QStringList captions = w->popUpCaptions(x);
        QCOMPARE(captions.size(), 5);
        const auto scaled = [&](int period) {
            return QString::number(int(std::nearbyint(10 * std::sin(2 * M_PI * ((first + i) % period) / period))));
        };
        const QString expected = (captions + QStringList{QStringLiteral("Intuitivo: ") + scaled(38),
                                                         QStringLiteral("Consapevolezza: ") + scaled(48),
                                                         QStringLiteral("Spirituale: ") + scaled(53)})
                                     .join(QLatin1Char('\n'));
        QCOMPARE(w->dayToolTip(x), expected);
        QCOMPARE(toolTipAt(w->Picture1, x), expected);
    }
}

void TestGraph::secondaryDialogRedrawsAndIsKept()
{
    FGrph *w = openGraph();
    MDIForm1 *frame = m_env->mainWindow();
    QAction *item = frame->menuItem(QStringLiteral("mnuCicliSecondari"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Cicli secondari…"));
    // Right after the options item of the menu.
    const QList<QAction *> actions = frame->menu(QStringLiteral("mnuBioritmi"))->actions();
    QCOMPARE(actions.indexOf(item), actions.indexOf(frame->menuItem(QStringLiteral("mnuOpzioni"))) + 1);
    QVERIFY(item->isEnabled());

    // Cancelled, nothing changes; confirmed, the open window follows at once.
    item->trigger();
    auto *dialog = m_env->find<FCicliSec>(QStringLiteral("FCicliSec"));
    QVERIFY(dialog);
    QCOMPARE(dialog->Command1->text(), QStringLiteral("&Ok"));
    QCOMPARE(dialog->Command2->text(), QStringLiteral("&Annulla"));
    for (QCheckBox *box : dialog->Check)
        QVERIFY(!box->isChecked());
    dialog->Check[1]->setChecked(true);
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    QCOMPARE(SecondaryCycles::chosen(), SecondaryCycles::Choice{});
    QVERIFY(!w->secondaryLayer()->isVisible());

    item->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = m_env->find<FCicliSec>(QStringLiteral("FCicliSec"));
    QVERIFY(dialog);
    dialog->Check[1]->setChecked(true);
    dialog->Check[3]->setChecked(true);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    const SecondaryCycles::Choice chosen{false, true, false, true};
    QCOMPARE(SecondaryCycles::chosen(), chosen);
    QCOMPARE(w->secondaryCycles(), chosen);
    QVERIFY(w->secondaryLayer()->isVisible());
    QVERIFY(w->secondaryLayer()->polylines()[0].isEmpty());
    QCOMPARE(w->secondaryLayer()->polylines()[1].size(), 2 * w->graphGeometry().N + 1);
    QVERIFY(w->secondaryLegend()->isVisible());
    // The documented option stays as it was.
    QCOMPARE(Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart")), QStringLiteral("FALSE"));

    // A new start of the program finds the choice in the settings.
    m_env->startMainWindow();
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), Calc);
    FGrph *again = openGraph();
    QCOMPARE(again->secondaryCycles(), chosen);
    QVERIFY(again->secondaryLayer()->isVisible());
    m_env->mainWindow()->menuItem(QStringLiteral("mnuCicliSecondari"))->trigger();
    dialog = m_env->find<FCicliSec>(QStringLiteral("FCicliSec"));
    QVERIFY(dialog);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(dialog->Check[size_t(k)]->isChecked(), chosen[size_t(k)]);
}

QTEST_MAIN(TestGraph)
#include "test_graph.moc"
