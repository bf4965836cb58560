/*
 * Sets up and takes down the process-wide state a test runs against, most of it reached through
 * globals rather than held in the object. The constructor needs an existing QApplication and the
 * destructor puts neutral values back, so two environments must not overlap. The free functions at
 * the end work on the same globals: the open windows and the biorhythm state.
 */
#include "tests/testsupport.h"

#include "core/dates.h"
#include "platform/guidex.h"
#include "platform/osservices.h"
#include "shell/helpkey.h"
#include "shell/mdiform1.h"
#include "tests/testhome.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QWidget>

namespace {

// The offscreen platform warns about window operations it does not have;
// those lines say nothing about the program and would bury real warnings.
QtMessageHandler previousHandler = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

TestEnv::TestEnv()
{
    // Runs once per process: installing the filter again would store filterMessages as its own
    // previousHandler, and the next message passed on would recurse without end.
    static const bool filtered = [] {
        previousHandler = qInstallMessageHandler(filterMessages);
        return true;
    }();
    Q_UNUSED(filtered);
    qApp->setQuitOnLastWindowClosed(false);
    Os::setProgramFolder(m_dir.path());
    Os::setToday(defaultToday());
    Os::setApplicationName(QStringLiteral("ondara-test"));
    QSettings(Os::applicationName(), Os::applicationName()).clear();
    auto scripted = std::make_unique<ScriptedPrompts>();
    m_prompts = scripted.get();
    setPrompts(std::move(scripted));
    Guidex::setViewerEnabled(false);
    // The hook captures this, so the destructor has to clear it before m_help is gone.
    Guidex::setRequestHook([this](QWidget *, const QString &s) { m_help << s; });
    // A window tested without a frame asks for its help topic as in the program.
    Host::setHelpHandler(&HelpKey::showHelp);
    bio() = BiorhythmState{};
}

TestEnv::~TestEnv()
{
    delete m_main;
    m_main = nullptr;
    // Windows that are not children of the main window (dialogs, viewers).
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() != QLatin1String("HelpViewer"))
            w->deleteLater();
    // deleteLater only posts an event; delivering it here destroys the windows while the hook,
    // prompts and state are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Guidex::setRequestHook({});
    setPrompts(nullptr);
    QSettings(Os::applicationName(), Os::applicationName()).clear();
    Os::setToday(QDate());
    Os::setProgramFolder(QString());
    bio() = BiorhythmState{};
}

QString TestEnv::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

QByteArray TestEnv::readFile(const QString &name) const
{
    // A leading slash marks a full path. A file that cannot be opened reads as empty.
    QFile f(name.startsWith(QLatin1Char('/')) ? name : path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

MDIForm1 *TestEnv::startMainWindow(const QStringList &arguments)
{
    // A second call replaces the window, so pointers from an earlier call dangle.
    delete m_main;
    m_main = new MDIForm1;
    m_main->show();
    m_main->Form_Load(arguments);
    return m_main;
}

QString TestEnv::isolatedHome()
{
    return TestHome::isolated();
}

QString TestEnv::realHome()
{
    return TestHome::real();
}

QWidget *findWidget(const QString &name)
{
    // The first match wins, whichever window holds it.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (auto *w = top->findChild<QWidget *>(name))
            return w;
    }
    return nullptr;
}

void setPerson(const QString &name, QDate birth, QDate calc)
{
    bio().PersonName = name;
    bio().BirthDate = serialFromDate(birth);
    bio().CalcDate = serialFromDate(calc);
    // Computed last, from the dates just stored.
    bio().StartDayNumber = ComputeStartDayNumber(bio());
}
