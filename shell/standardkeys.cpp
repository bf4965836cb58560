#include "shell/standardkeys.h"

#include "core/biostate.h"
#include "shell/mdiform1.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>

#include <iterator>

namespace StandardKeys {

namespace {

// With a system open the biorhythm menu is off as a whole; a key then runs
// the command of the system menu that does the same to the system: a new
// system, open a system, save it, save it under a name, close it, end the
// program. The system menu prints nothing, so Ctrl+P does nothing then.
const Binding Bindings[] = {
    {QKeySequence(Qt::CTRL | Qt::Key_N), "mnuCalcola", "mnuNuovoSistema"},
    {QKeySequence(Qt::CTRL | Qt::Key_O), "mnuApriBioritmo", "mnuApriSistema"},
    {QKeySequence(Qt::CTRL | Qt::Key_S), "mnuSalvaBioritmo", "mnuSalvaSistema"},
    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "mnuSalvaConNome", "mnuSalvaSistemaConNome"},
    {QKeySequence(Qt::CTRL | Qt::Key_W), "mnuChiudiBioritmo", "mnuChiudiSistema"},
    {QKeySequence(Qt::CTRL | Qt::Key_P), "mnuStampa", nullptr},
    {QKeySequence(Qt::CTRL | Qt::Key_Q), "mnuEsci2", "mnuEsci"},
};

// The menu that holds the item, among the frame's menus.
QMenu *menuOf(const MDIForm1 *frame, QAction *item)
{
    for (const char *name : {"mnuFile", "mnuBioritmi"})
        if (QMenu *menu = frame->menu(QString::fromLatin1(name)); menu && menu->actions().contains(item))
            return menu;
    return nullptr;
}

} // namespace

const Binding *bindings(int *count)
{
    *count = int(std::size(Bindings));
    return Bindings;
}

const char *itemFor(const MDIForm1 *frame, const QKeySequence &key)
{
    for (const Binding &b : Bindings)
        if (b.key == key) {
            const char *name = bio().SystemOpen ? b.systemItem : b.biorhythmItem;
            if (!name)
                return nullptr;
            QAction *item = frame->menuItem(QString::fromLatin1(name));
            const QMenu *menu = item ? menuOf(frame, item) : nullptr;
            if (!item || !item->isEnabled() || !menu || !menu->menuAction()->isEnabled())
                return nullptr;
            return name;
        }
    return nullptr;
}

bool run(MDIForm1 *frame, const QKeySequence &key)
{
    const char *name = itemFor(frame, key);
    if (!name)
        return false;
    frame->menuItem(QString::fromLatin1(name))->trigger();
    return true;
}

void install(MDIForm1 *frame)
{
    // A child window's system menu closes it with Ctrl+W as well as
    // Ctrl+F4; Ctrl+W closes the biorhythm or the system here, so the child
    // windows keep Ctrl+F4 alone (two owners of one key would leave it
    // doing nothing).
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
    QMdiArea *area = frame->mdiArea();
    QObject::connect(area, &QMdiArea::subWindowActivated, frame, [area, closeKey] {
        for (QMdiSubWindow *sub : area->subWindowList())
            if (QMenu *menu = sub->systemMenu())
                for (QAction *action : menu->actions())
                    if (QList<QKeySequence> keys = action->shortcuts(); keys.removeAll(closeKey) > 0)
                        action->setShortcuts(keys);
    });

    for (const Binding &b : Bindings) {
        auto *shortcut = new QShortcut(b.key, frame);
        shortcut->setObjectName(QStringLiteral("StandardKey ") + b.key.toString(QKeySequence::PortableText));
        // The frame and the windows inside it: the windows of their own over
        // the frame (help viewer, fast start) keep their keys.
        shortcut->setContext(Qt::WindowShortcut);
        const QKeySequence key = b.key;
        QObject::connect(shortcut, &QShortcut::activated, frame, [frame, key] { run(frame, key); });
    }
}

} // namespace StandardKeys
