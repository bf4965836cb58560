// A picture moved between two screens of device pixel ratios 1 and 2 (the
// offscreen platform given two such screens): it is drawn again at the new
// ratio from its recorded calls, and its logical image stays the same.

#include "tests/testsupport.h"

#include "platform/picturebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

QScreen *screenOfRatio(qreal ratio)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->devicePixelRatio() == ratio)
            return s;
    return nullptr;
}

void moveTo(PictureBox &p, QScreen *screen)
{
    p.windowHandle()->setScreen(screen);
    p.move(screen->geometry().topLeft() + QPoint(10, 10));
    QCoreApplication::processEvents();
    p.repaint();
}

} // namespace

class TestPictureScreens : public QObject
{
    Q_OBJECT
private slots:
    void redrawnAtTheNewRatio();
};

void TestPictureScreens::redrawnAtTheNewRatio()
{
    QScreen *one = screenOfRatio(1);
    QScreen *two = screenOfRatio(2);
    QVERIFY(one && two);
    PictureBox p;
    p.setBackColor(Qt::white);
    p.setBounds(0, 0, 120, 70);
    p.Cls();
    p.Line(10, 10, 110, 40, Qt::black);
    p.DrawStyle = Qt::DashLine;
    p.Line(5, 60, 115, 60, Qt::blue);
    p.ForeColor = Qt::black;
    p.CurrentX = 20;
    p.CurrentY = 35;
    p.Print(QStringLiteral("15 Ven"));
    p.show();
    moveTo(p, one);
    QCOMPARE(p.pixelRatio(), 1.0);
    const QImage logical = p.image();
    QCOMPARE(p.shownImage(), logical);

    moveTo(p, two);
    QCOMPARE(p.pixelRatio(), 2.0);
    QCOMPARE(p.shownImage().size(), QSize(240, 140));
    // The diagonal drawn again at device pixels: smoothed, not enlarged.
    const QImage device = p.shownImage();
    QImage enlarged = logical.scaled(logical.size() * 2);
    enlarged.setDevicePixelRatio(2);
    QVERIFY(device != enlarged);
    QCOMPARE(device.copy(0, 118, 240, 4), enlarged.copy(0, 118, 240, 4));
    QCOMPARE(p.image(), logical);

    moveTo(p, one);
    QCOMPARE(p.pixelRatio(), 1.0);
    QCOMPARE(p.shownImage(), logical);
}

int main(int argc, char **argv)
{
    // Two screens side by side, of ratios 1 and 2.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [
        {"name": "uno", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1},
        {"name": "due", "x": 800, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 2}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    TestPictureScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_picturescreens.moc"
