#include "shell/helpkey.h"

#include "guide/helptopics.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

#include <cstring>

namespace HelpKey {

namespace {
struct WindowTopic
{
    const char *window;
    const char *topic;
};

// The "?" topic of each window; the frame's is the whole help file.
constexpr WindowTopic Topics[] = {
    {"MDIForm1", ""},
    {"FAbout", HelpTopics::Contatti},
    {"FIns", HelpTopics::Nuovo},
    {"FStat", HelpTopics::Stato},
    {"FStatMed", HelpTopics::Stato},
    {"FPrev", HelpTopics::Prev},
    {"FPrevMed", HelpTopics::Prev},
    {"FGrOpt", HelpTopics::Person},
    {"FGrphSet", HelpTopics::Settimanale},
    {"FGrSetOpt", HelpTopics::PersSet},
    {"FComp", HelpTopics::Compat},
    {"FProj", HelpTopics::Sistemi},
    {"FEspBio", HelpTopics::Esporta},
    {"FStampaBio", HelpTopics::Stampa},
};

const char *lookUp(const QString &name)
{
    for (const WindowTopic &entry : Topics)
        if (name == QLatin1String(entry.window))
            return entry.topic;
    return nullptr;
}

// The innermost widget from w outwards whose name has a topic.
QWidget *withTopic(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (lookUp(w->objectName()))
            return w;
    return nullptr;
}
} // namespace

const char *topicOf(const QWidget *window)
{
    return window ? lookUp(window->objectName()) : nullptr;
}

QWidget *helpWindow(QMainWindow *frame)
{
    if (QWidget *w = withTopic(QApplication::focusWidget()); w && w != frame)
        return w;
    if (QWidget *active = QApplication::activeWindow(); active && active != frame)
        if (QWidget *w = withTopic(active))
            return w;
    if (const auto *area = frame->findChild<QMdiArea *>())
        if (const QMdiSubWindow *sub = area->activeSubWindow())
            if (QWidget *w = withTopic(sub->widget()))
                return w;
    return frame;
}

void install(QMainWindow *frame)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), frame);
    key->setObjectName(QStringLiteral("HelpKey"));
    key->setContext(Qt::ApplicationShortcut);
    QObject::connect(key, &QShortcut::activated, frame, [frame] {
        QWidget *window = helpWindow(frame);
        const char *topic = topicOf(window);
        ShowHelp(window, topic ? topic : "");
    });
}

} // namespace HelpKey
