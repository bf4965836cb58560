// The desktop's colour scheme: the portal's setting as it comes over D-Bus,
// the switch between the light and the dark palette (live, through a
// stand-in portal on a bus of the test's own), and texts that stay readable
// while the pictures keep their colours.

#include "tests/testsupport.h"

#include "core/biostate.h"
#include "platform/colorscheme.h"
#include "platform/guidex.h"
#include "platform/helpviewer.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "guide/ffaststart.h"
#include "shell/mdiform1.h"
#include "system/fproj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <cmath>

using ColorScheme::Scheme;
Q_DECLARE_METATYPE(ColorScheme::Scheme)

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a text is seen on: the ground of the nearest widget that
// paints one (itself included).
QColor groundOf(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Window);
    return QApplication::palette().color(QPalette::Window);
}

// Every visible caption (labels, check boxes, group titles) in the frame
// whose text is hard to read on its ground, named for the failure message.
QStringList unreadableCaptions(QWidget *top)
{
    QStringList bad;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            text = label->text();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            text = box->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && w->inherits("QCheckBox"))
            text = button->text();
        if (text.trimmed().isEmpty())
            continue;
        // A disabled caption is meant to be faint, but must still show.
        const bool enabled = w->isEnabled();
        const QColor ground = groundOf(w);
        const QColor ink = w->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        const double least = enabled ? 3.0 : 1.5;
        if (contrast(ground, ink) < least) {
            bad << QStringLiteral("%1 \"%2\" %3 on %4").arg(w->objectName(), text, ink.name(), ground.name());
            continue;
        }
        // As drawn (a style sheet may paint otherwise than the palette
        // says): some pixel of the caption stands out from the ground.
        const QImage drawn = w->grab().toImage();
        double best = 1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                best = std::max(best, contrast(ground, drawn.pixelColor(x, y)));
        if (best < least)
            bad << QStringLiteral("%1 \"%2\" drawn at most %3:1 on %4").arg(w->objectName(), text).arg(best).arg(ground.name());
    }
    return bad;
}

// A new palette reaches the widgets over several rounds of events, and the
// readable texts follow it: runs them all.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QList<QImage> pictures(QWidget *top)
{
    QList<QImage> images;
    for (PictureBox *p : top->findChildren<PictureBox *>())
        images << p->image();
    return images;
}

// A portal of the test's own: answers ReadOne with the scheme it holds.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> value{1};
    std::atomic<int> delayMs{0};
public slots:
    QDBusVariant ReadOne(const QString &ns, const QString &key)
    {
        QThread::msleep(delayMs);
        if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(uint(value)));
        return QDBusVariant(QVariant::fromValue(QString()));
    }
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        ColorScheme::apply(*qApp, Scheme::NoPreference);
        m_env.reset();
    }

    void portalValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Scheme>("scheme");
        const auto wrapped = [](const QVariant &v) { return QVariant::fromValue(QDBusVariant(v)); };
        QTest::newRow("Read: twice wrapped 1") << wrapped(wrapped(QVariant::fromValue(1u))) << Scheme::Dark;
        QTest::newRow("ReadOne: wrapped 2") << wrapped(QVariant::fromValue(2u)) << Scheme::Light;
        QTest::newRow("0") << wrapped(QVariant::fromValue(0u)) << Scheme::NoPreference;
        QTest::newRow("a signed 1") << QVariant::fromValue(1) << Scheme::Dark;
        QTest::newRow("out of range") << wrapped(QVariant::fromValue(7u)) << Scheme::NoPreference;
        QTest::newRow("a text") << wrapped(QVariant::fromValue(QStringLiteral("1"))) << Scheme::NoPreference;
        QTest::newRow("nothing") << QVariant() << Scheme::NoPreference;
    }
    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(Scheme, scheme);
        QCOMPARE(ColorScheme::fromPortalValue(value), scheme);
    }

    void forcedNames()
    {
        QCOMPARE(ColorScheme::fromName(QStringLiteral("dark")), std::optional(Scheme::Dark));
        QCOMPARE(ColorScheme::fromName(QStringLiteral(" Light ")), std::optional(Scheme::Light));
        QCOMPARE(ColorScheme::fromName(QStringLiteral("auto")), std::nullopt);
    }

    // The switch with the biorhythm's windows open: the frame and controls
    // turn dark and back, every caption stays readable on its ground, the
    // pictures are the same pixels in both schemes.
    void switchingKeepsTextsReadableAndPicturesUnchanged()
    {
        QVERIFY(!ColorScheme::isDark(QApplication::palette()));
        m_env->writeFile(QStringLiteral("anna.bio"), []{
            QFile f(QStringLiteral(ONDARA_TEST_DATA "/esempio.bio"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        MDIForm1 *frame = m_env->startMainWindow({m_env->path(QStringLiteral("anna.bio"))});
        frame->mnuStatoSettimanale_Click();
        frame->mnuStatoOdierno_Click();
        frame->mnuPrevisioni_Click();
        frame->mnuOpzioni_Click();
        frame->mnuProcedureGuidate_Click();
        frame->resize(1400, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTRY_VERIFY2(unreadableCaptions(frame).isEmpty(), qPrintable(unreadableCaptions(frame).join(QLatin1String("; "))));
        const QList<QImage> light = pictures(frame);
        QVERIFY(light.size() >= 5);

        ColorScheme::apply(*qApp, Scheme::Dark);
        QVERIFY(ColorScheme::isDark(QApplication::palette()));
        settle();
        QVERIFY(ColorScheme::isDark(frame->palette()));
        QVERIFY(ColorScheme::isDark(frame->mdiArea()->subWindowList().constFirst()->palette()));
        QTRY_VERIFY2(unreadableCaptions(frame).isEmpty(), qPrintable(unreadableCaptions(frame).join(QLatin1String("; "))));
        QCOMPARE(pictures(frame), light);
        // A window opened while dark is readable as well.
        frame->mnuEsporta_Click();
        settle();
        QTRY_VERIFY2(unreadableCaptions(frame).isEmpty(), qPrintable(unreadableCaptions(frame).join(QLatin1String("; "))));

        ColorScheme::apply(*qApp, Scheme::Light);
        settle();
        QVERIFY(!ColorScheme::isDark(QApplication::palette()));
        QTRY_VERIFY2(unreadableCaptions(frame).isEmpty(), qPrintable(unreadableCaptions(frame).join(QLatin1String("; "))));
        QCOMPARE(pictures(frame).mid(0, light.size()), light);
        // The texts made readable for the dark scheme take the window's own
        // colour again.
        const auto madeReadable = [frame] {
            QStringList names;
            for (QWidget *w : frame->findChildren<QWidget *>())
                if (w->property("ondaraMadeReadable").toBool())
                    names << w->objectName();
            return names;
        };
        QTRY_VERIFY2(madeReadable().isEmpty(), qPrintable(madeReadable().join(QLatin1Char(' '))));
    }

    // The system's windows and the fast-start window, opened while dark:
    // readable; the system graph and the compatibility pictures keep their
    // light ground.
    void systemWindowsInTheDark()
    {
        ColorScheme::apply(*qApp, Scheme::Dark);
        MDIForm1 *frame = m_env->startMainWindow({QStringLiteral(ONDARA_TEST_DATA "/esempio.osy")});
        QVERIFY(bio().SystemOpen);
        frame->resize(1400, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        settle();
        QTRY_VERIFY2(unreadableCaptions(frame).isEmpty(), qPrintable(unreadableCaptions(frame).join(QLatin1String("; "))));
        for (PictureBox *p : frame->findChildren<PictureBox *>())
            QVERIFY2(!ColorScheme::isDark(QPalette(p->BackColor)) && luminance(p->BackColor) > 0.5,
                     qPrintable(p->objectName()));
        // The fast-start window made while dark: captions in grey boxes
        // that a style sheet draws.
        frame->mnuProcedureGuidate_Click();
        QVERIFY(frame->fastStartWindow());
        settle();
        QTRY_VERIFY2(unreadableCaptions(frame->fastStartWindow()).isEmpty(),
                 qPrintable(unreadableCaptions(frame->fastStartWindow()).join(QLatin1String("; "))));
    }

    // The live path: the scheme read from a portal on the bus at start, and
    // its changes followed.
    void followsThePortal()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("no dbus-daemon");
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        qunsetenv("ONDARA_COLOR_SCHEME");

        QThread portalThread;
        auto *portal = new FakePortal;
        portal->moveToThread(&portalThread);
        portalThread.start();
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("fake-portal"));
        QVERIFY(portalBus.isConnected());
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        MDIForm1 *frame = m_env->startMainWindow();
        ColorScheme::follow(*qApp);
        settle();
        QVERIFY(ColorScheme::isDark(QApplication::palette()));
        QTRY_VERIFY(ColorScheme::isDark(frame->palette()));

        const auto change = [&](uint value) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                             QStringLiteral("org.freedesktop.portal.Settings"),
                                                             QStringLiteral("SettingChanged"));
            signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                   << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
            QVERIFY(portalBus.send(signal));
        };
        change(2);
        QTRY_VERIFY(!ColorScheme::isDark(QApplication::palette()));
        QCOMPARE(ColorScheme::current(), Scheme::Light);
        change(1);
        QTRY_VERIFY(ColorScheme::isDark(frame->palette()));
        change(0);
        QTRY_COMPARE(ColorScheme::current(), Scheme::NoPreference);
        QVERIFY(!ColorScheme::isDark(QApplication::palette()));

        // A portal still starting answers after the start stopped waiting:
        // its late answer is taken.
        portal->delayMs = 700;
        portal->value = 1;
        ColorScheme::follow(*qApp);
        QCOMPARE(ColorScheme::current(), Scheme::NoPreference);
        QTRY_COMPARE(ColorScheme::current(), Scheme::Dark);
        QTRY_VERIFY(ColorScheme::isDark(frame->palette()));
        portal->delayMs = 0;

        portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        QMetaObject::invokeMethod(portal, [portal] { delete portal; }, Qt::BlockingQueuedConnection);
        portalThread.quit();
        portalThread.wait();
        daemon.kill();
        daemon.waitForFinished();
    }

    // With ONDARA_SCREENSHOT_DIR set (run under a real X server, e.g.
    // xvfb-run), writes pictures of the windows in both schemes there for a
    // person to look at.
    void screenshots_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char *scene : {"bioritmo", "opzioni", "esporta", "sistema", "procedure", "guida"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }
    void screenshots()
    {
        QFETCH(QString, scene);
        const QString folder = qEnvironmentVariable("ONDARA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("ONDARA_SCREENSHOT_DIR is not set");
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            ColorScheme::apply(*qApp, scheme);
            QFile sample(QStringLiteral(ONDARA_TEST_DATA "/esempio.bio"));
            QVERIFY(sample.open(QIODevice::ReadOnly));
            m_env->writeFile(QStringLiteral("anna.bio"), sample.readAll());
            const bool system = scene == QLatin1String("sistema");
            MDIForm1 *frame = m_env->startMainWindow(
                {scene == QLatin1String("procedure") ? QString()
                 : system                            ? QStringLiteral(ONDARA_TEST_DATA "/esempio.osy")
                                                     : m_env->path(QStringLiteral("anna.bio"))});
            frame->resize(1500, 950);
            if (scene == QLatin1String("bioritmo")) {
                frame->mnuStatoSettimanale_Click();
                frame->mnuStatoOdierno_Click();
                frame->mnuPrevisioni_Click();
                frame->mnuWinArrVer_Click();
            } else if (scene == QLatin1String("opzioni")) {
                frame->mnuOpzioni_Click();
                frame->Toolbar1_ButtonMenuClick(QStringLiteral("Opzioni Grafico"));
            } else if (scene == QLatin1String("esporta")) {
                frame->mnuEsporta_Click();
            } else if (system) {
                if (QWidget *w = frame->systemWindow(false)) {
                    auto *proj = static_cast<FProj *>(w);
                    proj->Command5_Click();
                    proj->Command6_Click();
                    proj->Command8_Click();
                }
            }
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            QTest::qWait(300);
            if (scene == QLatin1String("guida")) {
                // The help viewer, a window of its own, on the built help file.
                Os::setProgramFolder(QStringLiteral(ONDARA_BUILD_DIR));
                Guidex::setViewerEnabled(true);
                Guidex::ShowHelp(frame, QStringLiteral("Ondara.qch"));
                Guidex::setViewerEnabled(false);
                QTest::qWait(500);
                const QString name = QStringLiteral("%1/%2-guida.png")
                                         .arg(folder, scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
                QVERIFY(HelpViewer::instance()->grab().save(name));
                HelpViewer::instance()->close();
                m_env.reset();
                m_env = std::make_unique<TestEnv>();
                continue;
            }
            const QString name = QStringLiteral("%1/%2-%3.png")
                                     .arg(folder, scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light"), scene);
            QImage shot = frame->grab().toImage();
            // Windows of their own (the fast-start window) are drawn in.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != frame && top->isVisible() && top->parentWidget() == frame) {
                    QPainter p(&shot);
                    p.drawPixmap(top->geometry().topLeft() - frame->geometry().topLeft(), top->grab());
                }
            QVERIFY(shot.save(name));
            m_env.reset();
            m_env = std::make_unique<TestEnv>();
        }
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestAppearance)
#include "test_appearance.moc"
