// Pictures on a screen of device pixel ratio 2: the program runs with a
// scale factor of 2, so the picture boxes keep their shown image at twice
// their size and draw smooth, sharp lines on it, while the image the export
// and the windows' tests read stays the logical one: the files written here
// are compared byte for byte with the same files written by this program
// started again at scale factor 1.

#include "tests/testsupport.h"

#include "export/fespbio.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "platform/pixwerk.h"
#include "shell/mdiform1.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>

namespace {

const QDate Birth(1981, 12, 25);
const QDate Calc(2024, 3, 15);
// 1920 x 1080 pixels at 96 dots per inch: the exported pictures' size
// follows the screen's, fixed here so that both runs ask for the same.
const QSize FullHdTwips(28800, 16200);
const char ReferenceOption[] = "--write-reference";

// Every kind of drawing call, a read of the image half-way and a resize that
// keeps what was drawn; the picture is written as "sample.png".
QImage drawSample(PictureBox &p)
{
    p.setBackColor(Qt::white);
    p.setBounds(0, 0, 160, 90);
    p.Cls();
    const std::pair<int, Qt::PenStyle> pens[] = {
        {1, Qt::SolidLine}, {2, Qt::SolidLine}, {1, Qt::DashLine}, {2, Qt::DashDotLine}, {1, Qt::DashDotDotLine}};
    double x = 4;
    for (const auto &[width, style] : pens) {
        p.DrawWidth = width;
        p.DrawStyle = style;
        p.Line(x, 4, x + 25.5, 60.25, Qt::blue);
        p.Line(x, 70, x + 25, 70, QColor(200, 0, 0));
        x += 30;
    }
    p.DrawWidth = 1;
    p.DrawStyle = Qt::SolidLine;
    p.Box(10, 75, 40, 85, QColor(115, 128, 140), true);
    (void)p.image();
    p.Box(45, 75, 70, 85, Qt::darkGreen, false);
    p.DrawWidth = 2;
    p.Box(75, 75, 100, 85, Qt::magenta, false);
    QImage stripes(5, 12, QImage::Format_RGB32);
    for (int col = 0; col < stripes.width(); ++col)
        for (int row = 0; row < stripes.height(); ++row)
            stripes.setPixel(col, row, (col + row) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 0));
    p.PaintPicture(stripes, 105, 74);
    p.setBackColor(QColor(230, 230, 250));
    p.setBounds(0, 0, 200, 110);
    p.ForeColor = Qt::black;
    p.CurrentX = 120;
    p.CurrentY = 90;
    p.setFontBold(true);
    p.Print(QStringLiteral("15 Ven"));
    p.setFontBold(false);
    p.Print(QStringLiteral("àèìòù 0123"));
    p.Line(0, 0, 199, 109);
    return p.image();
}

// A run of the biorhythm export (graph and weekly chart, for a web page)
// and the sample picture, all written into a folder.
bool writeFiles(const QString &folder)
{
    TestEnv env;
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    env.startMainWindow();
    Os::setScreenSizeTwips(FullHdTwips);
    setPerson(QStringLiteral("Anna"), Birth, Calc);
    auto *w = Host::instance()->shared<FEspBio>(Host::Shared::Export);
    ChildWindow::bringToFront(w);
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    w->Check3->setChecked(false);
    w->Combo1->setCurrentIndex(0);
    w->Command1->click();
    const QDir exported(bio().ExportDir);
    bool ok = true;
    for (const QString &name : exported.entryList(QDir::Files))
        ok = QFile::copy(exported.filePath(name), QDir(folder).filePath(name)) && ok;
    PictureBox sample;
    ok = Pixwerk::ExportPng(drawSample(sample), QDir(folder).filePath(QStringLiteral("sample.png"))) == 0 && ok;
    Os::setScreenSizeTwips(QSize());
    return ok;
}

// 2 x 2 blocks of device pixels that are not one colour: none in a picture
// enlarged from its logical size.
int mixedBlocks(const QImage &image)
{
    int n = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            n += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
        }
    return n;
}

// What the screen shows of a picture, at device pixels.
QImage shown(PictureBox *p)
{
    return p->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPictureBox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keptAtTheScreenRatio();
    void linesAreSmoothAndSharp();
    void straightEdgesAsAtScaleOne_data();
    void straightEdgesAsAtScaleOne();
    void drawnTogetherAsOneByOne();
    void windowPicturesAreSharp_data();
    void windowPicturesAreSharp();
    void mouseStaysLogical();
    void filesAsAtScaleOne();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestPictureBox::init()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    m_env = std::make_unique<TestEnv>();
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    m_env->startMainWindow();
    setPerson(QStringLiteral("Anna"), Birth, Calc);
}

void TestPictureBox::cleanup()
{
    m_env.reset();
}

void TestPictureBox::keptAtTheScreenRatio()
{
    PictureBox p;
    QSignalSpy resized(&p, &PictureBox::resized);
    p.setBounds(0, 0, 120, 50);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(p.pixelRatio(), 2.0);
    QCOMPARE(p.shownImage().size(), QSize(240, 100));
    QCOMPARE(p.shownImage().devicePixelRatio(), 2.0);
    QCOMPARE(p.image().size(), QSize(120, 50));
    QCOMPARE(p.image().devicePixelRatio(), 1.0);

    // Cleared, drawn on, resized: the logical image follows every step.
    p.setBackColor(Qt::white);
    p.Cls();
    p.Box(10, 10, 19, 19, Qt::red, true);
    QCOMPARE(p.image().pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(p.image().pixel(20, 20), qRgb(255, 255, 255));
    p.setBackColor(Qt::blue);
    p.setBounds(0, 0, 130, 60);
    QCOMPARE(p.shownImage().size(), QSize(260, 120));
    QCOMPARE(p.image().size(), QSize(130, 60));
    QCOMPARE(p.image().pixel(19, 19), qRgb(255, 0, 0));
    QCOMPARE(p.image().pixel(125, 55), qRgb(0, 0, 255));
    QCOMPARE(p.shownImage().pixel(39, 39), qRgb(255, 0, 0));
    QCOMPARE(p.shownImage().pixel(40, 40), qRgb(255, 255, 255));
    p.Cls();
    QCOMPARE(p.image().pixel(10, 10), qRgb(0, 0, 255));

    // The graph window's picture: twice its size on screen, its own size read.
    auto *w = Host::instance()->shared<FGrph>(Host::Shared::Graph);
    ChildWindow::bringToFront(w);
    QCoreApplication::processEvents();
    QVERIFY(w->Picture1->width() > 100);
    QCOMPARE(w->Picture1->shownImage().size(), w->Picture1->size() * 2);
    QCOMPARE(w->Picture1->image().size(), w->Picture1->size());
}

void TestPictureBox::linesAreSmoothAndSharp()
{
    PictureBox p;
    p.setBackColor(Qt::white);
    p.setBounds(0, 0, 120, 70);
    p.Cls();
    p.Line(10, 10, 110, 40, Qt::black);
    p.Line(10, 60, 110, 60, Qt::black);
    p.show();
    const QImage device = shown(&p);
    QCOMPARE(device.size(), QSize(240, 140));

    // The diagonal: along its way, 2 x 2 blocks with some device pixels
    // inked and some not, and shades between black and white at its edges.
    int blocks = 0;
    int shades = 0;
    for (int x = 20; x < 220; x += 2) {
        // A band of whole logical pixels around the line.
        const int y = (20 + (x - 20) * 30 / 100) & ~1;
        const QImage band = device.copy(x, y - 6, 2, 12);
        blocks += mixedBlocks(band) > 0;
        for (int row = 0; row < band.height(); ++row) {
            const int g = qGray(band.pixel(0, row));
            shades += g > 20 && g < 235;
        }
    }
    QVERIFY2(blocks > 80, qPrintable(QString::number(blocks)));
    QVERIFY2(shades > 50, qPrintable(QString::number(shades)));

    // The horizontal line: its logical row 60, exactly device rows 120 and
    // 121 in black from the first end to the last, nothing blurred around it.
    for (int x = 20; x < 222; ++x) {
        QCOMPARE(device.pixel(x, 119), qRgb(255, 255, 255));
        QCOMPARE(device.pixel(x, 120), qRgb(0, 0, 0));
        QCOMPARE(device.pixel(x, 121), qRgb(0, 0, 0));
        QCOMPARE(device.pixel(x, 122), qRgb(255, 255, 255));
    }
    QCOMPARE(device.pixel(19, 120), qRgb(255, 255, 255));
    QCOMPARE(device.pixel(222, 120), qRgb(255, 255, 255));
}

void TestPictureBox::straightEdgesAsAtScaleOne_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::newRow("solid") << 1 << Qt::SolidLine;
    QTest::newRow("solid 2") << 2 << Qt::SolidLine;
    QTest::newRow("dashed") << 1 << Qt::DashLine;
    QTest::newRow("dash-dot 2") << 2 << Qt::DashDotLine;
    QTest::newRow("dash-dot-dot") << 1 << Qt::DashDotDotLine;
}

// Lines along the axes and boxes on whole pixels: on screen, exactly the
// logical picture enlarged, ends and dashes included, in either direction.
void TestPictureBox::straightEdgesAsAtScaleOne()
{
    QFETCH(int, width);
    QFETCH(Qt::PenStyle, style);
    PictureBox p;
    p.setBackColor(Qt::white);
    p.setBounds(0, 0, 100, 80);
    p.Cls();
    p.DrawWidth = width;
    p.DrawStyle = style;
    p.Line(5, 5, 90, 5, Qt::black);
    p.Line(90, 12, 5, 12, Qt::red);
    p.Line(8, 20, 8, 75, Qt::blue);
    p.Line(15, 75, 15, 20, Qt::darkGreen);
    p.Line(30, 30, 30, 30, Qt::black);
    // Outlines are solid wherever the windows draw them.
    p.DrawStyle = Qt::SolidLine;
    p.Box(40, 30, 60, 50, Qt::magenta, false);
    p.DrawStyle = style;
    p.Box(70, 30, 62, 50, QColor(115, 128, 140), true);
    p.Line(40, 60, 95, 60, Qt::black);
    p.Line(95, 60, 95, 75, Qt::black);
    const QImage logical = p.image();
    QImage enlarged = logical.scaled(logical.size() * 2);
    enlarged.setDevicePixelRatio(2);
    QCOMPARE(p.shownImage(), enlarged);
}

// A long run of calls is drawn in bands of the shown image at once: the
// same pixels as the calls drawn one at a time, also across the bands' edges.
void TestPictureBox::drawnTogetherAsOneByOne()
{
    if (QThread::idealThreadCount() < 2)
        QSKIP("one processor: no bands");
    std::array<PictureBox, 2> boxes;
    for (int k = 0; k < 2; ++k) {
        PictureBox &p = boxes[size_t(k)];
        const auto step = [&] {
            if (k == 1)
                (void)p.shownImage();
        };
        p.setBackColor(Qt::white);
        p.setBounds(0, 0, 900, 700);
        p.Cls();
        for (int i = 0; i < 120; ++i) {
            p.Box(7 * i, 200 + i, 7 * i + 5, 520 - i, QColor(115, 128 + i, 140), true);
            step();
            if (i == 60) {
                QImage column(QSize(30, 400), QImage::Format_RGB32);
                column.fill(Qt::darkCyan);
                p.PaintPicture(column, 400, 100);
                step();
            }
        }
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine};
        for (int i = 0; i < 120; ++i) {
            // Wide lines now and then, between runs of one-pixel ones.
            p.DrawWidth = i % 15 == 0 ? 2 : 1;
            p.DrawStyle = styles[i % 3];
            p.Line(7.5 * i, 10 + 5.3 * i, 7.5 * i + 40, 690 - 3.1 * i, QColor(i * 2, 80, 200 - i));
            step();
            p.Line(0, 3 + 5.75 * i, 899, 3 + 5.75 * i, Qt::black);
            step();
            p.Line(3 + 7 * i, 699, 3 + 7 * i, 0, Qt::gray);
            step();
        }
        for (int i = 0; i < 40; ++i) {
            p.CurrentX = 20 * i;
            p.CurrentY = 17 * i;
            p.Print(QString::number(i));
            step();
        }
    }
    QCOMPARE(boxes[0].shownImage(), boxes[1].shownImage());
}

void TestPictureBox::windowPicturesAreSharp_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("picture");
    QTest::newRow("graph") << 0 << 0;
    QTest::newRow("weekly mean") << 1 << 0;
    QTest::newRow("weekly physical") << 1 << 1;
}

void TestPictureBox::windowPicturesAreSharp()
{
    QFETCH(int, window);
    QFETCH(int, picture);
    PictureBox *p = nullptr;
    if (window == 0) {
        auto *w = Host::instance()->shared<FGrph>(Host::Shared::Graph);
        ChildWindow::bringToFront(w);
        p = w->Picture1;
    } else {
        auto *w = Host::instance()->shared<FGrphSet>(Host::Shared::Week);
        ChildWindow::bringToFront(w);
        p = w->Picture1[size_t(picture)];
    }
    QCoreApplication::processEvents();
    const QImage device = shown(p);
    QCOMPARE(device.size(), p->size() * 2);
    // A picture enlarged from its logical image has none.
    QVERIFY2(mixedBlocks(device) > 200, qPrintable(QString::number(mixedBlocks(device))));
}

void TestPictureBox::mouseStaysLogical()
{
    PictureBox p;
    p.setBounds(0, 0, 100, 60);
    p.show();
    QSignalSpy down(&p, &PictureBox::mouseDown);
    QTest::mouseClick(&p, Qt::RightButton, Qt::ShiftModifier, QPoint(70, 45));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(down[0][2].toInt(), 70);
    QCOMPARE(down[0][3].toInt(), 45);
}

void TestPictureBox::filesAsAtScaleOne()
{
    m_env.reset();
    QTemporaryDir atOne;
    QTemporaryDir atTwo;
    QProcess reference;
    reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reference.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ReferenceOption), atOne.path()});
    QVERIFY(reference.waitForFinished(120000));
    QCOMPARE(reference.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reference.exitCode(), 0);
    QVERIFY(writeFiles(atTwo.path()));

    const QStringList names = QDir(atOne.path()).entryList(QDir::Files);
    QCOMPARE(names, QDir(atTwo.path()).entryList(QDir::Files));
    QCOMPARE(names.filter(QStringLiteral(".png")).size(), 6);
    for (const QString &name : names) {
        QFile one(QDir(atOne.path()).filePath(name));
        QFile two(QDir(atTwo.path()).filePath(name));
        QVERIFY(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
        const QByteArray bytes = one.readAll();
        QVERIFY2(bytes == two.readAll(), qPrintable(name));
        QVERIFY(!QImage::fromData(bytes).isNull());
    }
}

int main(int argc, char **argv)
{
    // The same program writes the reference files at scale factor 1.
    const bool reference = argc == 3 && qstrcmp(argv[1], ReferenceOption) == 0;
    qputenv("QT_SCALE_FACTOR", reference ? "1" : "2");
    QApplication app(argc, argv);
    if (reference)
        return writeFiles(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    TestPictureBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_picturebox.moc"
