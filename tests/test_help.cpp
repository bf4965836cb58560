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
#include <QHelpEngineCore>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

// The two help files built beside the program and their namespaces.
struct HelpFile
{
    const char *language;
    const char *file;
    const char *space;
};
constexpr HelpFile helpFiles[] = {
    {"it", "Ondara.qch", "it.ondara.help"},
    {"en", "Ondara_en.qch", "en.ondara.help"},
};

// What a help file holds: per page, its links and the anchors it defines.
struct Page
{
    QStringList links;
    QSet<QString> anchors;
};

QMap<QString, Page> readPages(QHelpEngineCore &engine, const QString &space)
{
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression anchor(QStringLiteral("\\b(?:name|id)\\s*=\\s*\"([^\"]*)\""));
    QMap<QString, Page> pages;
    const QUrl root(QStringLiteral("qthelp://%1/doc/").arg(space));
    for (const QUrl &url : engine.files(space, QString())) {
        const QString name = root.resolved(url).toString().mid(root.toString().size());
        Page &page = pages[name];
        if (!name.endsWith(QLatin1String(".html")))
            continue;
        const QString text = QString::fromUtf8(engine.fileData(url));
        for (const QRegularExpressionMatch &m : link.globalMatch(text))
            page.links << m.captured(1);
        for (const QRegularExpressionMatch &m : anchor.globalMatch(text))
            page.anchors << m.captured(1);
    }
    return pages;
}

} // namespace

// The help files built beside the program: every topic a window asks for is
// a real page of each, and every link of every page leads somewhere.
class TestHelp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    const QString qch = QStringLiteral(ONDARA_BUILD_DIR "/Ondara.qch");

    // Both help files registered in one collection, as a help viewer that
    // knows both languages holds them.
    std::unique_ptr<QHelpEngineCore> bothFiles()
    {
        auto engine = std::make_unique<QHelpEngineCore>(env->path(QStringLiteral("both.qhc")));
        engine->setReadOnly(false);
        if (!engine->setupData())
            return nullptr;
        for (const HelpFile &h : helpFiles)
            if (!engine->registerDocumentation(QStringLiteral(ONDARA_BUILD_DIR "/") + QLatin1String(h.file)))
                return nullptr;
        return engine;
    }

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    // The topic of every window of the window table (what F1 and "?" open),
    // in each help file.
    void everyTopicIsAPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("topic");
        for (const HelpFile &h : helpFiles)
            for (const WindowTable::Row &row : WindowTable::rows())
                if (row.helpTopic)
                    QTest::addRow("%s %s", h.language, row.objectName)
                        << QString::fromLatin1(h.file) << QString::fromLatin1(h.space)
                        << QString::fromLatin1(row.helpTopic);
    }

    void everyTopicIsAPage()
    {
        QFETCH(QString, file);
        QFETCH(QString, space);
        QFETCH(QString, topic);
        const QString qchFile = QStringLiteral(ONDARA_BUILD_DIR "/") + file;
        QVERIFY2(QFileInfo::exists(qchFile), "the help file is built with the program");
        const QString page = Guidex::resolvePage(qchFile + topic);
        const QString name = topic.isEmpty() ? QStringLiteral("index.html") : topic.mid(3);
        QCOMPARE(page, QStringLiteral("qthelp://%1/doc/").arg(space) + name);
        auto *browser = HelpViewer::instance()->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().size() > 200);
    }

    // Every href and src of every page names a file of the same help file,
    // and an anchor the target page defines; links out of the program
    // (http, https, mailto) are not followed.
    void noBrokenLink_data()
    {
        QTest::addColumn<QString>("space");
        for (const HelpFile &h : helpFiles)
            QTest::newRow(h.language) << QString::fromLatin1(h.space);
    }

    void noBrokenLink()
    {
        QFETCH(QString, space);
        const std::unique_ptr<QHelpEngineCore> engine = bothFiles();
        QVERIFY2(engine, "both help files register in one collection");
        const QMap<QString, Page> pages = readPages(*engine, space);
        QVERIFY(pages.size() > 10);
        QStringList broken;
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            for (const QString &link : it->links) {
                const QUrl url(link);
                if (!url.scheme().isEmpty()) {
                    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")
                        && url.scheme() != QLatin1String("mailto"))
                        broken << it.key() + QStringLiteral(" -> ") + link;
                    continue;
                }
                const QString target = url.path().isEmpty()
                    ? it.key()
                    : QDir::cleanPath(QFileInfo(it.key()).path() + QLatin1Char('/') + url.path());
                const auto page = pages.constFind(target);
                if (page == pages.cend() || (url.hasFragment() && !page->anchors.contains(url.fragment())))
                    broken << it.key() + QStringLiteral(" -> ") + link;
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
    }

    // The English help has the Italian one's pages and anchors, so a topic
    // or a link into a page that one language has is there in the other.
    void bothLanguagesHaveTheSamePagesAndAnchors()
    {
        const std::unique_ptr<QHelpEngineCore> engine = bothFiles();
        QVERIFY2(engine, "both help files register in one collection");
        const QMap<QString, Page> it = readPages(*engine, QString::fromLatin1(helpFiles[0].space));
        const QMap<QString, Page> en = readPages(*engine, QString::fromLatin1(helpFiles[1].space));
        QCOMPARE(en.keys(), it.keys());
        for (auto page = it.cbegin(); page != it.cend(); ++page) {
            QStringList itAnchors = page->anchors.values(), enAnchors = en.value(page.key()).anchors.values();
            itAnchors.sort();
            enAnchors.sort();
            QCOMPARE(enAnchors, itAnchors);
        }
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
