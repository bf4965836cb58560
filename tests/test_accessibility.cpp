// What assistive technology reads of the windows: the names of the
// captioned controls and the names and descriptions of the pictures, which
// must say in words what the windows show.
#include "tests/testsupport.h"

#include "core/cycles.h"
#include "core/dates.h"
#include "core/systemmath.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "shell/mdiform1.h"
#include "system/fcomp.h"
#include "system/fgrphmed.h"
#include "system/fprevmed.h"
#include "system/fproj.h"
#include "system/fstatmed.h"
#include "views/describe.h"
#include "views/fgropt.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fstat.h"
#include "views/weekpicture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

void flushDeletes()
{
    // deleteLater only posts an event. Sending the posted events of this one type, for every
    // receiver, carries out the pending deletions now and leaves other queued events alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString accessibleText(QWidget *widget, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // A widget without an interface gives an empty text, so the comparison in the test fails
    // instead of the program crashing.
    return iface ? iface->text(which) : QString();
}

// The controls a user operates or reads a value from, and the images: each
// needs a name. (The picture boxes are plain widgets to accessibility; the
// tests of each picture check their names and descriptions.)
bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::Graphic:
        return true;
    default:
        // Other roles, such as containers and plain texts, are not reported themselves, but
        // collectUnnamed still walks their children.
        return false;
    }
}

// The text of the label a control is labelled by, if any.
QString labelledBy(QAccessibleInterface *iface)
{
    const auto labels = iface->relations(QAccessible::Label);
    // A relation is a pair of the related interface and the kind of relation; the name of the
    // first label found is taken as it is, with its colon if it has one.
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}
QString labelledBy(QWidget *widget)
{
    return labelledBy(QAccessible::queryAccessibleInterface(widget));
}

// Walks the accessible tree under a window and lists each visible control
// that needs a name and has none, as "window/objectName (role)". A label
// the control is labelled by counts: on Linux Qt names a combo box by its
// current item and gives its caption as that relation.
void collectUnnamed(QAccessibleInterface *iface, const QString &window, QStringList &unnamed, int depth = 0)
{
    // child() may return null, and the depth limit ends the walk should the tree ever lead back
    // into itself.
    if (!iface || !iface->isValid() || depth > 30)
        return;
    // Leaving here skips the whole subtree. A window must therefore be shown before it is checked,
    // or its controls would pass without being looked at.
    if (iface->state().invisible)
        return;
    if (needsName(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty()
        && labelledBy(iface).trimmed().isEmpty()) {
        // An interface need not stand for a QObject (an item of a list, for example); such an
        // element is reported as "?".
        const QObject *o = iface->object();
        unnamed << QStringLiteral("%1/%2 (role %3)")
                       .arg(window, o ? o->objectName() : QStringLiteral("?"))
                       .arg(int(iface->role()));
    }
    // The children are visited whether or not the element itself was reported, since a named list
    // or group can still hold unnamed controls.
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), window, unnamed, depth + 1);
}

QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), window->objectName(), unnamed);
    return unnamed;
}

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// no test sees the windows or the environment of the one before. A slot ending in _data supplies
// the rows for the test of the same name.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plainCaption_data();
    void plainCaption();
    void stateTexts_data();
    void stateTexts();
    void dayClasses_data();
    void dayClasses();

    void graphTellsTheStateWindowsValues();
    void weekChartTellsTheDrawnClasses();
    void stateBarsTellTheirValues();
    void systemPicturesTellTheirValues();
    void compatibilityTellsThePercentages();

    void everyControlOfTheBiorhythmWindowsHasAName();
    void everyControlOfTheSystemWindowsHasAName();

private:
    FProj *openSystemWith(const QList<std::pair<QString, DaySerial>> &members);
    std::unique_ptr<TestEnv> m_env;
};

void TestAccessibility::init()
{
    m_env = std::make_unique<TestEnv>();
    // The setting is written once the environment exists and before the main window starts, so it
    // is already in place when the start-up code runs.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    // Whatever prompts the start left behind are dropped, so the test begins with an empty record.
    m_env->prompts().clear();
}

void TestAccessibility::cleanup()
{
    m_env.reset();
    // Taking down the environment can post further deletions. They are carried out here, after the
    // reset, so that none of them runs in the middle of the next test.
    flushDeletes();
}

// Opens a system window in the main window and adds the members in the order given. The tests that
// follow rely on that order, for instance when they choose members by their position in a combo
// box.
FProj *TestAccessibility::openSystemWith(const QList<std::pair<QString, DaySerial>> &members)
{
    auto *w = new FProj(*m_env->mainWindow());
    m_env->mainWindow()->addChild(w, true);
    w->show();
    for (const auto &[name, birth] : members) {
        // Aggiungi receives only the name, so the birth date has to travel through the shared
        // state and must be set before each call.
        bio().BirthDate = birth;
        w->Aggiungi(name);
    }
    return w;
}

// --- the texts ---------------------------------------------------------------------

void TestAccessibility::plainCaption_data()
{
    // The rows fix the rules for turning a caption into a spoken name: a final colon goes, a
    // single ampersand goes, a doubled one becomes one, a line break becomes a space and outer
    // blanks are trimmed.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("colon") << "Nome:" << "Nome";
    QTest::newRow("mnemonic") << "&Imposta ad oggi" << "Imposta ad oggi";
    QTest::newRow("literal ampersand") << "&Legenda && Opzioni" << "Legenda & Opzioni";
    QTest::newRow("blanks") << " Critici " << "Critici";
    QTest::newRow("line break") << "Giorno attorno al quale\ncalcolare:" << "Giorno attorno al quale calcolare";
    QTest::newRow("empty") << "" << "";
}

void TestAccessibility::plainCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(Describe::plainCaption(caption), name);
}

void TestAccessibility::stateTexts_data()
{
    // Only the physical value varies between the rows; the other three are the same in every row
    // and are set in the test itself.
    QTest::addColumn<double>("today");
    QTest::addColumn<double>("previous");
    QTest::addColumn<QString>("physical");
    // The number is rounded half to even, as the state window shows it (so
    // -0.5 is 0); a value equal to the day before's is rising.
    QTest::newRow("rising") << 6.5 << 2.0 << "Stato fisico: 6, in crescita";
    // Half to even takes -7.5 to -8, just as it takes 6.5 to 6 in the row above. The direction
    // comes from the unrounded values: -7.5 is below -7.0, so it falls.
    QTest::newRow("falling") << -7.5 << -7.0 << "Stato fisico: -8, in calo";
    QTest::newRow("level") << 3.0 << 3.0 << "Stato fisico: 3, in crescita";
}

void TestAccessibility::stateTexts()
{
    QFETCH(double, today);
    QFETCH(double, previous);
    QFETCH(QString, physical);
    DayState state;
    // The order is physical, emotional, intellectual, mean. Against the day before, 1.4 is below
    // 2.0 and reads "1, in calo"; -0.5 is above -0.6 and reads "0, in crescita", without a minus
    // sign; 9.96 is above 9.0 and reads "10, in crescita".
    state.today = {today, 1.4, -0.5, 9.96};
    state.previous = {previous, 2.0, -0.6, 9.0};
    QCOMPARE(Describe::stateValue(state, 0), physical);
    QCOMPARE(Describe::stateValues(state),
             physical + ". Stato emotivo: 1, in calo. Stato intellettivo: 0, in crescita. Media: 10, in crescita.");
    QCOMPARE(Describe::graph("Anna", serial(1981, 12, 25), state),
             "Bioritmo di Anna, data di calcolo venerdì 25 dicembre 1981. " + Describe::stateValues(state));
}

void TestAccessibility::dayClasses_data()
{
    // The rows sit on both sides of each limit: 0.8 and above is "ottimo", -0.3 to 0.3 with both
    // ends included is "critico", and the rest is "stabile". The limits are not symmetrical, since
    // -1 is "stabile" while 1 is "ottimo".
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("0.8 optimal") << 0.8 << "ottimo";
    QTest::newRow("1 optimal") << 1.0 << "ottimo";
    QTest::newRow("0.79 stable") << 0.79 << "stabile";
    QTest::newRow("0.31 stable") << 0.31 << "stabile";
    QTest::newRow("0.3 critical") << 0.3 << "critico";
    QTest::newRow("0 critical") << 0.0 << "critico";
    QTest::newRow("-0.3 critical") << -0.3 << "critico";
    QTest::newRow("-0.31 stable") << -0.31 << "stabile";
    QTest::newRow("-1 stable") << -1.0 << "stabile";
}

void TestAccessibility::dayClasses()
{
    QFETCH(double, value);
    QFETCH(QString, name);
    QCOMPARE(Describe::dayClass(value), name);
}

// --- the pictures in the windows ---------------------------------------------------

void TestAccessibility::graphTellsTheStateWindowsValues()
{
    // The person is set before the windows are fetched, because the graph keeps the person and day
    // it was opened with, as the end of this test checks.
    setPerson(QStringLiteral("Anna Rossi"), QDate(1981, 12, 25), QDate(2024, 3, 15));
    Host *host = Host::instance();
    auto *graph = host->shared<FGrph>(Host::Shared::Graph);
    auto *stat = host->shared<FStat>(Host::Shared::Stat);
    QVERIFY(graph && stat);
    ChildWindow::bringToFront(graph);
    QCOMPARE(accessibleText(graph->Picture1, QAccessible::Name), QStringLiteral("Grafico del bioritmo"));
    const QString description = accessibleText(graph->Picture1, QAccessible::Description);
    QVERIFY2(description.startsWith(
                 QStringLiteral("Bioritmo di Anna Rossi, data di calcolo venerdì 15 marzo 2024. ")),
             qPrintable(description));
    // Each value as the state window's box shows it.
    const char *const captions[] = {"Stato fisico: ", "Stato emotivo: ", "Stato intellettivo: ", "Media: "};
    for (int k = 0; k < 4; ++k) {
        // The boxes Text2 to Text5 hold the values in the order of the captions, hence k + 2. The
        // comma after the number rules out a partial match: a box showing 1 is not found in a
        // description that says 10.
        const auto *box = stat->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 2));
        QVERIFY(box);
        QVERIFY2(description.contains(QString::fromUtf8(captions[k]) + box->text() + u','), qPrintable(description));
    }

    // The window keeps its person and day: a new biorhythm in the state does
    // not change what the open graph says after a redraw.
    setPerson(QStringLiteral("Bruno"), QDate(1975, 6, 5), QDate(2020, 1, 1));
    graph->Aggiorna();
    QCOMPARE(accessibleText(graph->Picture1, QAccessible::Description), description);
}

void TestAccessibility::weekChartTellsTheDrawnClasses()
{
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2024, 3, 15)); // a Friday
    auto *week = Host::instance()->shared<FGrphSet>(Host::Shared::Week);
    QVERIFY(week);
    ChildWindow::bringToFront(week);
    week->Form_Resize();
    const std::array<StoredColor, 4> &colors = week->chartColors();
    const QStringList classNames{"critico", "stabile", "ottimo"};
    // The phases are those of the week's first day; weekValues derives from them the values of the
    // whole week for picture n, so the expected bars are worked out apart from the painted image.
    const CyclePhases monday(week->weekDayCount());
    int sampled = 0;
    for (int n = 0; n < 4; ++n) {
        PictureBox *pic = week->Picture1[size_t(n)];
        QCOMPARE(accessibleText(pic, QAccessible::Name), "Stato settimanale " + weekPictureLabel(n));
        const QString description = accessibleText(pic, QAccessible::Description);
        QVERIFY2(description.startsWith(weekPictureLabel(n)
                                        + ", settimana da lunedì 11 marzo 2024 a domenica 17 marzo 2024"),
                 qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral(" (data di calcolo)")), qPrintable(description));
        // The calculation date is the Friday, so its mark must come after the beginning of
        // Friday's entry.
        QVERIFY(description.indexOf(QStringLiteral("(data di calcolo)")) > description.indexOf(QStringLiteral("venerdì:")));

        // The class each bar is painted in is the one the description names.
        const QImage image = pic->image();
        // The geometry is in widget units, while the image may have more pixels than the widget
        // has units on a high-density screen. The factor converts a position from one to the
        // other.
        const double scale = double(image.width()) / pic->width();
        const WeekGeometry g = WeekGeometry::forPicture(pic->width(), pic->height());
        const WeekValues values = weekValues(monday, n);
        // Everything up to the first ". " is the heading with the label and the dates. The rest
        // splits at "; " into one entry for each day, Monday first.
        const QStringList days = description.section(QStringLiteral(". "), 1).split(QStringLiteral("; "));
        QCOMPARE(days.size(), 7);
        for (int d = 0; d < 7; ++d) {
            // What follows the day's colon is reduced to the bare class names: the mark of the
            // calculation date and the full stop go, and " e " separates the two halves. An entry
            // reading "stabile e ottimo" gives "stabile" and "ottimo".
            const QStringList halves = days[d].section(u':', 1).remove(QStringLiteral(" (data di calcolo)"))
                                           .remove(u'.').trimmed().split(QStringLiteral(" e "));
            QCOMPARE(halves.size(), 2);
            for (int h = 0; h < 2; ++h) {
                // Each day has two values, one for each half, so day 2, second half, is at index
                // 5. The height keeps the sign of the value: a negative one gives a bar on the
                // other side of the base line.
                const double height = g.A * values[size_t(2 * d + h)];
                if (std::abs(height) < 6)
                    continue; // too thin a bar to sample
                // The point is the middle of the bar, away from its edges. Across, day 2, second
                // half, lies 2.75 day widths from the left margin (2 + 0.5 + 0.25); upwards, it
                // lies half the bar's height from the base line, which works for both signs.
                const QPoint at(int((g.L + (d + h * 0.5 + 0.25) * g.W) * scale), int((g.B - height / 2) * scale));
                const QRgb pixel = image.pixel(at);
                int cls = -1;
                // Only the first three colours stand for classes, in the order of classNames. A
                // pixel that has none of them, such as background or outline, leaves -1 and fails
                // the check below, which names the picture, the day and the half.
                for (int c = 0; c < 3; ++c)
                    if (toQColor(colors[size_t(c)]).rgb() == pixel)
                        cls = c;
                QVERIFY2(cls >= 0, qPrintable(QStringLiteral("picture %1 day %2 half %3").arg(n).arg(d).arg(h)));
                QCOMPARE(halves[h], classNames[cls]);
                ++sampled;
            }
        }
    }
    // There are 56 half-day bars (4 pictures, 7 days, 2 halves). Without a minimum, a chart whose
    // bars were all too thin would pass with nothing compared.
    QVERIFY(sampled > 20);
}

void TestAccessibility::stateBarsTellTheirValues()
{
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2024, 3, 15));
    auto *stat = Host::instance()->shared<FStat>(Host::Shared::Stat);
    QVERIFY(stat);
    // The state is computed here from the shared state and not read from the window, so the bars'
    // descriptions are compared with an independent source.
    const DayState state = StateOfDay(bio().StartDayNumber + bio().GraphSpan);
    for (int k = 0; k < 4; ++k) {
        // Bars are numbered from 1 and boxes from 2, so the same k picks the bar and the box of
        // one value.
        auto *bar = stat->findChild<QWidget *>(QStringLiteral("Shape1_%1").arg(k + 1));
        auto *box = stat->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 2));
        QVERIFY(bar && box);
        QCOMPARE(accessibleText(bar, QAccessible::Name), Describe::barName(k));
        QCOMPARE(accessibleText(bar, QAccessible::Description), Describe::stateValue(state, k));
        // This ties the spoken value to the visible one: the number must be the text in the box,
        // complete between the colon and the comma.
        QVERIFY(accessibleText(bar, QAccessible::Description).contains(": " + box->text() + ","));
        // The box is named by the label before it.
        QVERIFY(!accessibleText(box, QAccessible::Name).isEmpty());
    }
    // The loop only asks that each box has some name; here one of them is checked word for word.
    QCOMPARE(accessibleText(stat->findChild<QLineEdit *>(QStringLiteral("Text2")), QAccessible::Name),
             QStringLiteral("Stato fisico"));
}

void TestAccessibility::systemPicturesTellTheirValues()
{
    // The members are in place before the two system windows are created, since both show the
    // means of the open system.
    openSystemWith({{QStringLiteral("Anna"), serial(1981, 12, 25)}, {QStringLiteral("Bruno"), serial(1975, 6, 5)}});
    auto *graph = new FGrphMed;
    m_env->mainWindow()->addChild(graph, false);
    graph->show();
    auto *stat = new FStatMed(*m_env->mainWindow());
    m_env->mainWindow()->addChild(stat, false);
    stat->show();
    // The description carries the values only when the picture was really drawn, so this has to
    // hold before the text is looked at.
    QVERIFY(graph->drawn());
    QCOMPARE(accessibleText(graph->Picture, QAccessible::Name), QStringLiteral("Grafico di sistema"));
    const QString description = accessibleText(graph->Picture, QAccessible::Description);
    // This test sets no date: the one expected here is the calculation date of the state the
    // environment starts with.
    QVERIFY2(description.startsWith(QStringLiteral("Media di 2 bioritmi, data di calcolo venerdì 15 marzo 2024. ")),
             qPrintable(description));
    const char *const captions[] = {"Stato fisico: ", "Stato emotivo: ", "Stato intellettivo: ", "Media: "};
    for (int k = 0; k < 4; ++k) {
        const auto *box = stat->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 2));
        QVERIFY(box);
        QVERIFY2(description.contains(QString::fromUtf8(captions[k]) + box->text() + u','), qPrintable(description));
        auto *bar = stat->findChild<QWidget *>(QStringLiteral("Shape1_%1").arg(k + 1));
        QVERIFY(accessibleText(bar, QAccessible::Description).startsWith(QString::fromUtf8(captions[k]) + box->text()));
    }

    // Too low a window draws nothing and says so.
    ChildWindow::setOuterSize(graph, QSize(ChildWindow::outerSize(graph).width(), 40));
    graph->Form_Resize();
    // Window frames differ between platforms, and a minimum size may keep the window from getting
    // this low. The text is therefore checked only if the picture was in fact not drawn.
    if (!graph->drawn())
        QCOMPARE(accessibleText(graph->Picture, QAccessible::Description), Describe::notDrawn());
}

void TestAccessibility::compatibilityTellsThePercentages()
{
    // The births are one day apart, which gives percentages that can be worked out by hand further
    // down.
    openSystemWith({{QStringLiteral("Anna"), serial(1981, 12, 25)}, {QStringLiteral("Bruno"), serial(1981, 12, 26)}});
    auto *w = new FComp;
    m_env->mainWindow()->addChild(w, false);
    w->show();
    const QStringList names{"Compatibilità", "Compatibilità fisica", "Compatibilità emotiva",
                            "Compatibilità intellettiva"};
    for (int n = 0; n < 4; ++n) {
        // Before a pair is chosen, each picture already has its name, and its description says
        // that there is nothing to show.
        QCOMPARE(accessibleText(w->Picture1[size_t(n)], QAccessible::Name), names[n]);
        QCOMPARE(accessibleText(w->Picture1[size_t(n)], QAccessible::Description), QStringLiteral("Nessuna coppia scelta."));
    }
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand. Positions 0 and 1 are Anna and Bruno, the order in
    // which they were added.
    for (auto [combo, position] : {std::pair{w->Combo1, 0}, std::pair{w->Combo2, 1}}) {
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    }
    // One day of distance costs two parts of the cycle's length: 1 - 2/23 is 91,30%, 1 - 2/28 is
    // 92,86% and 1 - 2/33 is 93,94%. The first picture shows the mean of the three, 92,70%.
    const QStringList percents{"92,70%", "91,30%", "92,86%", "93,94%"};
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(w->pictureText(n), names[n] + ": " + percents[n]);
        QCOMPARE(accessibleText(w->Picture1[size_t(n)], QAccessible::Description),
                 names[n] + " tra Anna e Bruno: " + percents[n] + ".");
    }
    // The property is read directly, because the name that accessibility reports for a combo box
    // can be its current item.
    QCOMPARE(w->Combo1->accessibleName(), QStringLiteral("Prima persona"));
}

// --- every control -----------------------------------------------------------------

void TestAccessibility::everyControlOfTheBiorhythmWindowsHasAName()
{
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(2024, 3, 15));
    Host *host = Host::instance();
    // A QPointer becomes null when its window is deleted. If opening a later window destroyed an
    // earlier one, the QVERIFY in the loop below would catch it instead of a dangling pointer
    // being used.
    QList<QPointer<QWidget>> windows{m_env->mainWindow()};
    for (Host::Shared which : {Host::Shared::Graph, Host::Shared::Week, Host::Shared::Stat, Host::Shared::Forecast,
                               Host::Shared::OptionsHub, Host::Shared::Input, Host::Shared::FastStart,
                               Host::Shared::About, Host::Shared::Export, Host::Shared::Print}) {
        QWidget *w = host->sharedWindow(which);
        QVERIFY2(w, qPrintable(QString::number(int(which))));
        windows << w;
    }
    auto *graph = host->shared<FGrph>(Host::Shared::Graph);
    auto *week = host->shared<FGrphSet>(Host::Shared::Week);
    // SetOptions has to run first: the two option dialogs are fetched through options() only
    // afterwards, and the check below confirms that both exist.
    graph->SetOptions();
    week->SetOptions();
    QVERIFY(graph->options() && week->options());
    windows << graph->options() << week->options();

    QStringList unnamed;
    for (QWidget *w : windows) {
        QVERIFY(w);
        // Each window is brought up before its walk, because collectUnnamed passes over whatever
        // is invisible.
        ChildWindow::bringToFront(w);
        unnamed << unnamedControls(w);
    }
    // The findings of all the windows are gathered first, so that a single failure lists every
    // unnamed control, one on each line.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));

    // The colour boxes of the option dialogs are named by their labels.
    QCOMPARE(accessibleText(graph->options()->Picture1[0], QAccessible::Name), QStringLiteral("Curva fisica"));
    QCOMPARE(accessibleText(week->options()->Picture1[0], QAccessible::Name), QStringLiteral("Giotni critici"));
    QCOMPARE(graph->options()->Combo1->accessibleName(), QStringLiteral("Posizione degli indici dei giorni"));
    // The relation gives the label's own text, colon included, while the accessible name of the
    // same combo box is the caption without it.
    QCOMPARE(labelledBy(graph->options()->Combo1), QStringLiteral("Posizione degli indici dei giorni:"));
    QCOMPARE(labelledBy(graph->options()->Text1), QStringLiteral("Giorni attorno alla data di calcolo"));
}

void TestAccessibility::everyControlOfTheSystemWindowsHasAName()
{
    FProj *system = openSystemWith({{QStringLiteral("Anna"), serial(1981, 12, 25)},
                                    {QStringLiteral("Bruno"), serial(1975, 6, 5)}});
    QList<QPointer<QWidget>> windows{m_env->mainWindow(), system};
    // The element type is written out because the four pointers have different types, from which
    // no common one can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{new FComp, new FGrphMed, new FStatMed(*m_env->mainWindow()), new FPrevMed}) {
        m_env->mainWindow()->addChild(w, false);
        // The windows must be visible for the walk below, which skips hidden controls.
        w->show();
        windows << w;
    }
    QStringList unnamed;
    for (QWidget *w : windows) {
        QVERIFY(w);
        unnamed << unnamedControls(w);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    QCOMPARE(accessibleText(system->Command[5], QAccessible::Name), QStringLiteral("Grafico"));
    QCOMPARE(accessibleText(system->Command[4], QAccessible::Name), QStringLiteral("Previsioni"));
}

// The macro supplies a main with a QApplication, which widgets need. The class is declared in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
