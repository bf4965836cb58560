/*
 * Shows a topic of a compiled help file in the single viewer window, or resolves it to a page URL
 * without showing that window. The help string is split into an absolute path and a topic;
 * HelpViewer opens the file through a Qt help engine, checks that the page exists and gives its
 * URL to the browser, which fetches the content back from the engine in loadResource(). The engine
 * is kept while the same file is asked for. The browser holds a plain pointer to it, so the two
 * must be detached before the engine is deleted.
 */
#include "platform/guidex.h"

#include "platform/helpviewer.h"
#include "platform/osservices.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QIcon>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace Guidex {

namespace {
RequestHook &hook()
{
    static RequestHook h;
    return h;
}
bool &viewerEnabled()
{
    static bool enabled = true;
    return enabled;
}

// Splits "file.qch::/topic.html" into the file and the topic. A relative
// file name is taken from the current directory (the program folder of a
// build tree) or, when it is not there, from the data folder of an
// installed copy.
void split(const QString &helpString, QString &file, QString &topic)
{
    // "Ondara.qch::/2stato.html" gives the file "Ondara.qch" and the topic "2stato.html". Leading
    // slashes go because showTopic() puts its own slash before the page.
    const int sep = helpString.indexOf(QStringLiteral("::"));
    file = sep < 0 ? helpString : helpString.left(sep);
    topic = sep < 0 ? QString() : helpString.mid(sep + 2);
    while (topic.startsWith(QLatin1Char('/')))
        topic.remove(0, 1);
    const QFileInfo given(file);
    // An empty name is not looked up in the data folder, because it would stand for the folder
    // itself, which exists.
    if (given.isRelative() && !given.exists() && !file.isEmpty()) {
        const QFileInfo installed(QDir(Os::dataFolder()), file);
        if (installed.exists()) {
            file = installed.absoluteFilePath();
            return;
        }
    }
    // A file found in neither place still gets a full path here, which showMissing() then
    // displays.
    file = given.absoluteFilePath();
}
} // namespace

void setRequestHook(RequestHook h)
{
    hook() = std::move(h);
}

void setViewerEnabled(bool enabled)
{
    viewerEnabled() = enabled;
}

void ShowHelp(QWidget *window, const QString &helpString)
{
    // The hook runs before the switch is tested, so it sees requests even while the viewer is
    // disabled.
    if (hook())
        hook()(window, helpString);
    if (!viewerEnabled())
        return;
    QString file, topic;
    split(helpString, file, topic);
    HelpViewer *viewer = HelpViewer::instance();
    if (!viewer->showTopic(file, topic))
        viewer->showMissing(file, topic);
    // A viewer already on screen stays where the user put it.
    if (!viewer->isVisible()) {
        // The viewer opens over the window that asked, or in the middle of the screen.
        const QWidget *over = window ? window->window() : nullptr;
        QRect area = over ? over->frameGeometry() : QRect();
        if (area.isEmpty())
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                area = screen->availableGeometry();
        // On an area of 1920 x 1080 at the origin the centre is (959, 539), so a viewer of 760 x
        // 560 goes to (579, 259).
        if (!area.isEmpty())
            viewer->move(area.center() - QPoint(viewer->width() / 2, viewer->height() / 2));
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

QString resolvePage(const QString &helpString)
{
    QString file, topic;
    split(helpString, file, topic);
    HelpViewer *viewer = HelpViewer::instance();
    // This loads the page into the shared viewer, so a viewer that is open moves to it too.
    if (!viewer->showTopic(file, topic))
        return QString();
    return viewer->currentPage();
}

} // namespace Guidex

// --- viewer -----------------------------------------------------------------

HelpBrowser::HelpBrowser(QHelpEngineCore *engine, QWidget *parent)
    : QTextBrowser(parent)
    , m_engine(engine)
{
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Pages, and the images and style sheets they refer to, come out of the help file. Without an
    // engine, or for another scheme, the browser's usual loading applies.
    if (m_engine && name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpViewer *HelpViewer::instance()
{
    // The pointer becomes null if the viewer is deleted, and the next request then builds a new
    // one.
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    return viewer;
}

HelpViewer::HelpViewer()
{
    setObjectName(QStringLiteral("HelpViewer"));
    // A help window left open must not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Guida di Ondara"));
    setWindowIcon(QIcon(QStringLiteral(":/platform/images/ImmAiuto.svg")));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto *back = new QPushButton(QStringLiteral("Indietro"), this);
    auto *forward = new QPushButton(QStringLiteral("Avanti"), this);
    auto *home = new QPushButton(QStringLiteral("Sommario"), this);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_browser = new HelpBrowser(nullptr, this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenLinks(true);
    layout->addWidget(m_browser);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // The path is read at the click, so the button leads to the contents page of the file asked
    // for last, not of the first one.
    connect(home, &QPushButton::clicked, this, [this] { showTopic(m_qchPath, QString()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
}

bool HelpViewer::openCollection(const QString &qchPath)
{
    // A file that was absent left m_engine null, so the next request for it looks on the disk
    // again.
    if (m_engine && m_qchPath == qchPath)
        return !m_namespace.isEmpty();
    // The browser lets go of the engine before the delete; otherwise loadResource() could reach a
    // destroyed object.
    m_browser->setEngine(nullptr);
    delete m_engine;
    m_engine = nullptr;
    m_namespace.clear();
    m_qchPath = qchPath;
    if (!QFileInfo::exists(qchPath))
        return false;
    // The collection lives in the per-user cache, so an installed copy whose
    // folder is read-only still has a writable one.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    m_engine = new QHelpEngineCore(cache + QStringLiteral("/ondara-help.qhc"), this);
    // Registering a help file writes into the collection, which a read-only engine refuses.
    m_engine->setReadOnly(false);
    if (!m_engine->setupData())
        return false;
    m_namespace = QHelpEngineCore::namespaceName(qchPath);
    if (m_namespace.isEmpty())
        return false;
    // The collection outlives the program and may know this namespace under another path, for
    // example after the program folder moved. A namespace can be registered once only, so the old
    // entry goes first. In a new collection the stored name is empty, and the unregistering that
    // finds nothing is ignored.
    if (m_engine->documentationFileName(m_namespace) != qchPath) {
        m_engine->unregisterDocumentation(m_namespace);
        if (!m_engine->registerDocumentation(qchPath))
            return false;
    }
    m_browser->setEngine(m_engine);
    return true;
}

bool HelpViewer::showTopic(const QString &qchPath, const QString &topic)
{
    if (!openCollection(qchPath))
        return false;
    const QString page = topic.isEmpty() ? QStringLiteral("index.html") : topic;
    const QUrl url(QStringLiteral("qthelp://%1/doc/%2").arg(m_namespace, page));
    // A page the help file does not hold yields no data. Testing before setSource() leaves the
    // browser and its history untouched, and the caller can show the missing-page text.
    if (m_engine->fileData(url).isEmpty())
        return false;
    m_browser->setSource(url);
    return true;
}

void HelpViewer::showMissing(const QString &qchPath, const QString &topic)
{
    const QString what = topic.isEmpty() ? QFileInfo(qchPath).fileName() : topic;
    // Path and topic are escaped so that characters such as < or & appear as text and do not act
    // as markup.
    m_browser->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>")
                           .arg(tr("Guida non disponibile"),
                                tr("La pagina \"%1\" non si trova nella guida di Ondara (%2).")
                                    .arg(what.toHtmlEscaped(), qchPath.toHtmlEscaped())));
}

QString HelpViewer::currentPage() const
{
    return m_browser ? m_browser->source().toString() : QString();
}
