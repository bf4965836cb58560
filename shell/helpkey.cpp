/*
 * Turns a window into its help topic through the window table and decides which window F1 speaks
 * for. The shortcut set up by install and the host's help handler both end in showHelp, which
 * passes an empty topic for a window without one.
 */
#include "shell/helpkey.h"

#include "guide/helptopics.h"
#include "platform/host.h"
#include "shell/windowtable.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace HelpKey {

namespace {
// The innermost widget from w outwards that is a window with a topic.
QWidget *withTopic(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (topicOf(w))
            return w;
    return nullptr;
}
} // namespace

const char *topicOf(const QWidget *window)
{
    const WindowTable::Row *row = WindowTable::find(window);
    return row ? row->helpTopic : nullptr;
}

void showHelp(QWidget *window)
{
    const char *topic = topicOf(window);
    ShowHelp(window, topic ? topic : "");
}

QWidget *helpWindow(QMainWindow *frame)
{
    // The frame is passed over even when the walk ends on it: its "" topic is a non-null pointer
    // and counts as a match, which would keep the active MDI child from being asked.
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
    Host::setHelpHandler(&showHelp);
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), frame);
    key->setObjectName(QStringLiteral("HelpKey"));
    key->setContext(Qt::ApplicationShortcut);
    QObject::connect(key, &QShortcut::activated, frame, [frame] { showHelp(helpWindow(frame)); });
}

} // namespace HelpKey
