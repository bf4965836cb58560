#include "guide/helptopics.h"
#include "platform/guidex.h"
#include "platform/helpviewer.h"
#include "tests/testsupport.h"

#include <QDir>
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

    void everyTopicIsAPage_data()
    {
        QTest::addColumn<QString>("topic");
        for (const char *t : {HelpTopics::Nuovo, HelpTopics::Stato, HelpTopics::Prev, HelpTopics::Person,
                              HelpTopics::Settimanale, HelpTopics::PersSet, HelpTopics::Compat,
                              HelpTopics::Sistemi, HelpTopics::Esporta, HelpTopics::Stampa,
                              HelpTopics::Contatti, ""})
            QTest::newRow(*t ? t : "contents") << QString::fromLatin1(t);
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
