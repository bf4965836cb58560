#include "guide/helptopics.h"
#include "platform/guidex.h"
#include "platform/helpviewer.h"
#include "platform/host.h"
#include "shell/windowtable.h"
#include "system/fstatmed.h"
#include "tests/fakehost.h"
#include "tests/testsupport.h"
#include "views/fstat.h"

#include <QDir>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

// The help file built beside the program: every topic a window asks for is
// a real page of it.
class TestHelp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    const QString qch = QStringLiteral(ONDARA_BUILD_DIR "/Ondara.qch");

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    // The topic of every window of the window table.
    void everyTopicIsAPage_data()
    {
        QTest::addColumn<QString>("topic");
        for (const WindowTable::Row &row : WindowTable::rows())
            if (row.helpTopic)
                QTest::newRow(row.objectName) << QString::fromLatin1(row.helpTopic);
    }

    void everyTopicIsAPage()
    {
        QFETCH(QString, topic);
        QVERIFY2(QFileInfo::exists(qch), "the help file is built with the program");
        const QString page = Guidex::resolvePage(qch + topic);
        const QString name = topic.isEmpty() ? QStringLiteral("index.html") : topic.mid(3);
        QCOMPARE(page, QStringLiteral("qthelp://it.ondara.help/doc/") + name);
        auto *browser = HelpViewer::instance()->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().size() > 200);
    }

    void anUnknownTopicOrFileShowsNothing()
    {
        QCOMPARE(Guidex::resolvePage(qch + QStringLiteral("::/nonesiste.html")), QString());
        QCOMPARE(Guidex::resolvePage(env->path(QStringLiteral("Ondara.qch"))), QString());
    }

    void aMissingHelpFileIsSaidInTheViewer()
    {
        Guidex::setViewerEnabled(true);
        ShowHelp(nullptr, HelpTopics::Stato); // the temporary program folder has no help file
        Guidex::setViewerEnabled(false);
        auto *browser = HelpViewer::instance()->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
        QVERIFY(HelpViewer::instance()->isVisible());
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Guida non disponibile")));
        HelpViewer::instance()->close();
    }

    // A window tested on its own, around the fake frame (which knows no
    // topics), still opens its own topic with its "?".
    void aWindowWithoutAFrameAsksForItsTopic_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("request");
        QTest::newRow("state") << "FStat" << "Ondara.qch::/2stato.html";
        QTest::newRow("system state") << "FStatMed" << "Ondara.qch::/2stato.html";
    }

    void aWindowWithoutAFrameAsksForItsTopic()
    {
        QFETCH(QString, window);
        QFETCH(QString, request);
        FakeHost host;
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("FStat"))
            w = std::make_unique<FStat>(host);
        else
            w = std::make_unique<FStatMed>(host);
        w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        QCOMPARE(env->helpRequests(), QStringList{request});
    }

    void requestsNameTheFileAndTopicFromTheProgramFolder()
    {
        QDir::setCurrent(QDir::tempPath());
        ShowHelp(nullptr, HelpTopics::Stato);
        ShowHelp(nullptr, HelpTopics::Stato);
        ShowHelp(nullptr, "");
        QCOMPARE(env->helpRequests(),
                 (QStringList{QStringLiteral("Ondara.qch::/2stato.html"), QStringLiteral("Ondara.qch::/2stato.html"),
                              QStringLiteral("Ondara.qch")}));
        QCOMPARE(QDir::currentPath(), QDir(env->folder()).canonicalPath());
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
